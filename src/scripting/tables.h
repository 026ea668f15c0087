// Between our lists and Lua's tables. Each push leaves one new table on the stack; of two entries
// with one key, the later wins. All run on the thread that holds the state. The pushes call no Lua
// code of a script, and fail only as Lua does when it runs out of memory.
#pragma once

#include <string>
#include <vector>

#include "base/integer.h"
#include "base/pairs.h"
#include "lua/state.h"

namespace ostrel {

/// A number that is too wide for Lua's integers keeps its low bits.
LuaInteger toLuaInteger(const Integer& number);

/// An array of whatever `pushElement(lua, element)` pushes.
template <class Range, class PushElement>
void pushArray(LuaState lua, const Range& elements, PushElement pushElement) {
    lua.newtable();
    int position = 0;
    for (const auto& element : elements) {
        pushElement(lua, element);
        lua.rawseti(-2, ++position);
    }
}

void push_string_list(LuaState lua, const std::vector<std::string>& texts);
void push_number_pairs(LuaState lua, const std::vector<std::pair<Integer, Integer>>& pairs);
void push_string_pairs(LuaState lua, const Pairs& pairs);

/// Ends a native function with the record as its result, or with no result for null.
int returnRecord(LuaState lua, const Pairs* record);

/// The parameters in `{ {key = "a", value = "1"}, ... }`, up to the first gap, byte for byte. The
/// index must be positive. Throws UserError for any other shape; the stack is then left to the
/// failing call. An "__index" metamethod of the table takes part, and may raise.
Pairs read_params_table(LuaState lua, int index);

}  // namespace ostrel
