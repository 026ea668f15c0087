// Small things that most tests want.
#pragma once

#include <gmock/gmock.h>

#include <exception>
#include <string>
#include <vector>

namespace ostrel {

using namespace std::string_literals;
using testing::AllOf;
using testing::ContainsRegex;
using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;
using testing::Pair;
using testing::StartsWith;

/// The text of the failure that the action ends in, or "no failure".
template <class Action>
std::string failureOf(Action&& action) {
    try {
        static_cast<void>(action());
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return "no failure";
}

/// Each of the 256 bytes, and after them the sequences that escapes are apt to get wrong.
inline std::string everyByte() {
    std::string bytes;
    for (int code = 0; code < 256; ++code) bytes += static_cast<char>(code);
    return bytes +
           "\xE9"
           "1"
           "\x0E"
           "H"
           "\x01"
           "2"
           "caf\xC3\xA9 \\&";
}

}  // namespace ostrel
