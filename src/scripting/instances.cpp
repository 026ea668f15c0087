/*
 * Loads scripts into Lua states and lends a state to one action at a time. get_lua_instance
 * chooses between a state that the session keeps and one that is made for a single run; both come
 * from timedSetup, which creates the state, registers the level's functions, compiles the file and
 * runs its top level. What the file returns is stored in a global for run_lua_code to call. Errors
 * in the script while loading come back as a ScriptFailure inside the Either.
 */
#include "scripting/instances.h"

#include "base/files.h"
#include "core/logging.h"
#include "scripting/function_table.h"

namespace ostrel {

// The lock of this cell is held for a whole run, so that runs sharing a state follow one another.
// The lock of the session's map is held just for the lookup, so different scripts do not wait for
// each other's runs.
struct LuaInstance {
    Cell<std::optional<OwnedLuaState>> state;  // empty until the script has loaded
};

namespace {

using Action = std::function<ScriptResults(LuaState)>;
using Loaded = Either<ScriptFailure, OwnedLuaState>;

ScriptFailure loadingFailure(const Script& script, std::string_view error,
                             std::string traceback = "") {
    return {fmt::format("error running loading code ({}):\n{}", script.file, error),
            std::move(traceback)};
}

Loaded runTopLevel(const Script& script, const RefType& ref, OwnedLuaState lua) {
    const int status = log_time_interval(ref, "do lua loading code: " + script.file,
                                         [&] { return lua->pcall(0, multret, kErrorHandlerSlot); });
    if (status != 0) {
        const std::string error = reportError(*lua, "lua");
        return loadingFailure(script, error, reportTraceback(*lua, "traceback"));
    }
    // The handler fills slot 1, so a top that is still 1 means that the chunk left no value.
    if (lua->gettop() == kErrorHandlerSlot) {
        return loadingFailure(script, "the script returned nothing; it must return a function");
    }
    // This pops the last value returned. If the file returned two, the first stays in slot 2 until
    // pushCall cuts the stack back.
    lua->setglobal(kStoredFunction);
    return lua;
}

// The handler covers the whole body because steps outside a pcall, such as the setglobal in
// runTopLevel, can raise LuaPanic.
Loaded setup_lua(const Script& script, const RefType& ref) try {
    int status = 0;
    OwnedLuaState lua = log_time_interval(ref, "setup lua: " + script.file, [&] {
        const std::string source = readFile(script.file);
        OwnedLuaState fresh = newScriptState();
        register_level_functions(script.level, *fresh, ref);
        status = loadScript(*fresh, source);
        return fresh;
    });
    if (status != 0) {
        return ScriptFailure{fmt::format("error {} loading code ({}):\n{}", status, script.file,
                                         reportError(*lua, "luaload"))};
    }
    return runTopLevel(script, ref, std::move(lua));
} catch (const LuaPanic& panic) {
    return loadingFailure(script, panic.what());
}

Loaded timedSetup(const Script& script, const RefType& ref) {
    return log_time_interval(ref, "setup lua instance: " + script.file + '|' + script.level,
                             [&] { return setup_lua(script, ref); });
}

ScriptResults runOnce(const Script& script, const RefType& ref, const Action& action) {
    Loaded lua = timedSetup(script, ref);
    if (!lua) return lua.failure();
    // Closed in its own interval however the run ends; the timing log shows each state's end.
    const auto close = [&] {
        log_time_interval(ref, "close lua", [&] { const OwnedLuaState closing = std::move(*lua); });
    };
    try {
        // The results hold their own copies of the bytes, so they outlive the state that is closed
        // next.
        ScriptResults results = action(**lua);
        close();
        return results;
    } catch (...) {
        close();
        throw;
    }
}

std::shared_ptr<LuaInstance> keptInstance(const Script& script, const RefType& ref) {
    const auto instances = sessionData(ref).luaInstances.lock();
    // A new pair of file and level gets an empty entry here. The same file at two levels has two
    // instances, since the registered functions differ.
    auto& instance = (*instances)[{script.file, script.level}];
    if (!instance) instance = std::make_shared<LuaInstance>();
    return instance;
}

ScriptResults runInKeptState(const Script& script, const RefType& ref, const Action& action) {
    const std::shared_ptr<LuaInstance> instance = keptInstance(script, ref);
    // Declared after the shared pointer, so the lock is released before this run gives up its
    // share. The session may have dropped the instance meanwhile, and the cell must not go while
    // it is locked.
    const auto locked = instance->state.lock();
    std::optional<OwnedLuaState>& state = *locked;
    if (!state) {
        Loaded lua = timedSetup(script, ref);
        // The cell stays empty after a failed load, so the next run tries to load the file again.
        if (!lua) return lua.failure();
        state.emplace(std::move(*lua));
    }
    try {
        return action(**state);
    } catch (const LuaPanic&) {
        // After a panic the state is good only for closing; emptying the cell makes the next run
        // load a new one. Other exceptions leave the state in place.
        state.reset();
        throw;
    }
}

}  // namespace

ScriptResults get_lua_instance(const Script& script, const RefType& ref, const Action& action) {
    const bool kept = script.level != "whenever" && canReadState(ref);
    return kept ? runInKeptState(script, ref, action) : runOnce(script, ref, action);
}

}  // namespace ostrel
