#include "base/printed.h"

#include <charconv>
#include <cmath>

#include "base/text.h"

namespace ostrel {
namespace {

constexpr unsigned char kShiftOut = 14;
constexpr unsigned char kDelete = 127;

void appendEscaped(std::string& out, char c, char quote) {
    const auto code = static_cast<unsigned char>(c);
    if (c == quote || c == '\\') {
        (out += '\\') += c;
    } else if (code < kControlEscapes.size()) {
        (out += '\\') += kControlEscapes[code];
    } else if (code < kDelete) {
        out += c;
    } else {
        (out += '\\') += code == kDelete ? "DEL" : std::to_string(code);
    }
}

// Whether a reader would take `next` for a part of the escape of `c`.
bool joinsEscape(char c, char next) {
    const auto code = static_cast<unsigned char>(c);
    return (code > kDelete && isDigit(next)) || (code == kShiftOut && next == 'H');
}

std::string printMagnitude(double number) {
    if (std::isinf(number)) return "Infinity";

    // The shortest digits that read back as this number, as "d.ddde+xx".
    std::array<char, 32> buffer{};
    char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                              std::chars_format::scientific)
                    .ptr;
    const std::string scientific(buffer.data(), end);
    const size_t e = scientific.find('e');
    std::string digits = replaceAll(scientific.substr(0, e), '.', "");
    const int exponent = std::stoi(scientific.substr(e + 1));

    if (exponent == -1) return "0." + digits;
    const bool fixed = exponent >= 0 && exponent < 7;
    const size_t whole = fixed ? exponent + 1 : 1;
    if (digits.size() <= whole) digits.resize(whole + 1, '0');
    digits.insert(whole, 1, '.');
    return fixed ? digits : digits + 'e' + std::to_string(exponent);
}

}  // namespace

void appendPrinted(std::string& out, std::string_view text, Position) {
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        appendEscaped(out, text[i], '"');
        if (i + 1 < text.size() && joinsEscape(text[i], text[i + 1])) out += "\\&";
    }
    out += '"';
}

void appendPrinted(std::string& out, char character, Position) {
    out += '\'';
    appendEscaped(out, character, '\'');
    out += '\'';
}

void appendPrinted(std::string& out, double number, Position position) {
    if (std::isnan(number)) {
        out += "NaN";
    } else {
        const std::string sign = std::signbit(number) ? "-" : "";
        appendSigned(out, sign + printMagnitude(std::fabs(number)), position);
    }
}

void appendSigned(std::string& out, std::string_view number, Position position) {
    const bool wrapped = position == Position::Argument && number.starts_with('-');
    if (wrapped) out += '(';
    out += number;
    if (wrapped) out += ')';
}

}  // namespace ostrel
