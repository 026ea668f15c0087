// Keeps passwords, form tokens and cookies off the console and out of the text logs.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

inline constexpr std::string_view kMask = "***";

/// The line with kMask for each secret that can be told from the text alone: the value of "pwd" or
/// "password" in a query, a printed list or a JSON object, and the value of the session cookie.
/// Every console line and log line passes through here.
std::string maskSecrets(std::string line);

/// The text with kMask wherever a known secret stands in it.
std::string maskLiteral(std::string text, std::string_view secret);

/// A Set-Cookie value with kMask for the cookie's value; its name and attributes stay.
std::string maskCookie(std::string_view setCookie);

}  // namespace ostrel
