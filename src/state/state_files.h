// Maps that are kept as plain files in the state directory, apart from any session. A reader sees
// a whole old file or a whole new one; of two writers the later wins.
#pragma once

#include <string>

#include "core/state_maps.h"

namespace ostrel {

/// A missing file is an empty map. A damaged one throws InternalError.
StateMap readMapFromFile(const std::string& fileName);

void writeMapToFile(const std::string& fileName, const StateMap& map);

}  // namespace ostrel
