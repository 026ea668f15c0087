// A text is a std::string of bytes, one character to a byte. Nothing here looks at the locale.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

/// A text too large to copy, such as a page, that several threads read. Never null.
using SharedText = std::shared_ptr<const std::string>;

inline SharedText share(std::string text) {
    return std::make_shared<const std::string>(std::move(text));
}

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool isAlphanumeric(char c) {
    return isLetter(c) || isDigit(c);
}

/// Blank, tab, the line breaks, form feed, vertical tab and the no-break space.
constexpr bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '\xA0';
}

/// The value of a hexadecimal digit of either case, or -1.
constexpr int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

/// Lower case for the letters of Latin-1.
std::string toLower(std::string_view text);

/// The pieces between separators: always one more than there are separators.
std::vector<std::string_view> split(std::string_view text, char separator);

/// Like split, but a final separator ends the last piece, and an empty text has none.
std::vector<std::string_view> splitTerminated(std::string_view text, char terminator);

/// The lines without their line feeds; a carriage return stays in its line.
inline std::vector<std::string_view> splitLines(std::string_view text) {
    return splitTerminated(text, '\n');
}

/// The stretches between ASCII white space.
std::vector<std::string_view> splitWords(std::string_view text);

/// Without the ASCII white space at either end.
std::string_view trim(std::string_view text);

std::string replaceAll(std::string_view text, char from, std::string_view to);

/// The double nearest to a decimal number; zero or an infinity when it is out of range.
double parseDecimal(std::string_view number);

}  // namespace ostrel
