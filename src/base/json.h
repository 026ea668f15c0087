// JSON (RFC 8259) that loses nothing on its way through: members keep their order and their
// repeats, numbers keep their text, and strings keep bytes that are not UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/integer.h"

namespace ostrel {

struct JsonNumber {
    std::string text;

    /// `value` must be finite. A whole number is written without fraction or exponent.
    static JsonNumber fromDouble(double value);

    /// The nearest double: an infinity beyond its range, zero below it.
    double toDouble() const;

    /// The nearest whole number, halves to the even one. Throws if the exponent is absurd.
    Integer rounded() const;
};

struct Json;
struct JsonMember;
using JsonArray = std::vector<Json>;
using JsonObject = std::vector<JsonMember>;

struct Json {
    /// Deeper values do not parse and must not be built, so code may recurse over any Json.
    static constexpr size_t kMaxDepth = 256;

    std::variant<std::nullptr_t, bool, JsonNumber, std::string, JsonArray, JsonObject> value;

    /// The value if it is of that kind, else null.
    template <class Kind>
    const Kind* as() const {
        return std::get_if<Kind>(&value);
    }

    /// The first member of that name; null if there is none or this is no object.
    const Json* find(std::string_view name) const;
};

/// A name and its value, used as a std::pair is. A std::pair<std::string, Json> would not build
/// with clang: the pair asks whether Json can be made, which needs Json's destructor, which needs
/// the pair.
struct JsonMember {
    JsonMember(std::string_view name, Json value) : first(name), second(std::move(value)) {}

    std::string first;
    Json second;
};

/// One value of any kind, with nothing but white space around it; absent for anything else and
/// for values nested deeper than kMaxDepth. Numbers of any size or exponent are read. A \u escape
/// gives the character's UTF-8 bytes, and a pair of surrogate escapes the one character that they
/// stand for. A surrogate escape that is not half of such a pair, high or low, stands for no
/// character: it is read, as U+FFFD, so that one odd string does not cost the whole text.
std::optional<Json> parseJson(std::string_view text);

/// The compact text.
std::string writeJson(const Json& json);

}  // namespace ostrel
