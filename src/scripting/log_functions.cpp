#include "base/errors.h"
#include "core/logging.h"
#include "scripting/functions.h"
#include "scripting/script_state.h"

namespace ostrel::script {

int ostrel_log_time_interval(const RefType& ref, LuaState lua) {
    if (lua.gettop() < 2) lua.settop(2);  // so that a missing function fails as a call of nil
    const std::string label = "lua:" + textOrType(lua, 1);
    lua.remove(1);
    if (log_time_interval(ref, label, [&] { return lua.call(0, multret); }) != 0) {
        throw UserError(textOrType(lua, -1));
    }
    return lua.gettop();
}

void ostrel_debug_print(const RefType& ref, const std::string& text) {
    log_lua_line(ref, "ostrel_debug_print: " + text);
}

}  // namespace ostrel::script
