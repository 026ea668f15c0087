#include "lua/native.h"

#include <fmt/core.h>
#include <lua.h>

#include "base/errors.h"
#include "lua/function_handles.h"

namespace ostrel {
namespace {

// The address under which the first argument would have its handle, or null.
const void* selfOf(LuaState state) {
    return state.luaTypeOf(1) == LUATYPE::TUSERDATA ? state.touserdata(1) : nullptr;
}

}  // namespace

void pushnativefunction(LuaState state, NativeFunction function) {
    const void* self = state.newuserdata(sizeof(void*));
    if (state.newmetatable("NativeImportedFunction")) {
        state.pushcfunction(native_method_gc);
        state.setfield(-2, "__gc");
        state.pushcfunction(native_call_handler);
        state.setfield(-2, "__call");
    }
    // With the debug library a script can put anything into the registry.
    if (!state.istable(-1)) throw InternalError("The metatable of native functions was replaced");
    state.setmetatable(-2);
    functionHandles(state)[self] = std::make_shared<const NativeFunction>(std::move(function));
}

int runCatching(const NativeFunction& function, LuaState state) {
    std::string text;
    try {
        return function(state);
    } catch (void*) {  // NOLINT(misc-throw-by-value-catch-by-reference): Lua throws a pointer
        throw;
    } catch (...) {
        text = describe(std::current_exception());
    }
    state.settop(0);
    state.pushstring(text);
    return -1;
}

int raiseIfNegative(LuaState state, int result) {
    return result < 0 ? lua_error(state.get()) : result;
}

int argerror(LuaState state, int index, const std::string& message) {
    state.pushstring(fmt::format("bad argument #{} to '?' ({})", index, message));
    return -1;
}

}  // namespace ostrel

using ostrel::LuaState;

int native_call_handler(lua_State* state) {
    return raiseIfNegative(LuaState(state), native_method_call(state));
}

int native_method_call(lua_State* state) {
    const LuaState lua(state);
    const ostrel::FunctionHandles& handles = functionHandles(lua);
    const auto handle = handles.find(ostrel::selfOf(lua));
    if (handle == handles.end()) {
        lua.pushstring("attempt to call a value that is not a live native function");
        return -1;
    }
    // A share of our own, because the function may be finalised while it runs.
    const auto function = handle->second;
    lua.remove(1);
    return runCatching(*function, lua);
}

int native_method_gc(lua_State* state) {
    const LuaState lua(state);
    functionHandles(lua).erase(ostrel::selfOf(lua));
    return 0;
}
