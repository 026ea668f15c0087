#include "base/uri.h"

#include <uriparser/Uri.h>

#include <algorithm>

#include "base/errors.h"
#include "base/form.h"
#include "base/text.h"

namespace ostrel {
namespace {

constexpr size_t npos = std::string_view::npos;

bool isUriReference(std::string_view text) {
    if (text.empty()) return true;
    UriUriA parsed;
    if (uriParseSingleUriExA(&parsed, text.data(), text.data() + text.size(), nullptr) != 0) {
        return false;
    }
    uriFreeUriMembersA(&parsed);
    return true;
}

std::string takeUpTo(std::string_view& rest, size_t end) {
    std::string taken(rest.substr(0, end));
    rest.remove_prefix(taken.size());
    return taken;
}

// RFC 3986, section 5.2.4.
std::string removeDotSegments(std::string_view rest) {
    std::string path;
    while (!rest.empty()) {
        const std::string_view segment = rest.substr(0, rest.find('/', 1));
        rest.remove_prefix(segment.size());
        if (segment == "." || segment == "..") {
            if (!rest.empty()) rest.remove_prefix(1);
        } else if (segment == "/." || segment == "/..") {
            if (segment == "/..") path.erase(contains(path, "/") ? path.rfind('/') : 0);
            if (rest.empty()) rest = "/";
        } else {
            path += segment;
        }
    }
    return path;
}

// RFC 3986, section 5.2.3.
std::string mergePaths(const Uri& base, const std::string& path) {
    if (!base.authority.empty() && base.path.empty()) return '/' + path;
    return base.path.substr(0, base.path.rfind('/') + 1) + path;
}

}  // namespace

std::string Uri::text() const {
    std::string shown = authority;
    if (const size_t at = shown.find('@'); at != npos) {
        const size_t colon = shown.find(':');
        if (colon < at - 1) shown.replace(colon, at - colon, ":...");
    }
    return scheme + shown + path + query + fragment;
}

std::string_view Uri::hostAndPort() const {
    if (authority.empty()) return {};
    const size_t at = authority.find('@');
    return std::string_view(authority).substr(at == npos ? 2 : at + 1);
}

std::optional<Uri> parseUriReference(std::string_view text) {
    if (!isUriReference(text)) return std::nullopt;
    // A valid reference falls apart at its delimiters (RFC 3986, appendix B).
    Uri uri;
    const size_t delimiter = text.find_first_of(":/?#");
    if (delimiter != npos && text[delimiter] == ':') uri.scheme = takeUpTo(text, delimiter + 1);
    if (text.starts_with("//")) uri.authority = takeUpTo(text, text.find_first_of("/?#", 2));
    uri.path = takeUpTo(text, text.find_first_of("?#"));
    uri.query = takeUpTo(text, text.find('#'));
    uri.fragment = text;
    return uri;
}

std::optional<Uri> parseAbsoluteUri(std::string_view text) {
    auto uri = parseUriReference(text);
    return uri && !uri->scheme.empty() ? uri : std::nullopt;
}

Uri mkuri(std::string_view text) {
    auto uri = parseUriReference(text);
    if (!uri) throw MissingValue();
    return std::move(*uri);
}

Uri resolve(Uri reference, const Uri& base) {
    if (reference.scheme.empty()) {
        reference.scheme = base.scheme;
        if (reference.authority.empty()) {
            reference.authority = base.authority;
            if (reference.path.empty()) {
                reference.path = base.path;
                if (reference.query.empty()) reference.query = base.query;
            } else if (!reference.path.starts_with('/')) {
                reference.path = mergePaths(base, reference.path);
            }
        }
    }
    reference.path = removeDotSegments(reference.path);
    return reference;
}

std::string escapeBrackets(std::string_view text) {
    return replaceAll(replaceAll(text, '[', "%5B"), ']', "%5D");
}

Params uriQueryParams(const Uri& uri) {
    if (uri.query.empty()) return std::nullopt;
    return formDecode(std::string_view(uri.query).substr(1));
}

void appendPrinted(std::string& out, const Uri& uri, Position) {
    out += uri.text();
}

}  // namespace ostrel
