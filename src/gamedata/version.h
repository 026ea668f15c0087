#pragma once

#include <string>

namespace ostrel {

std::string get_current_version();

/// The version that the project publishes, or "?" if what it serves does not look like one.
/// Fetched at every call, which blocks until the reply is whole; throws if there is no reply.
/// Calls from several threads may overlap.
std::string get_latest_version();

}  // namespace ostrel
