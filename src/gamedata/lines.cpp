/*
 * Cuts texts into what the parsers work on: rows of fields from tab-separated files, and marked
 * stretches of lines from program texts. The caller must keep the text alive for as long as it
 * uses the results.
 */
#include <algorithm>

#include "base/errors.h"
#include "base/text.h"
#include "gamedata/parsers.h"

namespace ostrel {

std::vector<Fields> tsvRows(std::string_view text) {
    const auto lines = splitLines(text);
    if (lines.empty()) throw InternalError("A tab-separated data file is empty");
    std::vector<Fields> rows;
    // The first line is skipped whatever it holds. The check above guarantees that there is one to
    // step over.
    for (auto line = lines.begin() + 1; line != lines.end(); ++line) {
        if (!line->empty() && !line->starts_with('#')) rows.push_back(split(*line, '\t'));
    }
    return rows;
}

std::vector<std::string_view> sectionLines(std::string_view text, std::string_view start,
                                           std::string_view end) {
    const auto holding = [](std::string_view part) {
        return [part](std::string_view line) { return contains(line, part); };
    };
    const auto lines = splitLines(text);
    const auto first = std::find_if(lines.begin(), lines.end(), holding(start));
    // The search for the end begins on the start line itself, so a line that holds both marks
    // gives an empty section. Without an end mark the section runs to the last line; without a
    // start mark it is empty.
    return {first, std::find_if(first, lines.end(), holding(end))};
}

}  // namespace ostrel
