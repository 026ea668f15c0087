/*
 * Looks up item records by id or name, and reports data files that do not parse. The maps hold
 * positions in one shared vector of records, and are built once and then kept in the session's
 * cache.
 */
#include "scripting/data_files.h"

#include "base/console.h"
#include "base/errors.h"

namespace ostrel {

void rejectDataFile(const std::string& path, const std::string& text) {
    printLine("=== ERROR ===\nError reading data file: {}\n{}\n=== ERROR ===", path, text);
    throw InternalError("Failed to read data file: " + path);
}

// A single record without the key drops the whole index. It stays empty for the records that
// follow, and find() then throws for every key; the other index is not affected.
template <class Key>
void ItemMaps::add(Index<Key>& index, std::optional<Key> key, size_t record) {
    if (!key) index.reset();
    if (index) index->insert_or_assign(std::move(*key), record);
}

template <class Key>
const Pairs* ItemMaps::find(const Index<Key>& index, const Key& key) const {
    if (!index) throw InternalError("A record in " + kItemsFile.path() + " lacks its id or name");
    const auto found = index->find(key);
    // The pointer leads into records_, so it is good only while this ItemMaps lives.
    return found == index->end() ? nullptr : &records_[found->second];
}

ItemMaps::ItemMaps(std::vector<Pairs> records) : records_(std::move(records)) {
    for (size_t i = 0; i < records_.size(); ++i) {
        add(byId_, tryRead<int64_t>(lookup(records_[i], "id").value_or("")), i);
        add(byName_, lookup(records_[i], "name"), i);
    }
}

const Pairs* ItemMaps::byId(int64_t id) const {
    return find(byId_, id);
}

const Pairs* ItemMaps::byName(const std::string& name) const {
    return find(byName_, name);
}

std::shared_ptr<const ItemMaps> get_item_maps(const RefType& ref) {
    const auto cache = sessionData(ref).itemDataCache.lock();
    if (!*cache) *cache = std::make_shared<const ItemMaps>(read_data_file(kItemsFile));
    return *cache;
}

}  // namespace ostrel
