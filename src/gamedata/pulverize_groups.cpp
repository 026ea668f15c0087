/*
 * Reads from a script's text which items belong to which pulverize group. emptyGroups() creates
 * the labelled groups in the order of their names, and that order must be kept, because the
 * entries of groupList refer to a group by its index. Items from a separate list are added
 * afterwards to the group with the label "Worthless".
 */
#include "base/errors.h"
#include "base/pattern.h"
#include "base/text.h"
#include "gamedata/parsers.h"

namespace ostrel {
namespace {

std::string definitionOf(std::string_view text, std::string_view variable) {
    std::string joined;
    // The lines are joined without breaks, so that an entry continued on the next line can still
    // match.
    for (const std::string_view line : sectionLines(text, variable, "});")) joined += line;
    return joined;
}

std::vector<PulverizeGroup> emptyGroups(std::string_view text) {
    static const Pattern kName(R"re("([^"]+)")re");
    auto lines = splitLines(text);
    std::erase_if(lines, [](std::string_view line) { return !contains(line, "var groupNames"); });
    if (lines.size() != 1) throw InternalError("Pulverize data needs one line of group names");
    std::vector<PulverizeGroup> groups;
    for (const auto& name : matchGroups(kName, lines[0])) groups.push_back({name[0], {}});
    return groups;
}

}  // namespace

std::vector<PulverizeGroup> parse_pulverize_groups(std::string_view text) {
    static const Pattern kEntry(R"(([0-9]+:\[[0-9,]+\]))");
    static const Pattern kItemAndFirstGroup(R"(([0-9]+):\[([0-9]+))");
    static const Pattern kWorthlessItem("([0-9]+):1");

    std::vector<PulverizeGroup> groups = emptyGroups(text);
    if (groups.empty()) return groups;

    for (const auto& entry : matchGroups(kEntry, definitionOf(text, "var groupList"))) {
        // From 123:[4,5] this takes item 123 and group 4, and ignores the 5. An entry such as
        // 123:[,5] passes the first pattern but has no leading group, and throws.
        const auto matches = matchGroups(kItemAndFirstGroup, entry[0]);
        if (matches.size() != 1) throw InternalError("Error parsing pulverize data");
        const Integer group(matches[0][1], 10);
        // An index beyond the names is dropped without an error. The test also ensures that the
        // number fits when get_ui() narrows it.
        if (group < groups.size()) groups[group.get_ui()].second.emplace_back(matches[0][0], 10);
    }

    const auto worthless = matchGroups(kWorthlessItem, definitionOf(text, "var worthless"));
    // If no group has this label, the worthless items are left out.
    for (auto& [label, items] : groups) {
        if (label != "Worthless") continue;
        for (const auto& item : worthless) items.emplace_back(item[0], 10);
    }
    return groups;
}

}  // namespace ostrel
