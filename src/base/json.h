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

    double toDouble() const;

    /// The nearest whole number, halves to the even one. Throws if the exponent is absurd.
    Integer rounded() const;
};

struct Json;
using JsonArray = std::vector<Json>;
using JsonObject = std::vector<std::pair<std::string, Json>>;

/// A variant like any other. Its default constructor and destructor are defined where Json is
/// complete: clang would otherwise need Json complete while it is still being declared, through
/// the pairs of JsonObject.
struct JsonValue
    : std::variant<std::nullptr_t, bool, JsonNumber, std::string, JsonArray, JsonObject> {
    using variant::variant;
    using variant::operator=;

    JsonValue();
    JsonValue(const JsonValue&) = default;
    JsonValue(JsonValue&&) noexcept = default;
    JsonValue& operator=(const JsonValue&) = default;
    JsonValue& operator=(JsonValue&&) noexcept = default;
    ~JsonValue();
};

struct Json {
    /// Deeper values do not parse and must not be built, so code may recurse over any Json.
    static constexpr size_t kMaxDepth = 256;

    JsonValue value;

    /// The value if it is of that kind, else null.
    template <class Kind>
    const Kind* as() const;

    /// The first member of that name; null if there is none or this is no object.
    const Json* find(std::string_view name) const;
};

template <class Kind>
const Kind* Json::as() const {
    return std::get_if<Kind>(&value);
}

/// One value of any kind, with nothing but white space around it. A \u escape gives UTF-8.
std::optional<Json> parseJson(std::string_view text);

/// The compact text.
std::string writeJson(const Json& json);

}  // namespace ostrel
