/*
 * Answers scripts' questions about the character and the game by turning what the game layer
 * returns into Lua values or plain strings.
 */
#include "game/api.h"
#include "game/info.h"
#include "scripting/functions.h"
#include "scripting/lua_json.h"
#include "scripting/script_state.h"
#include "scripting/tables.h"

namespace ostrel::script {

int get_status_info(const RefType& ref, LuaState lua) {
    push_jsvalue(lua, *getCharStatusObj(ref));
    return 1;
}

int get_inventory_counts(const RefType& ref, LuaState lua) {
    push_number_pairs(lua, getInventoryCounts(ref));
    return 1;
}

int get_api_itemid_info(const RefType& ref, LuaState lua) {
    const auto itemId = peek<int>(lua, 1);
    // When no int can be read from the first argument, the script gets no result rather than an
    // error.
    if (!itemId) return 0;
    // getItemInfo is called at once, but its result is asked for when the script calls the
    // function it gets back.
    const auto callback = [item = getItemInfo(*itemId, ref)](LuaState caller) {
        push_jsvalue(caller, item());
        return 1;
    };
    push_guarded_function(lua, callback, "get_api_itemid_info_callback");
    return 1;
}

std::string get_character_name(const RefType& ref) {
    return getApiInfo(ref).apiName();
}

std::string get_player_id(const RefType& ref, const std::string& name) {
    // A name that finds no player gives the text "-1".
    return lookupPlayerId(name, ref).value_or(-1).get_str();
}

}  // namespace ostrel::script
