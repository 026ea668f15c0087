// The Lua 5.1 C API, under its own names without their prefix; the Lua manual describes each.
//
// Strings cross as bytes in both directions. A state is for one thread at a time.
//
// An operation that can raise a Lua error does so with a C++ exception that is no std::exception.
// It must reach Lua's protected call: a `catch (...)` on its way has to throw it again. Without a
// protected call, Lua calls the panic function and ends the process.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "lua/types.h"

struct lua_State;

namespace ostrel {

using LuaInteger = std::ptrdiff_t;
using LuaNumber = double;
using LuaCFunction = int (*)(lua_State*);

inline constexpr int multret = -1;
inline constexpr int registryindex = -10000;
inline constexpr int environindex = -10001;
inline constexpr int globalsindex = -10002;
constexpr int upvalueindex(int n) {
    return globalsindex - n;
}

/// A state or one of its coroutines. It owns nothing, and is passed by value. close(), on any of
/// them, ends the whole state with its coroutines and releases the native functions still in it.
class LuaState {
public:
    explicit LuaState(lua_State* state) : state_(state) {}

    lua_State* get() const { return state_; }
    bool operator==(const LuaState&) const = default;

    // States and threads
    void openlibs() const;
    void close() const;
    LuaState newthread() const;
    LuaCFunction atpanic(LuaCFunction panic) const;
    int status() const;
    void xmove(LuaState target, int count) const;

    // The stack
    int gettop() const;
    void settop(int index) const;
    void pop(int count) const { settop(-count - 1); }
    void pushvalue(int index) const;
    void remove(int index) const;
    void insert(int index) const;
    void replace(int index) const;
    bool checkstack(int extra) const;
    void concat(int count) const;

    // Pushing values
    void pushnil() const;
    void pushnumber(LuaNumber number) const;
    void pushinteger(LuaInteger number) const;
    void pushboolean(bool truth) const;
    void pushbytes(std::string_view bytes) const;
    void pushstring(std::string_view text) const { pushbytes(text); }
    void pushlightuserdata(void* pointer) const;
    bool pushthread() const;
    void pushcclosure(LuaCFunction function, int upvalues) const;
    void pushcfunction(LuaCFunction function) const { pushcclosure(function, 0); }

    // Reading values. Reading a number as text turns its slot into a string; what is neither a
    // string nor a number reads as the empty text.
    std::string tostring(int index) const;  ///< up to the first NUL
    std::string tobytes(int index) const;   ///< whole
    LuaNumber tonumber(int index) const;
    LuaInteger tointeger(int index) const;
    bool toboolean(int index) const;
    LuaCFunction tocfunction(int index) const;
    void* touserdata(int index) const;
    LuaState tothread(int index) const;
    const void* topointer(int index) const;
    int objlen(int index) const;

    // Types and comparisons
    LUATYPE luaTypeOf(int index) const;
    std::string typename_(LUATYPE type) const;
    bool isnil(int index) const { return luaTypeOf(index) == LUATYPE::TNIL; }
    bool istable(int index) const { return luaTypeOf(index) == LUATYPE::TTABLE; }
    bool isfunction(int index) const { return luaTypeOf(index) == LUATYPE::TFUNCTION; }
    bool islightuserdata(int index) const { return luaTypeOf(index) == LUATYPE::TLIGHTUSERDATA; }
    bool isboolean(int index) const { return luaTypeOf(index) == LUATYPE::TBOOLEAN; }
    bool isthread(int index) const { return luaTypeOf(index) == LUATYPE::TTHREAD; }
    bool isnumber(int index) const;
    bool isstring(int index) const;
    bool iscfunction(int index) const;
    bool isuserdata(int index) const;
    bool equal(int first, int second) const;
    bool rawequal(int first, int second) const;
    bool lessthan(int first, int second) const;

    // Tables and fields
    void createtable(int arraySlots, int recordSlots) const;
    void newtable() const { createtable(0, 0); }
    void gettable(int index) const;
    void settable(int index) const;
    void getfield(int index, const std::string& name) const;
    void setfield(int index, const std::string& name) const;
    void getglobal(const std::string& name) const { getfield(globalsindex, name); }
    void setglobal(const std::string& name) const { setfield(globalsindex, name); }
    void rawget(int index) const;
    void rawset(int index) const;
    void rawgeti(int index, int element) const;
    void rawseti(int index, int element) const;
    bool next(int index) const;
    void register_(const std::string& name, LuaCFunction function) const;

    // Metatables, environments, upvalues and userdata
    bool getmetatable(int index) const;
    void setmetatable(int index) const;
    int newmetatable(const std::string& name) const;
    void getfenv(int index) const;
    int setfenv(int index) const;
    std::string getupvalue(int function, int number) const;  ///< its name; empty if there is none
    std::string setupvalue(int function, int number) const;
    void* newuserdata(int size) const;

    // Calling and loading. Each returns Lua's status, and leaves the error value on failure.
    int pcall(int arguments, int results, int handler) const;
    int call(int arguments, int results) const { return pcall(arguments, results, 0); }
    int cpcall(LuaCFunction function, void* data) const;
    int loadstring(const std::string& chunk) const;  ///< up to the first NUL
    int load(std::string_view chunk, const std::string& name) const;
    int loadfile(const std::string& path) const;  ///< throws if the file cannot be read

    /// The function on top of the stack as a chunk that load() reads back.
    std::string dump() const;

    // Coroutines and the collector
    int resume(int arguments) const;
    int yield(int results) const;
    int gc(GCCONTROL command, int data) const;

private:
    lua_State* state_;
};

/// A state without libraries, to be ended with close(). Prefer OwnedLuaState. Throws
/// std::bad_alloc if Lua gets no memory.
LuaState newstate();

/// Makes a new state, and closes it.
class OwnedLuaState {
public:
    OwnedLuaState() = default;
    OwnedLuaState(OwnedLuaState&& other) noexcept
        : state_(std::exchange(other.state_, LuaState(nullptr))) {}

    ~OwnedLuaState() {
        if (state_.get()) state_.close();
    }

    LuaState operator*() const { return state_; }
    const LuaState* operator->() const { return &state_; }

private:
    LuaState state_ = newstate();
};

}  // namespace ostrel
