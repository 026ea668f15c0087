/*
 * Parses item and consumption rows and joins them by lower-case name into one property list for
 * each item. The row parsers reject a row that is too short or has no number where one is due.
 * item_records() then indexes each consumption table and looks up each item in all three. The
 * indexes refer to strings and numbers inside the sources, which must stay unchanged while the
 * join runs.
 */
#include <unordered_map>

#include "base/printed_reader.h"
#include "base/text.h"
#include "gamedata/parsers.h"

namespace ostrel {
namespace {

struct ConsumptionTable {
    ConsumptionTable(const char* recordKey, const std::vector<Consumption>& lines)
        : key(recordKey) {
        // try_emplace() leaves an existing entry alone, so the first of several lines for a name
        // wins. Key and value refer into `lines`, and neither is copied.
        for (const auto& [name, amount] : lines) amounts.try_emplace(name, &amount);
    }

    const char* key;
    std::unordered_map<std::string_view, const Integer*> amounts;
};

Pairs item_record(const ItemDescription& item, const std::vector<ConsumptionTable>& tables) {
    const auto& [id, name] = item;
    const std::string lowerName = toLower(name);
    Pairs record = {{"name", name}, {"id", id.get_str()}};
    for (const ConsumptionTable& table : tables) {
        const auto found = table.amounts.find(lowerName);
        // An item that a table lacks gets no property for it, rather than a zero.
        if (found != table.amounts.end()) record.emplace_back(table.key, found->second->get_str());
    }
    return record;
}

}  // namespace

std::optional<ItemDescription> parse_itemdescs_line(const Fields& fields) {
    // The size is tested first because a short row has no fields[3], and an empty one not even
    // fields[0].
    const auto id = fields.size() < 4 ? std::nullopt : tryRead<Integer>(fields[0]);
    if (!id) return std::nullopt;
    return ItemDescription(*id, fields[3]);
}

std::optional<Consumption> parse_consumption_line(const Fields& fields) {
    const auto amount = fields.size() < 2 ? std::nullopt : tryRead<Integer>(fields[1]);
    if (!amount) return std::nullopt;
    // item_record() lowers the item's name in the same way, so "Foo Pie" finds a line for "foo
    // pie". Both sides must keep doing so.
    return Consumption(toLower(fields[0]), *amount);
}

std::vector<Pairs> item_records(const ItemSources& sources) {
    // The initializer list copies the tables, but the copies stay valid, since their entries point
    // into `sources` and not into the tables.
    const std::vector<ConsumptionTable> tables = {{"fullness", sources.fullness},
                                                  {"drunkenness", sources.drunkenness},
                                                  {"spleen", sources.spleen}};
    std::vector<Pairs> records;
    records.reserve(sources.descriptions.size());
    for (const ItemDescription& item : sources.descriptions) {
        records.push_back(item_record(item, tables));
    }
    return records;
}

}  // namespace ostrel
