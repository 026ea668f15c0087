#include "base/json.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>
#include <charconv>
#include <cmath>

#include "base/errors.h"
#include "base/text.h"

namespace ostrel {
namespace {

using rapidjson::SizeType;

struct Writer {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out{buffer};

    void operator()(std::nullptr_t) { out.Null(); }
    void operator()(bool truth) { out.Bool(truth); }

    void operator()(const JsonNumber& number) {
        out.RawValue(number.text.data(), number.text.size(), rapidjson::kNumberType);
    }

    void operator()(const std::string& text) {
        out.String(text.data(), static_cast<SizeType>(text.size()));
    }

    void operator()(const JsonArray& array) {
        out.StartArray();
        for (const Json& element : array) std::visit(*this, element.value);
        out.EndArray();
    }

    void operator()(const JsonObject& object) {
        out.StartObject();
        for (const auto& [name, member] : object) {
            (*this)(name);
            std::visit(*this, member.value);
        }
        out.EndObject();
    }
};

Integer powerOfTen(long exponent) {
    Integer power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
    return power;
}

}  // namespace

JsonNumber JsonNumber::fromDouble(double value) {
    std::array<char, 320> buffer{};  // the largest double has 309 digits
    char* const first = buffer.data();
    char* const last = first + buffer.size();
    const auto written = value == std::trunc(value)
                             ? std::to_chars(first, last, value, std::chars_format::fixed)
                             : std::to_chars(first, last, value);
    return {std::string(first, written.ptr)};
}

double JsonNumber::toDouble() const {
    return parseDecimal(text);
}

Integer JsonNumber::rounded() const {
    constexpr double kLargestScale = 10'000;

    // The number is digits * 10^scale.
    const size_t e = text.find_first_of("eE");
    const std::string mantissa = text.substr(0, e);
    const size_t point = mantissa.find('.');
    const Integer digits(replaceAll(mantissa, '.', ""), 10);
    double scale = e == text.npos ? 0 : parseDecimal(replaceAll(text.substr(e + 1), '+', ""));
    if (point != text.npos) scale -= static_cast<double>(mantissa.size() - point - 1);

    if (digits == 0 || -scale > static_cast<double>(mantissa.size())) return 0;
    if (scale > kLargestScale) throw InternalError("JSON number out of range: " + text);
    if (scale >= 0) return digits * powerOfTen(static_cast<long>(scale));

    const Integer unit = powerOfTen(static_cast<long>(-scale));
    Integer whole = abs(digits) / unit;
    const int versusHalf = cmp(2 * (abs(digits) % unit), unit);
    if (versusHalf > 0 || (versusHalf == 0 && whole % 2 == 1)) ++whole;
    return sgn(digits) * whole;
}

const Json* Json::find(std::string_view name) const {
    if (const auto* object = as<JsonObject>()) {
        for (const auto& [key, member] : *object) {
            if (key == name) return &member;
        }
    }
    return nullptr;
}

std::string writeJson(const Json& json) {
    Writer writer;
    std::visit(writer, json.value);
    return {writer.buffer.GetString(), writer.buffer.GetSize()};
}

}  // namespace ostrel
