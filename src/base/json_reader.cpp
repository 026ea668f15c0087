// Our own reader rather than a library's: those at hand refuse a number beyond a double's range,
// and one such member must not cost a whole reply of the game. Numbers stay text until a caller
// asks for a double or a whole number.
#include "base/json.h"
#include "base/utf8.h"

namespace ostrel {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The bytes that may stand in a string as they are: all but the quote, the backslash and the
// control characters. Bytes that are not UTF-8 are kept.
bool isPlain(char c) {
    return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20;
}

bool isHighSurrogate(char32_t code) {
    return code >= 0xD800 && code <= 0xDBFF;
}

bool isLowSurrogate(char32_t code) {
    return code >= 0xDC00 && code <= 0xDFFF;
}

// Recursive descent over the grammar of RFC 8259. Each method reads its value off the front of
// the rest, or returns false; after false the rest is of no use.
class Reader {
public:
    explicit Reader(std::string_view text) : rest_(text) {}

    std::optional<Json> document() {
        Json json;
        skipSpace();
        if (!value(json, 0)) return std::nullopt;
        skipSpace();
        if (!rest_.empty()) return std::nullopt;
        return json;
    }

private:
    // `depth` counts the arrays and objects around the value.
    bool value(Json& json, size_t depth) {
        switch (peek()) {
            case '[':
                return array(json, depth + 1);
            case '{':
                return object(json, depth + 1);
            case '"':
                return string(json.value.emplace<std::string>());
            case 't':
                return literal("true", json, true);
            case 'f':
                return literal("false", json, false);
            case 'n':
                return literal("null", json, nullptr);
            default:
                return number(json);
        }
    }

    bool array(Json& json, size_t depth) {
        auto& array = json.value.emplace<JsonArray>();
        return depth <= Json::kMaxDepth &&
               sequence(']', [&] { return value(array.emplace_back(), depth); });
    }

    bool object(Json& json, size_t depth) {
        auto& object = json.value.emplace<JsonObject>();
        const auto member = [&] {
            std::string name;
            if (peek() != '"' || !string(name)) return false;
            skipSpace();
            if (!skip(':')) return false;
            skipSpace();
            return value(object.emplace_back(name, Json()).second, depth);
        };
        return depth <= Json::kMaxDepth && sequence('}', member);
    }

    // The opening bracket, the elements between commas, and `close`.
    template <class Element>
    bool sequence(char close, Element element) {
        rest_.remove_prefix(1);
        skipSpace();
        if (skip(close)) return true;
        do {
            skipSpace();
            if (!element()) return false;
            skipSpace();
        } while (skip(','));
        return skip(close);
    }

    bool string(std::string& text) {
        rest_.remove_prefix(1);
        while (true) {
            size_t plain = 0;
            while (plain < rest_.size() && isPlain(rest_[plain])) ++plain;
            text += rest_.substr(0, plain);
            rest_.remove_prefix(plain);
            if (skip('"')) return true;
            if (!skip('\\') || !escape(text)) return false;
        }
    }

    bool escape(std::string& text) {
        constexpr std::string_view kNames = "\"\\/bfnrt";
        constexpr std::string_view kCharacters = "\"\\/\b\f\n\r\t";
        const size_t named = rest_.empty() ? kNames.npos : kNames.find(rest_.front());
        if (named != kNames.npos) {
            rest_.remove_prefix(1);
            text += kCharacters[named];
            return true;
        }
        auto code = unicodeEscape();
        if (!code) return false;
        if (isHighSurrogate(*code)) {
            const std::string_view beforeLow = rest_;
            const auto low = skip('\\') ? unicodeEscape() : std::nullopt;
            if (low && isLowSurrogate(*low)) {
                code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
            } else {
                rest_ = beforeLow;  // whatever follows is read on its own
                code = kReplacementCharacter;
            }
        } else if (isLowSurrogate(*code)) {
            code = kReplacementCharacter;
        }
        appendUtf8(text, *code);
        return true;
    }

    // "u" and four hexadecimal digits.
    std::optional<char32_t> unicodeEscape() {
        if (!skip('u') || rest_.size() < 4) return std::nullopt;
        char32_t code = 0;
        for (const char c : rest_.substr(0, 4)) {
            const int digit = isDigit(c)             ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return std::nullopt;
            code = code * 16 + static_cast<char32_t>(digit);
        }
        rest_.remove_prefix(4);
        return code;
    }

    // Checked against the grammar and kept as text, whatever its size.
    bool number(Json& json) {
        size_t length = 0;
        const auto at = [&] { return length < rest_.size() ? rest_[length] : '\0'; };
        const auto digits = [&] {
            const size_t start = length;
            while (isDigit(at())) ++length;
            return length > start;
        };
        if (at() == '-') ++length;
        if (at() == '0') {
            ++length;
        } else if (!digits()) {
            return false;
        }
        if (at() == '.') {
            ++length;
            if (!digits()) return false;
        }
        if (at() == 'e' || at() == 'E') {
            ++length;
            if (at() == '+' || at() == '-') ++length;
            if (!digits()) return false;
        }
        json.value = JsonNumber{std::string(rest_.substr(0, length))};
        rest_.remove_prefix(length);
        return true;
    }

    template <class Value>
    bool literal(std::string_view word, Json& json, Value value) {
        if (!rest_.starts_with(word)) return false;
        rest_.remove_prefix(word.size());
        json.value.emplace<Value>(value);
        return true;
    }

    char peek() const { return rest_.empty() ? '\0' : rest_.front(); }

    bool skip(char c) {
        if (rest_.empty() || rest_.front() != c) return false;
        rest_.remove_prefix(1);
        return true;
    }

    void skipSpace() {
        constexpr std::string_view kSpace = " \t\n\r";
        while (!rest_.empty() && kSpace.find(rest_.front()) != kSpace.npos) rest_.remove_prefix(1);
    }

    std::string_view rest_;
};

}  // namespace

std::optional<Json> parseJson(std::string_view text) {
    return Reader(text).document();
}

}  // namespace ostrel
