// The ascension log: one SQLite file for each character and ascension, one row for each page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/context.h"

namespace ostrel {

inline constexpr std::string_view kPageLoadsSchema =
    "CREATE TABLE IF NOT EXISTS pageloads(idx INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
    "time TEXT NOT NULL, statusbefore TEXT NOT NULL, statusafter TEXT, statebefore TEXT, "
    "stateafter TEXT, sessionid TEXT NOT NULL, requestedurl TEXT NOT NULL, parameters TEXT, "
    "retrievedurl TEXT, pagetext TEXT);";

inline const std::string kLogSuffix = ".ascension-log.sqlite3";

inline std::string logFileName(const std::string& character, const Integer& ascension) {
    return character + '-' + ascension.get_str() + kLogSuffix;
}

/// One row, in the order of its columns.
struct LogItem {
    ZonedTime loadTime;
    std::shared_ptr<const ApiStatus> statusBefore;
    std::shared_ptr<const ApiStatus> statusAfter;
    std::optional<StateMaps> stateBefore;
    std::optional<StateMaps> stateAfter;
    std::optional<std::string> sessionId;
    Uri requestedUrl;
    Params requestParams;
    Uri retrievedUrl;
    SharedText pageText;
};

/// Records a page load, with the context's own session id. Throws, and queues nothing, unless the
/// context has a state that names its character and ascension.
void log_page_load(const RefType& ref, LogItem item);

/// Queues the row for the log that the context's status names. Its columns are formed when it is
/// written; a row without a state or a session id is reported on the console then, and dropped.
void write_pageload(const RefType& ref, LogItem item);

}  // namespace ostrel
