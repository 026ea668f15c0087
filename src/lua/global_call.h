// Calling a script's function from C++ by a dotted name, such as "string.upper".
#pragma once

#include <stdexcept>
#include <string_view>

#include "lua/stack_value.h"

namespace ostrel {

/// Pushes the value that the name leads to. A name without any segment throws.
void getglobalpath(LuaState state, std::string_view name);

// Both call under protection. A Lua error is thrown as a std::runtime_error with its text; an
// error value that is no text throws InternalError and stays on the stack. A result of another
// kind throws "Incorrect result type (...)" and is popped.

namespace detail {

// A protected call whose Lua error is thrown as its text.
void callOrThrow(LuaState state, int arguments, int results);

}  // namespace detail

template <StackValue... Args>
void callglobalproc(LuaState state, std::string_view name, const Args&... arguments) {
    getglobalpath(state, name);
    (push(state, arguments), ...);
    detail::callOrThrow(state, sizeof...(Args), 0);
}

template <StackValue Result, StackValue... Args>
Result callglobalfunc(LuaState state, std::string_view name, const Args&... arguments) {
    getglobalpath(state, name);
    (push(state, arguments), ...);
    detail::callOrThrow(state, sizeof...(Args), 1);
    auto result = peek<Result>(state, -1);
    const std::string mismatch = typeMismatch<Result>(state, -1);
    state.pop(1);
    if (!result) throw std::runtime_error("Incorrect result type (" + mismatch + ")");
    return std::move(*result);
}

}  // namespace ostrel
