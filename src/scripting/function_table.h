#pragma once

#include <string_view>

#include "core/context.h"
#include "lua/state.h"

namespace ostrel {

/// Gives the state the functions of a run level: "automate", "intercept", "printer", "process" or
/// "whenever". Any other is an InternalError, and the state then has none of them. The functions
/// act through a copy of this context for as long as the state lives, so the caller may drop its
/// own. Only the thread that holds the state may call this.
void register_level_functions(std::string_view level, LuaState lua, const RefType& ref);

}  // namespace ostrel
