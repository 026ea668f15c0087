// The ascension logs that are in the data directory.
#pragma once

#include <string>
#include <vector>

#include "base/integer.h"

namespace ostrel {

inline const std::string kCompressedSuffix = ".bz2";

struct StoredLog {
    std::string character;
    Integer ascension;
    bool compressed;
};

/// By character, and the newest ascension first. A log that exists in both forms is there twice.
std::vector<StoredLog> storedLogs();

}  // namespace ostrel
