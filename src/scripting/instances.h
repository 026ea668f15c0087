// Loading a script into a Lua state, and keeping that state for the session's later pages.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/either.h"
#include "core/context.h"
#include "scripting/script_state.h"

namespace ostrel {

struct Script {
    std::string file;
    std::string level;  ///< decides which functions it gets
};

/// The global that holds the function which the script's file returned.
inline const std::string kStoredFunction = "ostrel_stored_wrapped_function";

/// What a script returned: the bytes of each string or number, and absent for any other value.
using ScriptResults = Either<ScriptFailure, std::vector<std::optional<std::string>>>;

/// Lends `action` a state in which the script is loaded; a failure to load it is the result in
/// place of the action's. A file that cannot be read throws.
///
/// The session keeps one state for each script, and runs in it take turns. It is closed when the
/// session has dropped it and nothing runs in it, or when the action throws LuaPanic. The level
/// "whenever", and any context without a loaded state, get a new state for each run.
ScriptResults get_lua_instance(const Script& script, const RefType& ref,
                               const std::function<ScriptResults(LuaState)>& action);

}  // namespace ostrel
