// The meeting points of byte texts and UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Appends the character's UTF-8 bytes; `code` is at most kLastCodePoint.
void appendUtf8(std::string& text, char32_t code);

/// Appends the byte with this code or, where no byte holds it, the character's UTF-8 bytes.
void appendCharacter(std::string& text, char32_t code);

bool isAscii(std::string_view text);

/// Each byte as the UTF-8 form of the character with its code.
std::string bytesToUtf8(std::string_view text);

/// Undoes bytesToUtf8. Characters above 255 stay UTF-8; an invalid byte becomes U+FFFD.
std::string utf8ToBytes(std::string_view utf8);

/// The text without the bytes that are not part of a well-formed UTF-8 sequence: no overlong
/// form, no surrogate, nothing above U+10FFFF. ASCII, NUL included, stays.
std::string wellFormedUtf8(std::string_view text);

}  // namespace ostrel
