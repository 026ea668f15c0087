/*
 * Decides which native functions a script's state gets, by its run level. The level name becomes
 * one bit, and each table row whose mask has that bit registers its function through typed,
 * guarded or timed. These wrappers supply the session context, so scripts never pass it; the
 * closures share one copy of it.
 */
#include "scripting/function_table.h"

#include "base/errors.h"
#include "core/logging.h"
#include "game/info.h"
#include "gamedata/version.h"
#include "scripting/functions.h"
#include "scripting/script_state.h"
#include "state/store.h"

namespace ostrel {
namespace {

// Each level has a bit of its own, so that a row can name several with |. The groups add up:
// kFetching is 3, kPages is 15 and kAll is 31.
enum Level : unsigned {
    kAutomate = 1,
    kIntercept = 2,
    kPrinter = 4,
    kProcess = 8,
    kWhenever = 16,

    kFetching = kAutomate | kIntercept,
    kPages = kFetching | kPrinter | kProcess,
    kAll = kPages | kWhenever,
};

// An unknown name throws; falling back to no bit would give a script a state without any of these
// functions.
Level levelNamed(std::string_view name) {
    if (name == "automate") return kAutomate;
    if (name == "intercept") return kIntercept;
    if (name == "printer") return kPrinter;
    if (name == "process") return kProcess;
    if (name == "whenever") return kWhenever;
    throw InternalError("Invalid Lua run level: " + std::string(name));
}

using Context = std::shared_ptr<const RefType>;
using Registration = void(LuaState, const std::string& name, const Context&);

// Drops the leading RefType parameter, so only the script's own arguments remain in the signature.
// The closure holds a shared_ptr by value, which keeps the context alive for as long as the
// closure exists.
template <class Result, class... Args>
auto bindContext(Result (*function)(const RefType&, Args...), const Context& ref) {
    return [function, ref](Args... arguments) { return function(*ref, arguments...); };
}

// The binding checks the arguments and pushes the result; a failure is not printed.
template <auto Function>
void typed(LuaState lua, const std::string& name, const Context& ref) {
    // A function that already fits LuaImport is registered as it is. The choice must be made at
    // compile time, because bindContext does not compile for a function without a leading RefType.
    if constexpr (LuaImport<decltype(Function)>) {
        registernativefunction(lua, name, Function);
    } else {
        registernativefunction(lua, name, bindContext(Function, ref));
    }
}

// The function works on the stack itself; a failure is printed.
template <auto Function>
void guarded(LuaState lua, const std::string& name, const Context& ref) {
    register_guarded(lua, name, bindContext(Function, ref));
}

// Guarded, and lua-log.txt gets the time that each call takes.
template <auto Function>
void timed(LuaState lua, const std::string& name, const Context& ref) {
    // The name is captured by value: the caller's string is a temporary made from the table's
    // const char*, and is gone when registration returns. The inner lambda may use references,
    // since it runs before time_action returns its result.
    register_guarded(lua, name, [name, ref](LuaState caller) {
        return time_action(*ref, name, [&] { return Function(*ref, caller); });
    });
}

// Each instance of the wrapper templates has the same signature, which lets functions of quite
// different types share one table.
struct ScriptFunction {
    const char* name;
    unsigned levels;
    Registration* registration;
};

using namespace script;

// The string is the name that scripts use, and may differ from the C++ function. The mask limits
// access: set_state has 3 | 8 = 11, so automate, intercept and process get it, but printer (4)
// does not, though it can call get_state. A function under timed must take the context and a
// LuaState, as the wrapper calls it with just these.
constexpr ScriptFunction kFunctions[] = {
    {"make_href", kAll, guarded<make_href>},
    {"get_semirare_encounters", kAll, timed<get_semirare_encounters>},
    {"get_inventory_counts", kAll, timed<get_inventory_counts>},
    {"get_status_info", kAll, timed<get_status_info>},
    {"json_to_table", kAll, timed<json_to_table>},
    {"table_to_json", kAll, timed<table_to_json>},
    {"get_item_data_by_id", kAll, timed<get_item_data_by_id>},
    {"get_item_data_by_name", kAll, timed<get_item_data_by_name>},
    {"get_fallback_choicespoilers", kAll, timed<get_fallback_choicespoilers>},
    {"get_pulverize_groups", kAll, timed<get_pulverize_groups>},
    {"get_faxbot_monsterlist", kAll, timed<get_faxbot_monsterlist>},
    {"get_current_ostrel_version", kAll, typed<get_current_version>},
    {"get_latest_ostrel_version", kAll, typed<get_latest_version>},
    {"ostrel_log_time_interval", kAll, guarded<ostrel_log_time_interval>},
    {"can_read_state", kAll, typed<can_read_state>},
    {"block_lua_scripting", kAll, guarded<block_lua_scripting>},
    {"parse_table_string", kAll, typed<parse_table_string>},
    {"get_recipes", kAll, typed<get_recipes>},
    {"get_raw_charpane_text", kAll, typed<fetchCharpane>},
    {"set_state", kFetching | kProcess, typed<set_state>},
    {"get_state", kPages, typed<get_state>},
    {"reset_fight_state", kPrinter | kProcess, typed<uglyhack_resetFightState>},
    {"submit_page", kFetching, guarded<submit_page>},
    {"async_submit_page", kFetching, guarded<async_submit_page>},
    {"get_api_itemid_info", kPages, timed<get_api_itemid_info>},
    {"get_character_name", kWhenever, typed<get_character_name>},
    {"get_player_id", kWhenever, typed<get_player_id>},
    {"set_chat_state", kWhenever, typed<set_chat_state>},
    {"get_chat_state", kWhenever, typed<get_chat_state>},
    {"ostrel_debug_print", kAll, typed<ostrel_debug_print>},
};

}  // namespace

// The level is resolved first, so a wrong name throws before anything is registered.
void register_level_functions(std::string_view level, LuaState lua, const RefType& ref) {
    const Level wanted = levelNamed(level);
    // Copied once for all rows, so the caller's ref need not outlive the Lua state.
    const Context context = std::make_shared<const RefType>(ref);
    for (const ScriptFunction& function : kFunctions) {
        if (function.levels & wanted) function.registration(lua, function.name, context);
    }
}

}  // namespace ostrel
