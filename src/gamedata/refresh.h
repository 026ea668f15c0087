// When the game data is downloaded again: after a day, or for a new version of the program, but not
// within two hours of the last attempt. The schedule lives in two files beside the data.
#pragma once

#include "base/clock.h"

namespace ostrel {

/// Refreshes the data if that is due; if not, it reads one small file and prints nothing. A failed
/// refresh is printed and recorded. It throws only if the schedule cannot be read or written.
/// Runs may overlap.
void update_data_files(UtcTime now);

inline void update_data_files_now() {
    update_data_files(utcNow());
}

}  // namespace ostrel
