// The sources of the game data, and the project's web endpoint with its mirror of them.
#pragma once

#include <optional>
#include <string>

#include "standin/http_server.h"

namespace standin {

/// Nothing if the request is for none of these sites.
std::optional<Reply> answerAsSite(const Request& request);

/// Ostrel's settings for these sites, when they are served at `origin` ("http://host:port").
Pairs siteSettings(const std::string& origin);

}  // namespace standin
