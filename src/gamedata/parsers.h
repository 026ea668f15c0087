// From the text of each outside source to the value that is cached. All are pure functions.
//
// The sources are read as lines and patterns, not as the languages that they are written in.
// Scripts have come to rely on the results, quirks included.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/cache_files.h"

namespace ostrel {

// Tab-separated files

using Fields = std::vector<std::string_view>;

/// The fields of each line but the first, empty ones and comments, as views into the text. Throws
/// InternalError if there is no line.
std::vector<Fields> tsvRows(std::string_view text);

/// What `parseRow` makes of the rows that it does not reject.
template <class Row>
std::vector<Row> parseTsv(std::string_view text, std::optional<Row> (*parseRow)(const Fields&)) {
    std::vector<Row> rows;
    for (const Fields& fields : tsvRows(text)) {
        if (auto row = parseRow(fields)) rows.push_back(std::move(*row));
    }
    return rows;
}

using ItemDescription = std::pair<Integer, std::string>;  ///< id, name
using Consumption = std::pair<std::string, Integer>;      ///< name in lower case, amount

struct ItemSources {
    std::vector<ItemDescription> descriptions;
    std::vector<Consumption> fullness;
    std::vector<Consumption> drunkenness;
    std::vector<Consumption> spleen;
};

std::optional<ItemDescription> parse_itemdescs_line(const Fields& fields);
std::optional<Consumption> parse_consumption_line(const Fields& fields);

/// One record for each description, joined by name with the first line of each table that has it.
std::vector<Pairs> item_records(const ItemSources& sources);

std::optional<Recipe> parse_concoction_line(const Fields& fields);

// Program texts

/// The lines from the first that holds `start`, up to the first from there on that holds `end`, as
/// views into the text.
std::vector<std::string_view> sectionLines(std::string_view text, std::string_view start,
                                           std::string_view end);

std::vector<std::string> parse_semirare_encounters(std::string_view text);
std::vector<Pairs> parse_choice_spoilers(std::string_view text);

/// Throws InternalError for a malformed entry, and unless exactly one line has the names.
std::vector<PulverizeGroup> parse_pulverize_groups(std::string_view text);

/// Throws InternalError unless each monster has each of its four elements exactly once.
std::vector<Pairs> parse_faxbot_monsterlist(std::string_view text);

}  // namespace ostrel
