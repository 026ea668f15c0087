/*
 * Gives the log parser's Lua script its view of one log database, along with item data and URL
 * paths. Each function reads its arguments from the Lua stack, pushes what it found and returns
 * the number of results, where 0 means that there is nothing to give. Bad arguments and columns
 * with unexpected content are thrown as UserError instead. The functions share the log by
 * reference, and set_log_info writes the identity that the caller reads after the run.
 */
#include "archive/parser_functions.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>

#include "base/errors.h"
#include "base/md5.h"
#include "scripting/data_files.h"
#include "scripting/lua_json.h"
#include "scripting/script_state.h"
#include "scripting/tables.h"

namespace ostrel {
namespace {

// The column names that a script may ask for. selectText checks against this list because the name
// becomes part of the SQL text.
constexpr std::array<std::string_view, 11> kColumns = {
    "idx",       "time",         "statusbefore", "statusafter",  "statebefore", "stateafter",
    "sessionid", "requestedurl", "parameters",   "retrievedurl", "pagetext"};

template <StackValue T>
T argument(LuaState lua, int index, std::string_view name) {
    auto value = peek<T>(lua, index);
    if (!value) throw UserError(fmt::format("bad {}: {}", name, typeMismatch<T>(lua, index)));
    return std::move(*value);
}

std::optional<DbRow> selectRow(Database& log, std::string_view columns, LuaInteger idx) {
    // Both values are put into the statement as text: idx is an integer, and columns must be a
    // fixed list or a name already checked against kColumns.
    auto rows = log.run(fmt::format("SELECT {} FROM pageloads WHERE idx == {};", columns, idx));
    return rows.empty() ? std::nullopt : std::optional(std::move(rows[0]));
}

// The reference points into the caller's row, which lets selectText move the text out instead of
// copying it.
std::string& textOf(DbValue& value) {
    if (value.kind != DbValue::Kind::Text) throw UserError("the column does not hold a text");
    return value.content;
}

// For the arguments (idx, column).
std::optional<std::string> selectText(Database& log, LuaState lua) {
    const auto idx = argument<LuaInteger>(lua, 1, "line number");
    const auto column = argument<std::string>(lua, 2, "column name");
    if (std::ranges::count(kColumns, column) == 0) {
        throw UserError("no column is named " + printed(column));
    }
    auto row = selectRow(log, column, idx);
    // Nothing is returned only when the line does not exist. A column that holds no text, such as
    // a NULL, is an error.
    return row ? std::optional(std::move(textOf(row->front()))) : std::nullopt;
}

int get_log_lines(Database& log, LuaState lua) {
    pushArray(lua, log.run("SELECT idx FROM pageloads;"), [](LuaState state, const DbRow& row) {
        // The kind is checked first because std::stol needs the digits of a number.
        if (row[0].kind != DbValue::Kind::Integer) throw UserError("a line has no number");
        state.pushinteger(std::stol(row[0].content));
    });
    return 1;
}

int get_line_text(Database& log, LuaState lua) {
    const auto text = selectText(log, lua);
    if (!text) return 0;
    lua.pushstring(*text);
    return 1;
}

int get_line_json(Database& log, LuaState lua) {
    const auto text = selectText(log, lua);
    if (!text) return 0;
    // A missing line gives the script no result, but a text that is not JSON raises an error.
    const auto json = parseJson(*text);
    if (!json) throw UserError("the column does not hold JSON");
    push_jsvalue(lua, *json);
    return 1;
}

int get_line_allparams(Database& log, LuaState lua) {
    auto row = selectRow(log, "requestedurl, retrievedurl, parameters",
                         argument<LuaInteger>(lua, 1, "line number"));
    if (!row) return 0;
    // The columns are in the order of the SELECT. The pairs come from the requested URL, then the
    // retrieved URL, then the stored parameters. Both URLs must be texts, while parameters that do
    // not read as Pairs raise no error here.
    push_string_pairs(lua, concatenate({uriQueryParams(mkuri(textOf(row->at(0)))),
                                        uriQueryParams(mkuri(textOf(row->at(1)))),
                                        tryRead<Pairs>(row->at(2).content)}));
    return 1;
}

int get_item_data_by_id(std::optional<ItemMaps>& items, LuaState lua) {
    const auto id = peek<LuaInteger>(lua, 1);
    if (!id) return 0;
    // The items file is read at the first call with a usable id, and the maps are kept for later
    // calls. An argument of another type gives no result and does not load them.
    if (!items) items.emplace(read_data_file(kItemsFile));
    return returnRecord(lua, items->byId(*id));
}

int set_log_info(std::optional<UploadIdentity>& identity, LuaState lua) {
    // The arguments are read in this order, so the first bad one is reported, and an identity set
    // earlier then stays as it was. A later successful call replaces it. Only the digest of the
    // key is kept.
    identity = UploadIdentity{argument<LuaInteger>(lua, 1, "player id"),
                              argument<std::string>(lua, 2, "character name"),
                              argument<LuaInteger>(lua, 3, "ascension number"),
                              md5hex(argument<std::string>(lua, 4, "key"))};
    return 0;
}

int get_url_path(LuaState lua) {
    const auto uri = lua.isstring(1) ? parseUriReference(lua.tobytes(1)) : std::nullopt;
    if (!uri) return 0;
    lua.pushstring(uri->path);
    return 1;
}

}  // namespace

void registerParserFunctions(LuaState lua, Database& log, std::optional<UploadIdentity>& identity) {
    using std::bind_front;
    // std::ref is needed because bind_front stores copies of its arguments. Without it,
    // set_log_info would fill a copy of the identity that the caller never sees.
    register_guarded(lua, "get_log_lines", bind_front(get_log_lines, std::ref(log)));
    register_guarded(lua, "get_line_text", bind_front(get_line_text, std::ref(log)));
    register_guarded(lua, "get_line_json", bind_front(get_line_json, std::ref(log)));
    register_guarded(lua, "get_line_allparams", bind_front(get_line_allparams, std::ref(log)));
    register_guarded(lua, "get_item_data_by_id",
                     bind_front(get_item_data_by_id, std::optional<ItemMaps>()));
    register_guarded(lua, "set_log_info", bind_front(set_log_info, std::ref(identity)));
    register_guarded(lua, "get_url_path", get_url_path);
}

}  // namespace ostrel
