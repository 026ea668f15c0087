// The printed form: the one text form in which values are stored in files, in database columns
// and on the game server. It is a file format, exact to the byte, and always plain ASCII.
//
//     "caf\233"    'x'    -7    1.0e-2    True    ()    [1,2]    ("a",1)
//     Nothing      Just (-7)    Left "no"           fromList [("a","1")]
//
// A type joins in by declaring an overload of appendPrinted. printed_reader.h reads the form back.
#pragma once

#include <array>
#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/either.h"
#include "base/integer.h"

namespace ostrel {

/// After a word such as "Just" a value is an argument: in parentheses if it has a word or a sign.
enum class Position { Alone, Argument };

/// What follows the backslash for each of the codes 0 to 31.
inline constexpr std::array<std::string_view, 32> kControlEscapes = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "a",   "b",   "t",   "n",
    "v",   "f",   "r",   "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

template <class T>
std::string printed(const T& value) {
    std::string out;
    appendPrinted(out, value, Position::Alone);
    return out;
}

void appendPrinted(std::string& out, std::string_view text, Position);
void appendPrinted(std::string& out, char character, Position);
void appendPrinted(std::string& out, double number, Position position);
void appendSigned(std::string& out, std::string_view number, Position position);

template <std::same_as<Integer> T>
void appendPrinted(std::string& out, const T& number, Position position) {
    appendSigned(out, number.get_str(), position);
}

template <std::integral T>
void appendPrinted(std::string& out, T value, Position position) {
    if constexpr (std::same_as<T, bool>) {
        out += value ? "True" : "False";
    } else {
        appendSigned(out, std::to_string(value), position);
    }
}

/// Prints "<word> " and then whatever `appendRest` appends.
template <std::invocable AppendRest>
void appendAfterWord(std::string& out, std::string_view word, Position position,
                     AppendRest appendRest) {
    if (position == Position::Argument) out += '(';
    out.append(word) += ' ';
    appendRest();
    if (position == Position::Argument) out += ')';
}

template <class Range>
void appendList(std::string& out, const Range& elements) {
    out += '[';
    const char* separator = "";
    for (const auto& element : elements) {
        out += std::exchange(separator, ",");
        appendPrinted(out, element, Position::Alone);
    }
    out += ']';
}

template <class T>
void appendPrinted(std::string& out, const std::vector<T>& list, Position) {
    appendList(out, list);
}

template <class... Ts>
void appendPrinted(std::string& out, const std::tuple<Ts...>& tuple, Position) {
    out += '(';
    std::apply(
        [&](const auto&... parts) {
            [[maybe_unused]] const char* separator = "";
            ((out += std::exchange(separator, ","), appendPrinted(out, parts, Position::Alone)),
             ...);
        },
        tuple);
    out += ')';
}

template <class A, class B>
void appendPrinted(std::string& out, const std::pair<A, B>& pair, Position position) {
    appendPrinted(out, std::tie(pair.first, pair.second), position);
}

template <class T>
void appendPrinted(std::string& out, const std::optional<T>& value, Position position) {
    if (!value) {
        out += "Nothing";
        return;
    }
    appendAfterWord(out, "Just", position, [&] { appendPrinted(out, *value, Position::Argument); });
}

template <class Failure, class Value>
void appendPrinted(std::string& out, const Either<Failure, Value>& either, Position position) {
    appendAfterWord(out, either ? "Right" : "Left", position, [&] {
        either ? appendPrinted(out, *either, Position::Argument)
               : appendPrinted(out, either.failure(), Position::Argument);
    });
}

template <class Key, class Value, class Less>
void appendPrinted(std::string& out, const std::map<Key, Value, Less>& map, Position position) {
    appendAfterWord(out, "fromList", position, [&] { appendList(out, map); });
}

}  // namespace ostrel
