/*
 * Converts JSON to Lua values and back for scripts, and turns the printed form of a list of pairs
 * into Lua source that rebuilds it. The first two work on the Lua stack and return one result; the
 * third takes and returns plain text, with keys and values quoted by luaLiteral.
 */
#include "base/console.h"
#include "base/errors.h"
#include "base/printed_reader.h"
#include "scripting/functions.h"
#include "scripting/lua_json.h"

namespace ostrel::script {
namespace {

// The printed form of the text, but for the escapes that Lua would read as something else.
std::string luaLiteral(std::string_view text) {
    std::string literal = "\"";
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            literal += {'\\', c};
        } else if (c >= ' ' && c <= '~') {
            literal += c;
        } else if (c >= '\a' && c <= '\r') {
            (literal += '\\') += kControlEscapes[code];
        } else {
            // Three digits, because Lua reads up to three after the backslash: byte 1 before the
            // character '2' gives \0012, where \12 would be the single byte 12.
            literal += fmt::format("\\{:03}", code);
        }
    }
    return literal + '"';
}

}  // namespace

int json_to_table(const RefType&, LuaState lua) {
    if (!lua.isstring(1)) throw UserError("json_to_table needs a text");
    const auto json = parseJson(lua.tobytes(1));
    if (!json) throw UserError("json_to_table got a text that is not JSON");
    push_jsvalue(lua, *json);
    return 1;
}

int table_to_json(const RefType&, LuaState lua) {
    lua.pushstring(writeJson(lua_to_jsvalue(lua)));
    return 1;
}

// The list a=1 gives return { [1] = { key = "a", value = "1" } }. An empty list still gives a
// chunk that returns a table; a text that cannot be read gives the empty string.
std::string parse_table_string(const std::string& text) {
    const auto pairs = tryRead<Pairs>(text);
    if (!pairs) {
        printLine("parse_table_string error: {}", printed(text));
        return "";
    }
    std::string entries;
    int position = 0;
    for (const auto& [key, value] : *pairs) {
        if (!entries.empty()) entries += ", ";
        entries += fmt::format("[{}] = {{ key = {}, value = {} }}", ++position, luaLiteral(key),
                               luaLiteral(value));
    }
    return "return { " + entries + " }";
}

}  // namespace ostrel::script
