#include "gamedata/refresh.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/printed_reader.h"
#include "core/settings.h"
#include "gamedata/cache_files.h"
#include "gamedata/download.h"

namespace ostrel {
namespace {

constexpr std::chrono::hours kRefreshPeriod{24};
constexpr std::chrono::hours kRetryPause{2};

const std::string kLastUpdate = kCacheDirectory + "last_update";
const std::string kLastAttempt = kCacheDirectory + "last_attempt";

// Which version of the program did it, and when.
using Record = std::pair<std::string, UtcTime>;

std::optional<Record> readRecord(const std::string& path) {
    return tryRead<Record>(readFileIfExists(path).value_or(""));
}

bool isOursAndWithin(const std::optional<Record>& record, Duration period, UtcTime now) {
    return record && record->first == clientString && now - record->second < period;
}

}  // namespace

void update_data_files(UtcTime now) {
    const auto lastUpdate = readRecord(kLastUpdate);
    if (isOursAndWithin(lastUpdate, kRefreshPeriod, now) ||
        isOursAndWithin(readRecord(kLastAttempt), kRetryPause, now)) {
        return;
    }
    if (lastUpdate) {
        printLine("Updating data files... [{} old]", formatSeconds(now - lastUpdate->second));
    } else {
        printLine("Downloading data files...");
    }

    const std::string thisRun = printed(Record(clientString, now));
    createDirectories(kCacheDirectory);
    writeFile(kLastAttempt, thisRun);
    try {
        download_data_files();
        writeFile(kLastUpdate, thisRun);
        printLine("Data files updated.");
    } catch (...) {
        printLine("Failed to update data files: {}", describe(std::current_exception()));
        writeFile(kLastUpdate, "failed");
    }
}

}  // namespace ostrel
