// Regular expressions over bytes, in time linear in the subject.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace re2 {
class RE2;
}

namespace ostrel {

/// POSIX extended syntax, case-sensitive. A line break is a character like any other, and a
/// backslash makes the next character literal. Compile once; any thread may match.
class Pattern {
public:
    /// Throws InternalError if the expression is malformed.
    explicit Pattern(std::string_view expression);
    ~Pattern();

    const re2::RE2& compiled() const { return *compiled_; }

private:
    std::unique_ptr<re2::RE2> compiled_;
};

/// The capture groups of each match, left to right and without overlap; a group that took no part
/// is empty. A match is the leftmost and then the longest. Among equally long ones RE2 prefers the
/// earlier alternative where POSIX prefers the longer group, which no pattern of ours can tell.
std::vector<std::vector<std::string>> matchGroups(const Pattern& pattern, std::string_view subject);

}  // namespace ostrel
