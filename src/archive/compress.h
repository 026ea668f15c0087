#pragma once

#include <string>

#include "base/integer.h"
#include "core/database_owners.h"

namespace ostrel {

/// Replaces the character's logs of earlier ascensions by ".bz2" files, oldest first. It goes
/// slowly on purpose, so call it in the background; runs take turns.
///
/// A ".bz2" gets its name only when it is on the disk and unpacks to the log, and only then is the
/// log removed. A failure is thrown, loses nothing, and leaves the remaining logs for the next run.
void compress_old_logs(DatabaseOwners& logs, const std::string& character, const Integer& current);

}  // namespace ostrel
