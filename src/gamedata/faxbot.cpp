/*
 * Cuts an XML monster list into one string for each monster, then picks four elements out of each
 * string by pattern. The text is handled by lines and never parsed as XML, so the block tags are
 * recognised only where they make up a whole line.
 */
#include <array>

#include "base/errors.h"
#include "base/pattern.h"
#include "base/text.h"
#include "gamedata/parsers.h"

namespace ostrel {
namespace {

struct Element {
    std::string key;
    Pattern pattern;
};

std::vector<std::string> split_monsterdata(const std::vector<std::string_view>& lines) {
    std::vector<std::string> blocks;
    std::string pending;
    for (const std::string_view line : lines) {
        // A start tag discards whatever has gathered, so text ahead of a block, or a block that
        // was never closed, stays out of the next one.
        if (line == "<monsterdata>") pending.clear();
        // Lines are joined without a break, so an element that spans two lines comes out as one
        // run of text.
        pending += line;
        if (line == "</monsterdata>") blocks.push_back(std::exchange(pending, {}));
    }
    return blocks;
}

Pairs faxbot_monster_record(std::string_view block) {
    // The bracket in "<name>" keeps that pattern from matching inside "<actual_name>". The order
    // here is the order of the properties in the record.
    static const std::array<Element, 4> kElements = {
        Element{"name", Pattern("<actual_name>([^<]*)</actual_name>")},
        Element{"command", Pattern("<command>([^<]*)</command>")},
        Element{"category", Pattern("<category>([^<]*)</category>")},
        Element{"description", Pattern("<name>([^<]*)</name>")},
    };
    Pairs record;
    for (const auto& [key, pattern] : kElements) {
        const auto matches = matchGroups(pattern, block);
        // An element with no text still matches and gives an empty value; a missing or repeated
        // one throws.
        if (matches.size() != 1) throw InternalError("A fax bot monster needs exactly one " + key);
        record.emplace_back(key, matches[0][0]);
    }
    return record;
}

}  // namespace

std::vector<Pairs> parse_faxbot_monsterlist(std::string_view text) {
    std::vector<Pairs> records;
    for (const std::string& block : split_monsterdata(splitLines(text))) {
        records.push_back(faxbot_monster_record(block));
    }
    return records;
}

}  // namespace ostrel
