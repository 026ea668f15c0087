/*
 * Converts between JSON and Lua values by recursion, with the Lua stack as working space.
 * push_jsvalue visits a value with Pusher, which calls it again for elements and members. In the
 * other direction popValue, readValue and readTable call each other in a circle, and a depth
 * counter ends the descent. popValue takes exactly one value off the stack, which the table
 * readers rely on to find their table and key again.
 */
#include "scripting/lua_json.h"

#include <cmath>

#include "base/errors.h"
#include "base/printed.h"
#include "base/utf8.h"
#include "scripting/tables.h"

namespace ostrel {
namespace {

// For a table, a key, a value and a copy of the key.
void reserveOneLevel(LuaState lua) {
    // Lua promises a native function 20 free slots and does not check for more, so each level of
    // nesting asks anew.
    if (!lua.checkstack(4)) throw UserError("the Lua stack is full");
}

struct Pusher {
    LuaState lua;

    void operator()(std::nullptr_t) const { lua.pushnil(); }
    void operator()(bool truth) const { lua.pushboolean(truth); }
    void operator()(const JsonNumber& number) const { lua.pushnumber(number.toDouble()); }
    void operator()(const std::string& text) const { lua.pushstring(text); }
    void operator()(const JsonArray& array) const { pushArray(lua, array, push_jsvalue); }

    void operator()(const JsonObject& object) const {
        lua.newtable();
        // Members are set in order, so of two with the same name the later one stands.
        for (const auto& [name, member] : object) {
            lua.pushstring(name);
            push_jsvalue(lua, member);
            lua.settable(-3);
        }
    }
};

Json popValue(LuaState lua, size_t depth);

// These two leave the table on top of the stack.

JsonArray lua_to_jsarray(LuaState lua, size_t depth) {
    JsonArray array;
    for (LuaInteger position = 1;; ++position) {
        lua.pushinteger(position);
        lua.gettable(-2);
        // The first nil ends the array: {10, 20, nil, 40} gives [10, 20].
        if (lua.isnil(-1)) break;
        array.push_back(popValue(lua, depth));
    }
    // Drops the nil that ended the loop, so that the table is on top again.
    lua.pop(1);
    return array;
}

JsonObject lua_to_jsobject(LuaState lua, size_t depth) {
    JsonObject object;
    for (lua.pushnil(); lua.next(-2);) {
        // Numbers pass this test too, so {[2] = "b"} becomes {"2": "b"}.
        if (!lua.isstring(-2)) {
            throw UserError("Unhandled key type for lua_to_jsvalue: " + printed(lua.luaTypeOf(-2)));
        }
        // Of a copy: the walk goes on from the key, which must not turn into a string.
        lua.pushvalue(-2);
        std::string name = wellFormedUtf8(lua.tobytes(-1));
        lua.pop(1);
        // Popping the value leaves the key on top, where the next step of the walk expects it.
        object.emplace_back(std::move(name), popValue(lua, depth));
    }
    return object;
}

Json readTable(LuaState lua, size_t depth) {
    // The outermost table has depth 1. A table that contains itself would recurse without end, and
    // is stopped here like any other deep nesting.
    if (depth > Json::kMaxDepth) {
        throw UserError("Table for lua_to_jsvalue contains itself or is nested too deeply");
    }
    reserveOneLevel(lua);
    JsonArray array = lua_to_jsarray(lua, depth);
    // Keys are looked at only when there is no element 1, so {1, 2, x = 3} gives [1, 2] without x.
    // With neither elements nor keys, the result is an empty array.
    JsonObject object = array.empty() ? lua_to_jsobject(lua, depth) : JsonObject();
    return object.empty() ? Json{std::move(array)} : Json{std::move(object)};
}

Json readValue(LuaState lua, size_t depth) {
    // On an empty stack the index -1 refers to nothing, so this case is given its type by hand and
    // ends in the default's error.
    const LUATYPE type = lua.gettop() == 0 ? LUATYPE::TNONE : lua.luaTypeOf(-1);
    switch (type) {
        case LUATYPE::TNIL:
            return {};
        case LUATYPE::TBOOLEAN:
            return {lua.toboolean(-1)};
        case LUATYPE::TNUMBER:
            if (!std::isfinite(lua.tonumber(-1))) {
                throw UserError("Unhandled number for lua_to_jsvalue: " +
                                printed(lua.tonumber(-1)));
            }
            return {JsonNumber::fromDouble(lua.tonumber(-1))};
        case LUATYPE::TSTRING:
            return {wellFormedUtf8(lua.tobytes(-1))};
        case LUATYPE::TTABLE:
            return readTable(lua, depth + 1);
        default:
            throw UserError("Unhandled type for lua_to_jsvalue: " + printed(type));
    }
}

Json popValue(LuaState lua, size_t depth) {
    Json json = readValue(lua, depth);
    lua.pop(1);
    return json;
}

}  // namespace

void push_jsvalue(LuaState lua, const Json& json) {
    reserveOneLevel(lua);
    std::visit(Pusher{lua}, json.value);
}

Json lua_to_jsvalue(LuaState lua) {
    return popValue(lua, 0);
}

}  // namespace ostrel
