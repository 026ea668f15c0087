#include "base/printed_reader.h"

#include <algorithm>

#include "base/text.h"
#include "base/utf8.h"

namespace ostrel {
namespace {

bool skip(std::string_view& rest, std::string_view prefix) {
    if (!rest.starts_with(prefix)) return false;
    rest.remove_prefix(prefix.size());
    return true;
}

std::string_view takeDigits(std::string_view& rest, int base) {
    size_t count = 0;
    while (count < rest.size() && hexValue(rest[count]) >= 0 && hexValue(rest[count]) < base) {
        ++count;
    }
    const std::string_view digits = rest.substr(0, count);
    rest.remove_prefix(count);
    return digits;
}

// The base that a leading "x" or "o" announces, or 10.
int takeBase(std::string_view& rest) {
    if (skip(rest, "x") || skip(rest, "X")) return 16;
    if (skip(rest, "o") || skip(rest, "O")) return 8;
    return 10;
}

std::optional<char32_t> takeCharacterCode(std::string_view& rest) {
    const int base = takeBase(rest);
    const std::string_view digits = takeDigits(rest, base);
    if (digits.empty()) return std::nullopt;
    char32_t code = 0;
    for (const char digit : digits) {
        code = code * base + hexValue(digit);
        if (code > kLastCodePoint) return std::nullopt;
    }
    return code;
}

// The character that the escape after a backslash stands for.
std::optional<char32_t> takeEscape(std::string_view& rest) {
    for (const std::string_view literal : {"\"", "\\", "'"}) {
        if (skip(rest, literal)) return literal.front();
    }
    // SOH comes before SO, so the longer name wins.
    for (char32_t code = 0; code < kControlEscapes.size(); ++code) {
        if (skip(rest, kControlEscapes[code])) return code;
    }
    if (skip(rest, "SP")) return ' ';
    if (skip(rest, "DEL")) return 127;
    if (rest.size() >= 2 && rest[0] == '^' && rest[1] >= '@' && rest[1] <= '_') {
        const char32_t code = rest[1] - '@';
        rest.remove_prefix(2);
        return code;
    }
    return takeCharacterCode(rest);
}

bool takeSign(PrintedReader& reader, Position position) {
    const bool negative = position == Position::Alone && reader.take('-');
    reader.skipSpace();
    return negative;
}

bool takeNatural(std::string_view& rest, Integer& number) {
    if (rest.starts_with('0')) {
        std::string_view prefixed = rest.substr(1);
        const int base = takeBase(prefixed);
        if (const auto digits = takeDigits(prefixed, base); base != 10 && !digits.empty()) {
            rest = prefixed;
            return number.set_str(std::string(digits), base) == 0;
        }
    }
    return number.set_str(std::string(takeDigits(rest, 10)), 10) == 0;
}

bool takeDecimal(std::string_view& rest, double& number) {
    const std::string_view start = rest;
    if (takeDigits(rest, 10).empty()) return false;
    if (skip(rest, ".") && takeDigits(rest, 10).empty()) return false;
    if (skip(rest, "e") || skip(rest, "E")) {
        if (!skip(rest, "-")) skip(rest, "+");
        if (takeDigits(rest, 10).empty()) return false;
    }
    number = parseDecimal(start.substr(0, start.size() - rest.size()));
    return true;
}

}  // namespace

void PrintedReader::skipSpace() {
    while (!rest_.empty() && isSpace(rest_.front())) rest_.remove_prefix(1);
}

bool PrintedReader::take(char punctuation) {
    skipSpace();
    return skip(rest_, {&punctuation, 1});
}

bool PrintedReader::takeWord(std::string_view word) {
    skipSpace();
    const bool runsOn = rest_.size() > word.size() && isAlphanumeric(rest_[word.size()]);
    return !runsOn && skip(rest_, word);
}

bool readBare(PrintedReader& reader, std::string& text, Position) {
    if (!reader.take('"')) return false;
    text.clear();
    for (std::string_view& rest = reader.rest();;) {
        const auto* special =
            std::find_if(rest.begin(), rest.end(), [](char c) { return c == '"' || c == '\\'; });
        text.append(rest.begin(), special);
        rest.remove_prefix(special - rest.begin());
        if (!skip(rest, "\\")) return skip(rest, "\"");

        if (skip(rest, "&")) continue;
        if (!rest.empty() && isSpace(rest.front())) {
            if (!reader.take('\\')) return false;
        } else if (const auto code = takeEscape(rest)) {
            appendCharacter(text, *code);
        } else {
            return false;
        }
    }
}

bool readBare(PrintedReader& reader, char& character, Position) {
    std::string_view& rest = reader.rest();
    if (!reader.take('\'') || rest.empty() || rest.front() == '\'') return false;
    character = rest.front();
    rest.remove_prefix(1);
    if (character == '\\') {
        const auto code = takeEscape(rest);
        if (!code || *code > 0xFF) return false;
        character = static_cast<char>(*code);
    }
    return skip(rest, "'");
}

bool readBare(PrintedReader& reader, bool& truth, Position) {
    truth = reader.takeWord("True");
    return truth || reader.takeWord("False");
}

bool readBare(PrintedReader& reader, Integer& number, Position position) {
    const bool negative = takeSign(reader, position);
    if (!takeNatural(reader.rest(), number)) return false;
    if (negative) number = -number;
    return true;
}

bool readBare(PrintedReader& reader, double& number, Position position) {
    const bool negative = takeSign(reader, position);
    if (reader.takeWord("NaN")) {
        number = std::numeric_limits<double>::quiet_NaN();
    } else if (reader.takeWord("Infinity")) {
        number = std::numeric_limits<double>::infinity();
    } else if (!takeDecimal(reader.rest(), number)) {
        return false;
    }
    if (negative) number = -number;
    return true;
}

}  // namespace ostrel
