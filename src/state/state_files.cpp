/*
 * Stores a map as one file of printed text and parses it back, replacing the file whole on each
 * write.
 */
#include "state/state_files.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/printed_reader.h"
#include "core/platform.h"
#include "core/settings.h"

namespace ostrel {

StateMap readMapFromFile(const std::string& fileName) {
    const auto text = readFileIfExists(getPath(kStateDirectory, fileName));
    if (!text) {
        printLine("State file {} does not already exist.", fileName);
        return {};
    }
    auto map = tryRead<StateMap>(*text);
    // Damage is not taken for an empty map, or a caller that adds an entry and writes the map back
    // would wipe the file.
    if (!map) throw InternalError("Damaged state file: " + fileName);
    return std::move(*map);
}

void writeMapToFile(const std::string& fileName, const StateMap& map) {
    write_file_atomically(getPath(kStateDirectory, fileName), getDirectory(kStateDirectory),
                          printed(map));
}

}  // namespace ostrel
