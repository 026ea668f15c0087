#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace ostrel {
namespace {

constexpr std::string_view kAsciiSpace = " \t\n\v\f\r";

// The power of ten of the leading digit of a decimal number that is not zero: 2 for 123, -2 for
// 0.01 and for 1e-2. The exponent saturates, far beyond the range of a double.
int64_t decimalOrder(std::string_view magnitude) {
    constexpr int64_t kSaturated = 1'000'000'000;
    const size_t e = std::min(magnitude.find_first_of("eE"), magnitude.size());
    const std::string_view mantissa = magnitude.substr(0, e);
    std::string_view exponent = magnitude.substr(std::min(e + 1, magnitude.size()));
    const bool negativeExponent = exponent.starts_with('-');
    if (negativeExponent || exponent.starts_with('+')) exponent.remove_prefix(1);

    int64_t order = 0;
    for (const char digit : exponent) order = std::min(order * 10 + (digit - '0'), kSaturated);
    if (negativeExponent) order = -order;

    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t lead = mantissa.find_first_of("123456789");
    if (lead == mantissa.npos) return order;
    return order + (lead < point ? static_cast<int64_t>(point - lead) - 1
                                 : -static_cast<int64_t>(lead - point));
}

}  // namespace

std::string toLower(std::string_view text) {
    constexpr unsigned char kMultiplicationSign = 0xD7;
    std::string lower(text);
    for (char& c : lower) {
        const auto code = static_cast<unsigned char>(c);
        const bool accented = code >= 0xC0 && code <= 0xDE && code != kMultiplicationSign;
        if ((c >= 'A' && c <= 'Z') || accented) c = static_cast<char>(code + ('a' - 'A'));
    }
    return lower;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const size_t end = text.find(separator);
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return pieces;
        text.remove_prefix(end + 1);
    }
}

std::vector<std::string_view> splitTerminated(std::string_view text, char terminator) {
    auto pieces = split(text, terminator);
    if (pieces.back().empty()) pieces.pop_back();
    return pieces;
}

std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    while (text = trim(text), !text.empty()) {
        words.push_back(text.substr(0, text.find_first_of(kAsciiSpace)));
        text.remove_prefix(words.back().size());
    }
    return words;
}

std::string_view trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kAsciiSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kAsciiSpace) + 1 - first);
}

std::string replaceAll(std::string_view text, char from, std::string_view to) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == from) {
            result += to;
        } else {
            result += c;
        }
    }
    return result;
}

double parseDecimal(std::string_view number) {
    // Not strtod: a script can change the locale, and with it the decimal point.
    double value = 0;
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), value);
    if (parsed.ec != std::errc::result_out_of_range) return value;

    const bool negative = number.starts_with('-');
    value = decimalOrder(number.substr(negative ? 1 : 0)) < 0
                ? 0
                : std::numeric_limits<double>::infinity();
    return negative ? -value : value;
}

}  // namespace ostrel
