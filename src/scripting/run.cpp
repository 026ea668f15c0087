/*
 * Calls a loaded script's function and turns the outcome into ScriptResults. run_lua_code borrows
 * a state from get_lua_instance; pushCall then places the function and its table, pcall runs them,
 * and readResults copies out what was left above the handler's slot. Between runs the stack of a
 * kept state has to come back to that slot, or old values would be read as results of the next
 * run.
 */
#include "scripting/run.h"

#include "base/printed.h"
#include "core/logging.h"
#include "scripting/tables.h"

namespace ostrel {
namespace {

ScriptFailure runFailure(const Script& script, std::string_view error, std::string traceback = "") {
    return {fmt::format("error running code ({}):\n{}", script.file, error), std::move(traceback)};
}

void trace(const Script& script, const RefType& ref, const Pairs& fields) {
    // The parameters and the text are logged by their length, not their content.
    const auto text = lookup(fields, "text");
    log_lua_line(ref, fmt::format("run_lua_code:{} [{}, param length {}, {}]", script.file,
                                  printed(lookup(fields, "path")),
                                  lookup(fields, "raw_input_params").value_or("").size(),
                                  text ? fmt::format("text length {}", text->size()) : "no text"));
}

void pushCall(LuaState lua, const Pairs& fields, std::string_view pageText) {
    // A script's file may have returned more than its function.
    if (lua.gettop() > kErrorHandlerSlot) {
        printLine("Warning: Lua top is {}", lua.gettop());
        lua.settop(kErrorHandlerSlot);
    }
    // pcall expects the function below its argument, so it is pushed before the table.
    lua.getglobal(kStoredFunction);
    push_string_pairs(lua, fields);
    lua.pushbytes(pageText);
    // Set after the fields, so the page text replaces a field that is also named "text". The table
    // stays on top as the single argument.
    lua.setfield(-2, "text");
}

ScriptResults readResults(const Script& script, LuaState lua, int status) {
    if (status != 0) {
        const std::string error = reportError(lua, "lua-call");
        return runFailure(script, error, reportTraceback(lua, "call-traceback"));
    }
    std::vector<std::optional<std::string>> results;
    // Results begin just above the handler. A script that returns "a", nil, 7 fills slots 2 to 4
    // and gives "a", an absent value and "7".
    for (int slot = kErrorHandlerSlot + 1; slot <= lua.gettop(); ++slot) {
        results.push_back(peek<std::string>(lua, slot));
    }
    return results;
}

}  // namespace

ScriptResults run_lua_code(const Script& script, const RefType& ref, const Pairs& fields,
                           std::string_view pageText) try {
    return get_lua_instance(script, ref, [&](LuaState lua) {
        trace(script, ref, fields);
        log_time_interval(ref, "prepare for lua code", [&] { pushCall(lua, fields, pageText); });
        const int status = log_time_interval(ref, "run lua code: " + script.file, [&] {
            return lua.pcall(1, multret, kErrorHandlerSlot);
        });
        return log_time_interval(ref, "retrieving results", [&] {
            ScriptResults results = readResults(script, lua, status);
            // Comes after the values have been copied, and also drops the error value of a failed
            // call.
            lua.settop(kErrorHandlerSlot);
            return results;
        });
    });
} catch (const LuaPanic& panic) {
    // By now get_lua_instance has closed or dropped the state that raised the panic.
    return runFailure(script, panic.what());
}

}  // namespace ostrel
