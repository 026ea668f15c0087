// Everything that is done differently on macOS and on Linux.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "base/descriptor.h"

namespace ostrel::os {

/// The directory that holds the running executable.
std::string programDirectory();

/// The command that opens an address in the user's browser.
std::string_view browserCommand();

// These descriptors never block and are closed on exec. A failure is a SystemError.

Descriptor openStreamSocket();

/// Empty when no connection is waiting.
Descriptor acceptConnection(const Descriptor& listener);

/// The reading end and the writing end.
std::pair<Descriptor, Descriptor> openPipe();

/// Hands the memory that has been freed back to the system, which the allocator would otherwise
/// keep for later. It takes a few milliseconds, so it is for after a burst, not for every free.
void releaseFreeMemory();

}  // namespace ostrel::os
