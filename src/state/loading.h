#pragma once

#include "core/context.h"

namespace ostrel {

/// Makes the session's state that of the current character, ascension, day and cookie. If one of
/// them has changed, the maps are read from the database and the session's Lua states are dropped;
/// a failure leaves both as they were. Works in a context whose `stateLoaded` is still false.
StateMaps loadStateFromDB(const RefType& ref);

}  // namespace ostrel
