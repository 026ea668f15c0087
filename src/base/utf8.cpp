#include "base/utf8.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace ostrel {
namespace {

// Pages are nearly all ASCII, so this looks at eight bytes at a time.
size_t asciiPrefix(std::string_view text) {
    size_t length = 0;
    for (uint64_t word = 0; length + sizeof word <= text.size(); length += sizeof word) {
        std::memcpy(&word, text.data() + length, sizeof word);
        if (word & 0x8080808080808080) break;
    }
    while (length < text.size() && static_cast<unsigned char>(text[length]) < 0x80) ++length;
    return length;
}

// Takes one character that is not ASCII off the front, or else one byte, which is not part of a
// well-formed UTF-8 sequence.
std::optional<char32_t> takeCharacter(std::string_view& utf8) {
    constexpr std::array<char32_t, 4> kSmallest = {0, 0x80, 0x800, 0x10000};
    const auto lead = static_cast<unsigned char>(utf8.front());
    utf8.remove_prefix(1);
    const size_t following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    if (lead < 0xC0 || lead >= 0xF8 || utf8.size() < following) return std::nullopt;

    char32_t code = lead & (0x3F >> following);
    for (const char c : utf8.substr(0, following)) {
        if ((c & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (c & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < kSmallest[following] || code > kLastCodePoint || surrogate) return std::nullopt;
    utf8.remove_prefix(following);
    return code;
}

// Copies the ASCII stretches, and has `convert` take what stands between them off the front.
template <class Convert>
std::string transcode(std::string_view rest, Convert convert) {
    std::string result;
    result.reserve(rest.size());
    while (!rest.empty()) {
        const size_t plain = asciiPrefix(rest);
        result += rest.substr(0, plain);
        rest.remove_prefix(plain);
        if (!rest.empty()) convert(rest, result);
    }
    return result;
}

}  // namespace

void appendUtf8(std::string& text, char32_t code) {
    constexpr std::array<char32_t, 4> kLeads = {0x00, 0xC0, 0xE0, 0xF0};
    int following = code < 0x80 ? 0 : code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    text += static_cast<char>(kLeads[following] | (code >> (6 * following)));
    while (following-- > 0) text += static_cast<char>(0x80 | ((code >> (6 * following)) & 0x3F));
}

void appendCharacter(std::string& text, char32_t code) {
    if (code <= 0xFF) {
        text += static_cast<char>(code);
    } else {
        appendUtf8(text, code);
    }
}

bool isAscii(std::string_view text) {
    return asciiPrefix(text) == text.size();
}

std::string bytesToUtf8(std::string_view text) {
    return transcode(text, [](std::string_view& rest, std::string& result) {
        appendUtf8(result, static_cast<unsigned char>(rest.front()));
        rest.remove_prefix(1);
    });
}

std::string utf8ToBytes(std::string_view utf8) {
    return transcode(utf8, [](std::string_view& rest, std::string& result) {
        appendCharacter(result, takeCharacter(rest).value_or(kReplacementCharacter));
    });
}

std::string wellFormedUtf8(std::string_view text) {
    return transcode(text, [](std::string_view& rest, std::string& result) {
        if (const auto code = takeCharacter(rest)) appendUtf8(result, *code);
    });
}

}  // namespace ostrel
