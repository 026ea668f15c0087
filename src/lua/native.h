// C++ functions that scripts can call. To a script each is a callable userdata. It lives as long as
// Lua can reach it, and no misuse of it by a script is more than a Lua error.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "lua/stack_value.h"

namespace ostrel {

/// Finds its arguments at 1 to gettop(), and returns the number of results that it pushed, or a
/// negative number to raise the value on top. An exception is raised as its text. It runs on the
/// thread that runs the script, with the state that called it: a coroutine's own, if called there.
using NativeFunction = std::function<int(LuaState)>;

void pushnativefunction(LuaState state, NativeFunction function);

/// Runs the function with an exception turned into its text on the stack, and -1.
int runCatching(const NativeFunction& function, LuaState state);

/// Turns a negative result into the Lua error that it asks for.
int raiseIfNegative(LuaState state, int result);

/// Pushes Lua's message for a bad argument, and returns -1.
int argerror(LuaState state, int index, const std::string& message);

namespace detail {

template <class Signature>
inline constexpr bool kImportable = false;

template <class Result, class... Args>
inline constexpr bool kImportable<std::function<Result(Args...)>> =
    (std::is_void_v<Result> || StackValue<Result>)&&(StackValue<std::decay_t<Args>>&&...);

template <StackValue T>
bool readArgument(LuaState state, int index, std::optional<T>& argument) {
    argument = peek<T>(state, index);
    if (!argument) argerror(state, index, typeMismatch<T>(state, index));
    return argument.has_value();
}

template <class Result, class... Args>
int importCall([[maybe_unused]] int index, const std::function<Result(Args...)>& function,
               LuaState state) {
    const auto call = [&](auto... arguments) {
        if (!(readArgument(state, index++, arguments) && ...)) return -1;
        if constexpr (std::is_void_v<Result>) {
            function(std::move(*arguments)...);
            state.pushnil();
        } else {
            push(state, function(std::move(*arguments)...));
        }
        return 1;
    };
    return call(std::optional<std::decay_t<Args>>()...);
}

}  // namespace detail

/// A function whose arguments and result are stack values. No result counts as nil.
template <class F>
concept LuaImport = detail::kImportable<decltype(std::function(std::declval<F>()))>;

/// A native function that checks and reads the arguments that `function`'s signature asks for,
/// ignores any more, and returns exactly one value.
template <LuaImport F>
NativeFunction guardedimport(F function) {
    return [typed = std::function(std::move(function))](LuaState state) {
        return detail::importCall(1, typed, state);
    };
}

template <LuaImport F>
void pushimported(LuaState state, F function) {
    pushnativefunction(state, guardedimport(std::move(function)));
}

template <LuaImport F>
void registernativefunction(LuaState state, const std::string& name, F function) {
    pushimported(state, std::move(function));
    state.setglobal(name);
}

}  // namespace ostrel

// The entries of the metatable "NativeImportedFunction".
extern "C" {
int native_call_handler(lua_State* state);  ///< "__call"
int native_method_call(lua_State* state);   ///< the same, before a negative result is raised
int native_method_gc(lua_State* state);     ///< "__gc"
}
