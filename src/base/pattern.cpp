#include "base/pattern.h"

#include <re2/re2.h>

#include "base/errors.h"
#include "base/text.h"

namespace ostrel {
namespace {

// RE2 gives "\n", "\1" and the like a meaning of their own, and refuses a backslash before a byte
// above 127. Such a character means nothing special in a pattern, so it stands alone.
std::string withoutLetterEscapes(std::string_view expression) {
    std::string plain;
    for (size_t i = 0; i < expression.size(); ++i) {
        if (expression[i] == '\\' && i + 1 < expression.size()) {
            const char next = expression[++i];
            if (!isAlphanumeric(next) && static_cast<unsigned char>(next) < 0x80) plain += '\\';
        }
        plain += expression[i];
    }
    return plain;
}

}  // namespace

Pattern::Pattern(std::string_view expression) {
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingLatin1);
    options.set_posix_syntax(true);
    options.set_longest_match(true);
    options.set_one_line(true);
    options.set_dot_nl(true);
    options.set_log_errors(false);
    compiled_ = std::make_unique<RE2>(withoutLetterEscapes(expression), options);
    if (!compiled_->ok()) throw InternalError("Bad pattern: " + compiled_->error());
}

Pattern::~Pattern() = default;

std::vector<std::vector<std::string>> matchGroups(const Pattern& pattern,
                                                  std::string_view subject) {
    const RE2& regex = pattern.compiled();
    const re2::StringPiece text(subject.data(), subject.size());
    std::vector<re2::StringPiece> found(regex.NumberOfCapturingGroups() + 1);
    std::vector<std::vector<std::string>> matches;
    size_t from = 0;
    while (from <= text.size() && regex.Match(text, from, text.size(), RE2::UNANCHORED,
                                              found.data(), static_cast<int>(found.size()))) {
        auto& groups = matches.emplace_back();
        for (size_t i = 1; i < found.size(); ++i) {
            groups.emplace_back(found[i].begin(), found[i].end());
        }
        from = found[0].end() - text.begin() + (found[0].empty() ? 1 : 0);
    }
    return matches;
}

}  // namespace ostrel
