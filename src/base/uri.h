// URI references, by RFC 3986.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/pairs.h"

namespace ostrel {

enum class Position;

/// The five components as they were written, escapes and all. Each carries its own delimiter, so
/// an absent one is empty and the five in a row are the URI.
struct Uri {
    std::string scheme;     ///< "http:"
    std::string authority;  ///< "//user@host:80"
    std::string path;       ///< "/main.php"
    std::string query;      ///< "?a=1"
    std::string fragment;   ///< "#top"

    /// The printed form: the URI's own text, with ":...@" in place of a password.
    std::string text() const;

    /// "host:80": the authority without its slashes and user information.
    std::string_view hostAndPort() const;

    bool operator==(const Uri&) const = default;
};

/// An absolute URI or a relative reference; the whole text must match.
std::optional<Uri> parseUriReference(std::string_view text);

/// The same, but a scheme is required.
std::optional<Uri> parseAbsoluteUri(std::string_view text);

/// parseUriReference for a text that must parse. Throws MissingValue.
Uri mkuri(std::string_view text);

/// The target of `reference` seen from `base` (RFC 3986, section 5.2), without dot segments.
Uri resolve(Uri reference, const Uri& base);

/// Escapes "[" and "]", which browsers and forms leave in a query although a URI cannot hold them.
std::string escapeBrackets(std::string_view text);

/// The decoded pairs of the query; absent when the URI has no "?".
Params uriQueryParams(const Uri& uri);

void appendPrinted(std::string& out, const Uri& uri, Position);

}  // namespace ostrel
