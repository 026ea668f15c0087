/*
 * Moves lists, pairs and parameter tables between C++ and Lua. The push functions leave one new
 * table on top of the stack; read_params_table goes the other way and hands each entry of a list
 * to readParam, leaving the stack as it was when it succeeds.
 */
#include "scripting/tables.h"

#include "base/errors.h"
#include "base/printed.h"

namespace ostrel {
namespace {

// The entry is on top of the stack.
std::pair<std::string, std::string> readParam(LuaState lua) {
    Pairs fields;
    for (lua.pushnil(); lua.next(-2); lua.pop(1)) {
        const std::pair types(lua.luaTypeOf(-2), lua.luaTypeOf(-1));
        // Checked before tostring, which would turn a number key into a string in place and
        // confuse the walk.
        if (types != std::pair(LUATYPE::TSTRING, LUATYPE::TSTRING)) {
            throw UserError("Table keys/values are not strings: " + printed(types));
        }
        fields.emplace_back(lua.tostring(-2), lua.tobytes(-1));
    }
    auto key = lookup(fields, "key");
    auto value = lookup(fields, "value");
    // Further fields are ignored: {key = "a", value = "1", note = "x"} gives the pair "a", "1".
    if (!key || !value) throw UserError("key or value missing from param table");
    return {std::move(*key), std::move(*value)};
}

}  // namespace

LuaInteger toLuaInteger(const Integer& number) {
    const unsigned long lowBits = number.get_ui();  // of the absolute value
    // Negating in unsigned arithmetic wraps instead of overflowing. With 64 bits, -5 has the low
    // bits 5, becomes 2^64 - 5 and is cast to -5; larger numbers lose their high bits, so 2^64 + 3
    // gives 3.
    return static_cast<LuaInteger>(number < 0 ? 0 - lowBits : lowBits);
}

void push_string_list(LuaState lua, const std::vector<std::string>& texts) {
    pushArray(lua, texts, [](LuaState state, const std::string& text) { state.pushstring(text); });
}

void push_number_pairs(LuaState lua, const std::vector<std::pair<Integer, Integer>>& pairs) {
    lua.newtable();
    for (const auto& [key, value] : pairs) {
        lua.pushinteger(toLuaInteger(key));
        lua.pushinteger(toLuaInteger(value));
        lua.settable(-3);
    }
}

void push_string_pairs(LuaState lua, const Pairs& pairs) {
    lua.newtable();
    for (const auto& [name, value] : pairs) {
        lua.pushstring(name);
        lua.pushstring(value);
        lua.settable(-3);
    }
}

int returnRecord(LuaState lua, const Pairs* record) {
    if (!record) return 0;
    push_string_pairs(lua, *record);
    return 1;
}

Pairs read_params_table(LuaState lua, int index) {
    Pairs params;
    for (LuaInteger position = 1;; ++position) {
        lua.pushinteger(position);
        // The index must be counted from the bottom, since the position just pushed would shift
        // one that is counted from the top.
        lua.gettable(index);
        if (lua.isnil(-1)) break;
        if (!lua.istable(-1)) throw UserError("Wrong types for params table");
        // Pairs keep the order of the list, and a key that occurs twice is kept twice.
        params.push_back(readParam(lua));
        lua.pop(1);
    }
    lua.pop(1);
    return params;
}

}  // namespace ostrel
