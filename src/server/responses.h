// Answers to the browser. None has a reason text or a length: the connection's end ends the body.
#pragma once

#include <string>

#include "http/message.h"

namespace ostrel {

Response make_response(int code, Pairs headers, std::string body);

/// 200, with exactly these headers.
Response make_plain_response(std::string body, Pairs headers);

/// 200 and 302, with these headers and then those of HTML that must not be cached.
Response make_html_response(std::string body, const Pairs& headers = {});
Response make_redirect_response(std::string body, const Pairs& headers);

/// The headers of a UTF-8 body of this type that must not be cached.
Pairs uncached(const std::string& contentType);

}  // namespace ostrel
