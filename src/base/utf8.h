// The meeting points of byte texts and UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

constexpr char32_t kLastCodePoint = 0x10FFFF;

/// Appends the byte with this code or, where no byte holds it, the character's UTF-8 bytes.
void appendCharacter(std::string& text, char32_t code);

bool isAscii(std::string_view text);

/// Each byte as the UTF-8 form of the character with its code.
std::string bytesToUtf8(std::string_view text);

/// Undoes bytesToUtf8. Characters above 255 stay UTF-8; an invalid byte becomes U+FFFD.
std::string utf8ToBytes(std::string_view utf8);

}  // namespace ostrel
