// The C++ types that can stand on a Lua stack.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <variant>

#include "lua/state.h"

namespace ostrel {

/// The kind whose one value is nil.
using Unit = std::monostate;

/// For each kind: the Lua type that it expects, and how it is tested for, read and pushed.
template <class T>
struct StackKind;

template <class T>
concept StackValue = requires {
    StackKind<T>::type;
};

namespace detail {

template <LUATYPE Type, auto Test, auto Read, auto Push>
struct KindOf {
    static constexpr LUATYPE type = Type;
    static bool holds(LuaState state, int index) { return (state.*Test)(index); }
    static auto read(LuaState state, int index) { return (state.*Read)(index); }
    static void push(LuaState state, const auto& value) { (state.*Push)(value); }
};

using IntegerKind =
    KindOf<LUATYPE::TNUMBER, &LuaState::isnumber, &LuaState::tointeger, &LuaState::pushinteger>;

}  // namespace detail

// clang-format off
template <> struct StackKind<int> : detail::IntegerKind {};
template <> struct StackKind<LuaInteger> : detail::IntegerKind {};
template <> struct StackKind<LuaNumber>
    : detail::KindOf<LUATYPE::TNUMBER, &LuaState::isnumber, &LuaState::tonumber, &LuaState::pushnumber> {};
template <> struct StackKind<std::string>
    : detail::KindOf<LUATYPE::TSTRING, &LuaState::isstring, &LuaState::tobytes, &LuaState::pushstring> {};
template <> struct StackKind<bool>
    : detail::KindOf<LUATYPE::TBOOLEAN, &LuaState::isboolean, &LuaState::toboolean, &LuaState::pushboolean> {};
template <> struct StackKind<void*>
    : detail::KindOf<LUATYPE::TUSERDATA, &LuaState::isuserdata, &LuaState::touserdata, &LuaState::pushlightuserdata> {};
template <> struct StackKind<LuaCFunction>
    : detail::KindOf<LUATYPE::TFUNCTION, &LuaState::iscfunction, &LuaState::tocfunction, &LuaState::pushcfunction> {};
// clang-format on

template <>
struct StackKind<Unit> {
    static constexpr LUATYPE type = LUATYPE::TNIL;
    static bool holds(LuaState state, int index) { return state.isnil(index); }
    static Unit read(LuaState, int) { return {}; }
    static void push(LuaState state, Unit) { state.pushnil(); }
};

template <>
struct StackKind<LuaState> {
    static constexpr LUATYPE type = LUATYPE::TTHREAD;
    static bool holds(LuaState state, int index) { return state.isthread(index); }
    static LuaState read(LuaState state, int index) { return state.tothread(index); }
    /// Lua can push only a state's own thread, so that is what this does, whatever it is given.
    static void push(LuaState state, LuaState) { state.pushthread(); }
};

template <StackValue T>
inline constexpr LUATYPE stackType = StackKind<T>::type;

template <StackValue T>
void push(LuaState state, const T& value) {
    StackKind<T>::push(state, value);
}

/// The value at the index, if it is of this kind. As everywhere in Lua, numbers and numeric
/// strings stand in for each other.
template <StackValue T>
std::optional<T> peek(LuaState state, int index) {
    if (!StackKind<T>::holds(state, index)) return std::nullopt;
    return static_cast<T>(StackKind<T>::read(state, index));
}

/// "string expected, got nil", for the value at the index.
template <StackValue T>
std::string typeMismatch(LuaState state, int index) {
    return state.typename_(stackType<T>) + " expected, got " +
           state.typename_(state.luaTypeOf(index));
}

}  // namespace ostrel
