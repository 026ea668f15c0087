#include "base/pattern.h"
#include "base/text.h"
#include "gamedata/parsers.h"

namespace ostrel {

std::vector<std::string> parse_semirare_encounters(std::string_view text) {
    static const Pattern kEntry(R"re({ *"(.*)", *SEMIRARE *})re");
    std::vector<std::string> names;
    for (const std::string_view line : splitLines(text)) {
        for (auto& groups : matchGroups(kEntry, line)) names.push_back(std::move(groups[0]));
    }
    return names;
}

}  // namespace ostrel
