#pragma once

#include <string>

namespace ostrel {

std::string get_current_version();

/// The version that the project publishes, or "?" if what it serves does not look like one.
/// Fetched at every call; throws if there is no reply.
std::string get_latest_version();

}  // namespace ostrel
