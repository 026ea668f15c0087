/*
 * Hands the cached game data to Lua scripts. The functions that return int leave their results on
 * the Lua stack and return how many there are; get_recipes returns its text instead. Item lookups
 * use the session's maps, while the other functions read their file again at each call.
 */
#include "base/errors.h"
#include "core/logging.h"
#include "lua/stack_value.h"
#include "scripting/data_files.h"
#include "scripting/functions.h"
#include "scripting/tables.h"

namespace ostrel::script {
namespace {

// Leaves one table on the stack. The items form a set, not a list: a group "a" with items 3 and 7
// becomes {label="a", items={[3]=true, [7]=true}}, so a script tests membership by indexing.
void pushGroup(LuaState lua, const PulverizeGroup& group) {
    push_string_pairs(lua, {{"label", group.first}});
    lua.newtable();
    for (const Integer& item : group.second) {
        lua.pushinteger(toLuaInteger(item));
        lua.pushboolean(true);
        lua.settable(-3);
    }
    lua.setfield(-2, "items");
}

}  // namespace

int get_item_data_by_id(const RefType& ref, LuaState lua) {
    const auto id = peek<LuaInteger>(lua, 1);
    // An argument that does not read as an integer gives no results, not an error.
    return id ? returnRecord(lua, get_item_maps(ref)->byId(*id)) : 0;
}

int get_item_data_by_name(const RefType& ref, LuaState lua) {
    const auto name = peek<std::string>(lua, 1);
    return name ? returnRecord(lua, get_item_maps(ref)->byName(*name)) : 0;
}

int get_semirare_encounters(const RefType&, LuaState lua) {
    push_string_list(lua, read_data_file(kSemiraresFile));
    return 1;
}

int get_fallback_choicespoilers(const RefType&, LuaState lua) {
    lua.newtable();
    for (const Pairs& record : read_data_file(kChoiceSpoilersFile)) {
        const auto choice = tryRead<Integer>(lookup(record, "choice number").value_or(""));
        const auto spoilers =
            tryRead<std::vector<std::string>>(lookup(record, "spoilers").value_or(""));
        // One bad record fails the whole call, so a script never gets a table with entries
        // silently left out.
        if (!choice || !spoilers) {
            throw InternalError("Invalid choice spoiler, id: " + printed(record));
        }
        // The key is the choice number, not the position in the file; if two records share a
        // number, the later one replaces the earlier.
        lua.pushinteger(toLuaInteger(*choice));
        push_string_list(lua, *spoilers);
        lua.settable(-3);
    }
    return 1;
}

int get_pulverize_groups(const RefType&, LuaState lua) {
    pushArray(lua, read_data_file(kPulverizeGroupsFile), pushGroup);
    return 1;
}

int get_faxbot_monsterlist(const RefType&, LuaState lua) {
    pushArray(lua, read_data_file(kFaxbotFile), push_string_pairs);
    return 1;
}

std::string get_recipes(const RefType& ref) {
    return time_action(ref, "get_recipes", [] { return readFile(kRecipesFile.path()); });
}

}  // namespace ostrel::script
