#include "archive/stored_logs.h"

#include <algorithm>
#include <filesystem>

#include "base/pattern.h"
#include "core/settings.h"

namespace ostrel {

std::vector<StoredLog> storedLogs() {
    static const Pattern kName(R"(^(.+)-([0-9]+)\.ascension-log\.sqlite3(\.bz2)?$)");
    std::vector<StoredLog> logs;
    for (const auto& file : std::filesystem::directory_iterator(getDirectory(kLogDirectory))) {
        for (const auto& parts : matchGroups(kName, file.path().filename().string())) {
            logs.push_back({parts[0], Integer(parts[1], 10), !parts[2].empty()});
        }
    }
    std::stable_sort(logs.begin(), logs.end(), [](const StoredLog& a, const StoredLog& b) {
        return a.character != b.character ? a.character < b.character : a.ascension > b.ascension;
    });
    return logs;
}

}  // namespace ostrel
