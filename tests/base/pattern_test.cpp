#include "base/pattern.h"

#include "support/helpers.h"

namespace ostrel {
namespace {

TEST(Pattern, FollowsThePosixRules) {
    using Matches = std::vector<std::vector<std::string>>;
    const std::vector<std::tuple<std::string, std::string, Matches>> cases = {
        {"a(b)?c", "ac abc", {{""}, {"b"}}},
        {"(a|ab)", "ab", {{"ab"}}},
        {"^(.)", "\n\nx", {{"\n"}}},
        {"([^a]+)", "a\nb", {{"\nb"}}},
        {"a$", "a\n", {}},
        {"(.)(.)", "\xC3\xA9", {{"\xC3", "\xA9"}}},
        {R"((\n\?))", "\n?n?", {{"n?"}}},
        {"(\\\xE9\\ \\.)", "\xE9 x\xE9 .", {{"\xE9 ."}}},
        {"x*", "ab", {{}, {}, {}}},
    };
    for (const auto& [expression, subject, matches] : cases) {
        EXPECT_EQ(matchGroups(Pattern(expression), subject), matches) << expression;
    }
}

}  // namespace
}  // namespace ostrel
