/*
 * Prepares Lua states for scripts and reads errors out of them. newScriptState leaves the error
 * handler in the first stack slot, where callers of pcall name it and must not remove it. On an
 * error the handler stores a traceback in a global and passes the error on, so that reportError
 * and then reportTraceback can fetch both.
 */
#include "scripting/script_state.h"

#include "base/console.h"

namespace ostrel {
namespace {

// Keeps its own reference to debug.traceback, so a script that changes the debug table does not
// affect it. Level 2 leaves the handler itself out of the trace.
const std::string kErrorHandler =
    R"(local dtb = debug.traceback; return function(e) ostrel_debug_traceback = dtb("", 2) return e end)";

// Lua ends the process when a panic function returns, so this one leaves by an exception.
int throwPanic(lua_State* state) {
    // Not textOrType: converting a number allocates, which could run another failing finaliser.
    const LuaState lua(state);
    throw LuaPanic(lua.luaTypeOf(-1) == LUATYPE::TSTRING ? lua.tobytes(-1)
                                                         : "(an error without text)");
}

}  // namespace

OwnedLuaState newScriptState() {
    OwnedLuaState lua;
    lua->atpanic(throwPanic);
    lua->openlibs();
    lua->loadstring(kErrorHandler);
    // The chunk is called for its single result, the handler, which lands in slot 1 because the
    // stack is still empty.
    lua->call(0, 1);
    return lua;
}

int loadScript(LuaState lua, const std::string& source) {
    return lua.load(source, source);
}

std::string textOrType(LuaState lua, int index) {
    if (lua.isstring(index)) return lua.tostring(index);
    return "(" + lua.typename_(lua.luaTypeOf(index)) + " in place of a text)";
}

std::string reportError(LuaState lua, std::string_view name) {
    // The error value stays on the stack, so the top that is printed includes it.
    std::string message = textOrType(lua, -1);
    printLine("{0} error!\n{0} error, top = {1}\n{0} error: {2}", name, lua.gettop(), message);
    return message;
}

std::string reportTraceback(LuaState lua, std::string_view label) {
    lua.pushstring("ostrel_debug_traceback");
    // A raw read runs no metamethod of the globals, which could raise an error outside a protected
    // call.
    lua.rawget(globalsindex);
    std::string traceback = lua.tostring(-1);
    lua.pop(1);
    printLine("{}: {}", label, traceback);
    return traceback;
}

void push_guarded_function(LuaState lua, NativeFunction handler, std::string name) {
    pushnativefunction(lua,
                       [handler = std::move(handler), name = std::move(name)](LuaState caller) {
                           try {
                               return handler(caller);
                           } catch (const std::exception& failure) {
                               printLine("lua error in {}: {}", name, failure.what());
                               throw;
                           }
                       });
}

void register_guarded(LuaState lua, const std::string& name, NativeFunction handler) {
    push_guarded_function(lua, std::move(handler), name);
    lua.setglobal(name);
}

}  // namespace ostrel
