#include "base/secrets.h"

#include <algorithm>
#include <optional>

#include "base/text.h"

namespace ostrel {
namespace {

constexpr size_t npos = std::string_view::npos;

struct Span {
    size_t begin;
    size_t end;
};

// Where a value inside a URI ends. Messages go on after a URI with characters that a URI may hold
// too, so a comma or colon before a blank, and the parenthesis that closes one, are not the
// value's.
size_t endOfUriValue(std::string_view line, size_t begin) {
    size_t end = std::min(line.find_first_of("&# \t\r\n\"<>[]\\", begin), line.size());
    if (end == begin || line.substr(end).starts_with('&')) return end;
    const std::string_view before = line.substr(0, begin);
    if (line.substr(end).starts_with(' ') && contains(",:", line.substr(end - 1, 1))) --end;
    auto open = std::ranges::count(before, '(') - std::ranges::count(before, ')');
    while (open-- > 0 && end > begin && line[end - 1] == ')') --end;
    return end;
}

// ?name=value
std::optional<Span> queryValue(std::string_view line, Span name) {
    const bool startsParameter = name.begin > 0 && contains("?&;", line.substr(name.begin - 1, 1));
    if (!startsParameter || !line.substr(name.end).starts_with('=')) return std::nullopt;
    return Span{name.end + 1, endOfUriValue(line, name.end + 1)};
}

// ("name","value") or "name":"value". A list inside a printed text has its quotes escaped: with one
// backslash, with three when that text is printed again, and so on.
std::optional<Span> quotedValue(std::string_view line, Span name) {
    const size_t nameQuote = line.find_first_not_of('\\', name.end);
    if (name.begin == 0 || line[name.begin - 1] != '"' || nameQuote == npos) return std::nullopt;
    const std::string_view quote = line.substr(name.end, nameQuote + 1 - name.end);
    const size_t separator = line.find_first_not_of(' ', nameQuote + 1);
    if (!quote.ends_with('"') || separator == npos || !contains(",:", line.substr(separator, 1))) {
        return std::nullopt;
    }
    const size_t opening = line.find_first_not_of(' ', separator + 1);
    if (opening == npos || !line.substr(opening).starts_with(quote)) return std::nullopt;

    const size_t begin = opening + quote.size();
    size_t backslashes = 0;
    for (size_t i = begin; i < line.size(); ++i) {
        if (line[i] == '"' && backslashes % (2 * quote.size()) == quote.size() - 1) {
            return Span{begin, i + 1 - quote.size()};
        }
        backslashes = line[i] == '\\' ? backslashes + 1 : 0;
    }
    return Span{begin, line.size()};
}

std::optional<Span> parameterValue(std::string_view line, Span name) {
    if (const auto value = queryValue(line, name)) return value;
    return quotedValue(line, name);
}

std::optional<Span> cookieValue(std::string_view line, Span name) {
    const size_t attributes = line.find(';', name.end);
    return Span{name.end, std::min(attributes, endOfUriValue(line, name.end))};
}

void maskValues(std::string& line, std::string_view name,
                std::optional<Span> (*findValue)(std::string_view, Span)) {
    for (size_t at = line.find(name); at != npos; at = line.find(name, at + name.size())) {
        if (const auto value = findValue(line, {at, at + name.size()})) {
            line.replace(value->begin, value->end - value->begin, kMask);
        }
    }
}

}  // namespace

std::string maskSecrets(std::string line) {
    maskValues(line, "password", parameterValue);
    maskValues(line, "pwd", parameterValue);
    maskValues(line, "PHPSESSID=", cookieValue);
    return line;
}

std::string maskLiteral(std::string text, std::string_view secret) {
    if (secret.empty()) return text;
    for (size_t at = text.find(secret); at != npos; at = text.find(secret, at + kMask.size())) {
        text.replace(at, secret.size(), kMask);
    }
    return text;
}

std::string maskCookie(std::string_view setCookie) {
    const size_t end = std::min(setCookie.find(';'), setCookie.size());
    const size_t equals = setCookie.substr(0, end).find('=');
    const size_t begin = equals == npos ? 0 : equals + 1;
    return std::string(setCookie).replace(begin, end - begin, kMask);
}

}  // namespace ostrel
