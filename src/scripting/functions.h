// The functions that scripts call; docs/scripting.md describes each, and function_table.cpp says
// which scripts get it. Those that take the LuaState read their own arguments, and return the
// number of results that they pushed.
//
// Each runs on the thread that runs the script, in the state that is lent to that run, and acts
// through the context that the state was set up with. A refusal is a UserError and every other
// failure passes through as it was thrown; the registration makes either a Lua error.
#pragma once

#include <string>

#include "core/context.h"
#include "lua/state.h"

namespace ostrel::script {

// page_functions.cpp
int make_href(const RefType& ref, LuaState lua);
int submit_page(const RefType& ref, LuaState lua);
int async_submit_page(const RefType& ref, LuaState lua);
int block_lua_scripting(const RefType& ref, LuaState lua);

// game_functions.cpp
int get_status_info(const RefType& ref, LuaState lua);
int get_inventory_counts(const RefType& ref, LuaState lua);
int get_api_itemid_info(const RefType& ref, LuaState lua);
std::string get_character_name(const RefType& ref);
std::string get_player_id(const RefType& ref, const std::string& name);

// state_functions.cpp
std::string can_read_state(const RefType& ref);
std::string get_state(const RefType& ref, const std::string& stateset, const std::string& name);
void set_state(const RefType& ref, const std::string& stateset, const std::string& name,
               const std::string& value);
std::string get_chat_state(const RefType& ref, const std::string& name);
void set_chat_state(const RefType& ref, const std::string& name, const std::string& value);

// data_functions.cpp
int get_item_data_by_id(const RefType& ref, LuaState lua);
int get_item_data_by_name(const RefType& ref, LuaState lua);
int get_semirare_encounters(const RefType& ref, LuaState lua);
int get_fallback_choicespoilers(const RefType& ref, LuaState lua);
int get_pulverize_groups(const RefType& ref, LuaState lua);
int get_faxbot_monsterlist(const RefType& ref, LuaState lua);
std::string get_recipes(const RefType& ref);

// text_functions.cpp
int json_to_table(const RefType& ref, LuaState lua);
int table_to_json(const RefType& ref, LuaState lua);
std::string parse_table_string(const std::string& text);

// log_functions.cpp
int ostrel_log_time_interval(const RefType& ref, LuaState lua);
void ostrel_debug_print(const RefType& ref, const std::string& text);

}  // namespace ostrel::script
