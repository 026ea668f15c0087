/*
 * Follows a dotted name from the globals table to a value, and turns the error of a failed call
 * into a C++ exception.
 */
#include "lua/global_call.h"

#include "base/errors.h"
#include "base/text.h"

namespace ostrel {

void getglobalpath(LuaState state, std::string_view name) {
    auto segments = split(name, '.');
    // Empty segments are dropped, so "string..upper" means "string.upper".
    std::erase(segments, "");
    if (segments.empty()) throw InternalError("A Lua global needs a name");
    state.pushvalue(globalsindex);
    for (const std::string_view segment : segments) {
        state.getfield(-1, std::string(segment));
        // Removes the parent from under its field, so that one value remains at the end.
        state.remove(-2);
    }
}

void detail::callOrThrow(LuaState state, int arguments, int results) {
    if (state.call(arguments, results) == 0) return;
    const auto text = peek<std::string>(state, -1);
    if (!text) throw InternalError("A Lua function failed with a value that is no text");
    state.pop(1);
    throw std::runtime_error(*text);
}

}  // namespace ostrel
