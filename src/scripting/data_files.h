// Reading the cached game data back.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/printed_reader.h"
#include "core/context.h"
#include "gamedata/cache_files.h"

namespace ostrel {

[[noreturn]] void rejectDataFile(const std::string& path, const std::string& text);

/// Reads the file anew. One that cannot be read throws the system's error; one that does not parse
/// is printed whole, and is an InternalError. Any thread may call it: a download replaces the file
/// whole, so it is read either before or after.
template <class T>
T read_data_file(CacheFile<T> file) {
    const std::string text = readFile(file.path());
    auto value = tryRead<T>(text);
    if (!value) rejectDataFile(file.path(), text);
    return std::move(*value);
}

/// The item records by number and by exact name; of two with one key, the later.
class ItemMaps {
public:
    explicit ItemMaps(std::vector<Pairs> records);

    // Null if there is no such item. Each throws InternalError if any record lacks its kind of key.
    const Pairs* byId(int64_t id) const;
    const Pairs* byName(const std::string& name) const;

private:
    template <class Key>
    using Index = std::optional<std::map<Key, size_t>>;

    template <class Key>
    void add(Index<Key>& index, std::optional<Key> key, size_t record);

    template <class Key>
    const Pairs* find(const Index<Key>& index, const Key& key) const;

    std::vector<Pairs> records_;
    Index<int64_t> byId_{std::in_place};
    Index<std::string> byName_{std::in_place};
};

/// The session's item maps: read at the first use, and kept for as long as the session. Any thread
/// may call it; the first caller reads the file and the others wait for it. A failure to read keeps
/// nothing, so the next call reads again.
std::shared_ptr<const ItemMaps> get_item_maps(const RefType& ref);

}  // namespace ostrel
