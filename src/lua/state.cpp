/*
 * Wraps Lua's C API in methods that mostly pass straight through, with Lua's own rules for stack
 * and indices. What is added is ownership and text: newstate attaches a table of native functions
 * to the state, functionHandles finds it from any thread of that state, and close frees it.
 * Strings come back as copies, so they stay valid after the Lua value is gone.
 */
#include "lua/state.h"

#include <lua.hpp>

#include <memory>
#include <type_traits>

#include "base/files.h"
#include "lua/function_handles.h"

namespace ostrel {
namespace {

// These types and indices go to Lua unchanged, so a Lua built with other ones has to fail here, at
// compile time.
static_assert(std::is_same_v<LuaInteger, lua_Integer> && std::is_same_v<LuaNumber, lua_Number>);
static_assert(multret == LUA_MULTRET && registryindex == LUA_REGISTRYINDEX &&
              environindex == LUA_ENVIRONINDEX && globalsindex == LUA_GLOBALSINDEX);

// Lua answers null for a value that is no string or an upvalue that does not exist, and a
// std::string must not be built from null.
std::string textOf(const char* text) {
    return text ? text : "";
}

}  // namespace

// The handles hang on the allocator's data pointer, which the default allocator does not use and
// which, unlike the registry, no script can reach.
LuaState newstate() {
    // Made before the state, so that it is freed by its owner if Lua gets no memory.
    auto handles = std::make_unique<FunctionHandles>();
    lua_State* state = luaL_newstate();
    if (!state) throw std::bad_alloc();
    // The allocator function stays the same and just its data pointer changes. From here the state
    // holds the table, until close takes it back.
    lua_setallocf(state, lua_getallocf(state, nullptr), handles.release());
    return LuaState(state);
}

// Coroutines share their state's allocator, so this finds the same table from each of them. The
// state must come from newstate.
FunctionHandles& functionHandles(LuaState state) {
    void* handles = nullptr;
    lua_getallocf(state.get(), &handles);
    return *static_cast<FunctionHandles*>(handles);
}

void LuaState::close() const {
    // Taken before lua_close, after which the state can no longer be asked. It is freed after it,
    // because closing runs "__gc" handlers that still erase from the table.
    const std::unique_ptr<FunctionHandles> handles(&functionHandles(*this));
    lua_close(state_);
}

void LuaState::openlibs() const {
    luaL_openlibs(state_);
}
// The new thread is also pushed, and may be collected once nothing in Lua refers to it.
LuaState LuaState::newthread() const {
    return LuaState(lua_newthread(state_));
}
LuaCFunction LuaState::atpanic(LuaCFunction panic) const {
    return lua_atpanic(state_, panic);
}
int LuaState::status() const {
    return lua_status(state_);
}
// Both must be threads of the same state. The values are popped here and keep their order there.
void LuaState::xmove(LuaState target, int count) const {
    lua_xmove(state_, target.state_, count);
}

int LuaState::gettop() const {
    return lua_gettop(state_);
}
// Cuts the stack or fills it with nils. Negative indices count from the top, so -2 pops one value.
void LuaState::settop(int index) const {
    lua_settop(state_, index);
}
void LuaState::pushvalue(int index) const {
    lua_pushvalue(state_, index);
}
void LuaState::remove(int index) const {
    lua_remove(state_, index);
}
void LuaState::insert(int index) const {
    lua_insert(state_, index);
}
void LuaState::replace(int index) const {
    lua_replace(state_, index);
}
bool LuaState::checkstack(int extra) const {
    return lua_checkstack(state_, extra);
}
void LuaState::concat(int count) const {
    lua_concat(state_, count);
}

void LuaState::pushnil() const {
    lua_pushnil(state_);
}
void LuaState::pushnumber(LuaNumber number) const {
    lua_pushnumber(state_, number);
}
void LuaState::pushinteger(LuaInteger number) const {
    lua_pushinteger(state_, number);
}
void LuaState::pushboolean(bool truth) const {
    lua_pushboolean(state_, truth);
}
void LuaState::pushlightuserdata(void* pointer) const {
    lua_pushlightuserdata(state_, pointer);
}
bool LuaState::pushthread() const {
    return lua_pushthread(state_);
}

void LuaState::pushbytes(std::string_view bytes) const {
    // An empty view may have a null pointer, so Lua gets a real one. The explicit size lets zero
    // bytes through.
    lua_pushlstring(state_, bytes.empty() ? "" : bytes.data(), bytes.size());
}

void LuaState::pushcclosure(LuaCFunction function, int upvalues) const {
    lua_pushcclosure(state_, function, upvalues);
}

// Ends at the first zero byte: of "a\0b" it returns "a", where tobytes returns all three bytes.
// Both turn a number on the stack into a string in place, which confuses next if done to a key.
std::string LuaState::tostring(int index) const {
    return textOf(lua_tostring(state_, index));
}
// 0 stands for a value that is no number too, so isnumber has to tell them apart.
LuaNumber LuaState::tonumber(int index) const {
    return lua_tonumber(state_, index);
}
LuaInteger LuaState::tointeger(int index) const {
    return lua_tointeger(state_, index);
}
// Everything but nil and false is true, even 0 and the empty string.
bool LuaState::toboolean(int index) const {
    return lua_toboolean(state_, index);
}
LuaCFunction LuaState::tocfunction(int index) const {
    return lua_tocfunction(state_, index);
}
void* LuaState::touserdata(int index) const {
    return lua_touserdata(state_, index);
}
const void* LuaState::topointer(int index) const {
    return lua_topointer(state_, index);
}
LuaState LuaState::tothread(int index) const {
    return LuaState(lua_tothread(state_, index));
}
int LuaState::objlen(int index) const {
    return static_cast<int>(lua_objlen(state_, index));
}

std::string LuaState::tobytes(int index) const {
    size_t size = 0;
    const char* bytes = lua_tolstring(state_, index, &size);
    return bytes ? std::string(bytes, size) : std::string();
}

LUATYPE LuaState::luaTypeOf(int index) const {
    return toLuaType(lua_type(state_, index));
}
// Also true for a string such as "10", just as isstring is true for numbers. luaTypeOf gives the
// actual type.
bool LuaState::isnumber(int index) const {
    return lua_isnumber(state_, index);
}
bool LuaState::isstring(int index) const {
    return lua_isstring(state_, index);
}
bool LuaState::iscfunction(int index) const {
    return lua_iscfunction(state_, index);
}
bool LuaState::isuserdata(int index) const {
    return lua_isuserdata(state_, index);
}
// May run a script's "__eq", which rawequal does not.
bool LuaState::equal(int first, int second) const {
    return lua_equal(state_, first, second);
}
bool LuaState::rawequal(int first, int second) const {
    return lua_rawequal(state_, first, second);
}
bool LuaState::lessthan(int first, int second) const {
    return lua_lessthan(state_, first, second);
}

std::string LuaState::typename_(LUATYPE type) const {
    return lua_typename(state_, static_cast<int>(type));
}

void LuaState::gettable(int index) const {
    lua_gettable(state_, index);
}
// Takes the value from the top and the key from below it, and pops both.
void LuaState::settable(int index) const {
    lua_settable(state_, index);
}
void LuaState::rawget(int index) const {
    lua_rawget(state_, index);
}
void LuaState::rawset(int index) const {
    lua_rawset(state_, index);
}
void LuaState::rawgeti(int index, int element) const {
    lua_rawgeti(state_, index, element);
}
void LuaState::rawseti(int index, int element) const {
    lua_rawseti(state_, index, element);
}
// Replaces the key on top with the next key and its value; nil starts the walk. At the end it pops
// the key, pushes nothing and returns false. Between rounds the caller pops the value and keeps
// the key.
bool LuaState::next(int index) const {
    return lua_next(state_, index);
}

void LuaState::createtable(int arraySlots, int recordSlots) const {
    lua_createtable(state_, arraySlots, recordSlots);
}

void LuaState::getfield(int index, const std::string& name) const {
    lua_getfield(state_, index, name.c_str());
}

void LuaState::setfield(int index, const std::string& name) const {
    lua_setfield(state_, index, name.c_str());
}

void LuaState::register_(const std::string& name, LuaCFunction function) const {
    pushcfunction(function);
    setglobal(name);
}

// Pushes nothing when it returns false, so pop just after true.
bool LuaState::getmetatable(int index) const {
    return lua_getmetatable(state_, index);
}
void LuaState::setmetatable(int index) const {
    lua_setmetatable(state_, index);
}
void LuaState::getfenv(int index) const {
    lua_getfenv(state_, index);
}
int LuaState::setfenv(int index) const {
    return lua_setfenv(state_, index);
}
// Lua owns the block, and its address holds as long as the userdata is not collected.
void* LuaState::newuserdata(int size) const {
    return lua_newuserdata(state_, size);
}

// Pushes in both cases: a new table with 1, or with 0 whatever the registry already holds under
// the name.
int LuaState::newmetatable(const std::string& name) const {
    return luaL_newmetatable(state_, name.c_str());
}

std::string LuaState::getupvalue(int function, int number) const {
    return textOf(lua_getupvalue(state_, function, number));
}

std::string LuaState::setupvalue(int function, int number) const {
    return textOf(lua_setupvalue(state_, function, number));
}

// Function and arguments are popped either way. After 0 the results are on the stack, otherwise a
// single error value. A handler of 0 means none.
int LuaState::pcall(int arguments, int results, int handler) const {
    return lua_pcall(state_, arguments, results, handler);
}

// The function finds `data` as a light userdata, its one argument, and its results are discarded.
int LuaState::cpcall(LuaCFunction function, void* data) const {
    return lua_cpcall(state_, function, data);
}

// The chunk ends at its first zero byte, so precompiled code has to go through load. Success
// pushes the function without running it.
int LuaState::loadstring(const std::string& chunk) const {
    return luaL_loadstring(state_, chunk.c_str());
}

int LuaState::load(std::string_view chunk, const std::string& name) const {
    return luaL_loadbuffer(state_, chunk.data(), chunk.size(), name.c_str());
}

int LuaState::loadfile(const std::string& path) const {
    return load(readFile(path), path);
}

std::string LuaState::dump() const {
    // Lua delivers the code in pieces, and 0 asks for the next. The lambda captures nothing, as a
    // C pointer requires, so the string comes in through the data pointer.
    const lua_Writer append = [](lua_State*, const void* piece, size_t size, void* chunk) {
        static_cast<std::string*>(chunk)->append(static_cast<const char*>(piece), size);
        return 0;
    };
    std::string chunk;
    // The function on top stays there. A C function cannot be dumped and gives an empty string.
    lua_dump(state_, append, &chunk);
    return chunk;
}

// 0 means that the coroutine finished and LUA_YIELD that it paused; other results are errors, with
// the error value on top.
int LuaState::resume(int arguments) const {
    return lua_resume(state_, arguments);
}
// Meant as the return expression of a C function, which does not go on after it.
int LuaState::yield(int results) const {
    return lua_yield(state_, results);
}

int LuaState::gc(GCCONTROL command, int data) const {
    return lua_gc(state_, static_cast<int>(command), data);
}

}  // namespace ostrel
