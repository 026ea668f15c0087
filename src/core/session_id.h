#pragma once

#include <optional>
#include <string>

namespace ostrel {

/// The MD5 of the game's session cookie, by which a browser session is known without keeping the
/// cookie itself. Absent unless the header holds exactly one such cookie.
std::optional<std::string> sessionIdHash(const std::optional<std::string>& cookieHeader);

}  // namespace ostrel
