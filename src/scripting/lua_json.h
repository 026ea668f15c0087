// Between JSON values and Lua values.
#pragma once

#include "base/json.h"
#include "lua/state.h"

namespace ostrel {

/// Pushes one value. Null is nil, so it leaves a hole in an array and no key in an object.
void push_jsvalue(LuaState lua, const Json& json);

/// Pops the value on top. A table that is empty or has an element 1 is an array, up to its first
/// gap; any other is an object. Strings and keys keep each well-formed UTF-8 sequence, NUL
/// included, and lose every other byte, so that JSON written of the value is UTF-8. Throws
/// UserError for what JSON cannot hold: functions, userdata, coroutines, keys that are no strings
/// or numbers, infinities, NaN, cycles, and nesting beyond Json::kMaxDepth. An "__index"
/// metamethod takes part, and may raise.
Json lua_to_jsvalue(LuaState lua);

}  // namespace ostrel
