#pragma once

#include <optional>
#include <string>

#include "core/database_owners.h"

namespace ostrel {

/// The page "/custom-logs". Without `which`, a list of the stored logs whose links carry `pwd`.
/// With `which` ("<character>-<ascension>"), that log parsed, as JSON; it may be in use.
/// A log that does not exist, a parse that fails and an upload that fails are thrown; the JSON is
/// stored as a file before the upload is tried. Calls must not overlap: they share one copy.
std::string custom_logs_page(DatabaseOwners& logs, const std::optional<std::string>& which,
                             const std::string& pwd);

}  // namespace ostrel
