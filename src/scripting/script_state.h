// What every Lua state that runs a player's script has in common.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "lua/native.h"

namespace ostrel {

/// Why a script gave no result. A script's failure is a value, never an exception.
struct ScriptFailure {
    std::string message;
    std::string traceback;
};

/// A Lua error that was raised outside any protected call, by a metamethod of the globals or by a
/// finaliser. The state is good only for closing afterwards.
class LuaPanic : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where the handler that records tracebacks stays, for the whole life of the state.
inline constexpr int kErrorHandlerSlot = 1;

/// A state with the standard libraries and the error handler, which throws LuaPanic where Lua would
/// end the process.
OwnedLuaState newScriptState();

/// Compiles a script. Lua names it, in messages, by the start of its text.
int loadScript(LuaState lua, const std::string& source);

/// The text of the value at the index, or a description of one that has none.
std::string textOrType(LuaState lua, int index);

/// Prints the error on top of the stack under the given name, and returns its text.
std::string reportError(LuaState lua, std::string_view name);

/// Prints the traceback of the last failed call after the label, and returns it.
std::string reportTraceback(LuaState lua, std::string_view label);

/// Pushes a native function whose failures are printed under `name` before they become Lua errors.
void push_guarded_function(LuaState lua, NativeFunction handler, std::string name);

/// The same, stored as a global.
void register_guarded(LuaState lua, const std::string& name, NativeFunction handler);

}  // namespace ostrel
