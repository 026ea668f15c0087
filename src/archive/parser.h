#pragma once

#include <optional>
#include <string>

#include "archive/parser_functions.h"

namespace ostrel {

struct ParsedLog {
    std::string json;
    std::optional<UploadIdentity> identity;
};

/// Runs scripts/parselog.lua over the log, in a Lua state of its own. If the script does not
/// compile, fails, or returns what JSON cannot hold, that is thrown, with Lua's own message.
ParsedLog run_parselog_script(Database& log);

/// Parses the log in `logFile` and stores the JSON as `jsonFile`. Then, if the script said whose
/// log it is, uploads it; a failed upload is thrown, but the file stays. Returns the JSON.
std::string parse_and_upload_log(const std::string& logFile, const std::string& jsonFile);

}  // namespace ostrel
