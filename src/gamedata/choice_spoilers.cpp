/*
 * Extracts the numbered option lists from a script's advOptions table, one line at a time. An
 * entry 7:["Name","a","b"], becomes choice number 7 with the spoilers ["a","b"].
 */
#include "base/pattern.h"
#include "base/printed_reader.h"
#include "gamedata/parsers.h"

namespace ostrel {

std::vector<Pairs> parse_choice_spoilers(std::string_view text) {
    static const Pattern kChoice(R"(([0-9]+):(\[.*\]),)");
    std::vector<Pairs> records;
    for (const std::string_view line : sectionLines(text, "var advOptions", "};")) {
        for (const auto& groups : matchGroups(kChoice, line)) {
            auto options = tryRead<std::vector<std::string>>(groups[1]);
            // An entry that does not read as a list of strings is skipped. The test for emptiness
            // is needed too, since the erase below requires a first element.
            if (!options || options->empty()) continue;
            options->erase(options->begin());  // the adventure's own name
            records.push_back({{"choice number", groups[0]}, {"spoilers", printed(*options)}});
        }
    }
    return records;
}

}  // namespace ostrel
