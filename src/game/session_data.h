#pragma once

#include <memory>

#include "core/context.h"

namespace ostrel {

/// The data of a new browser session: no status, no state, no Lua states. Its database queues pick
/// their file anew at each use, from the status of the context.
std::shared_ptr<SessionDataType> newSessionData();

}  // namespace ostrel
