// JSON text to a Json, to Lua and back. The text form must survive writing and reading whole; the
// Lua form, which loses order, repeats, nulls and what is not UTF-8, must be written as UTF-8 and
// be stable after one passage.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/errors.h"
#include "base/utf8.h"
#include "scripting/lua_json.h"

namespace ostrel {
namespace {

[[noreturn]] void fail(std::string_view what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "%.*s\n%s\n%s\n", int(what.size()), what.data(), first.c_str(),
                 second.c_str());
    std::abort();
}

// A Lua table has no order and one value for a key, so objects are compared with their members
// sorted, and only the last of a repeated name. Keys that differ in Lua repeat a name in JSON
// when they differ only in bytes that are not UTF-8.
Json sorted(Json json) {
    if (auto* array = std::get_if<JsonArray>(&json.value)) {
        for (Json& element : *array) element = sorted(std::move(element));
    } else if (auto* object = std::get_if<JsonObject>(&json.value)) {
        const auto byName = [](const auto& a, const auto& b) { return a.first < b.first; };
        const auto sameName = [](const auto& a, const auto& b) { return a.first == b.first; };
        std::reverse(object->begin(), object->end());
        std::stable_sort(object->begin(), object->end(), byName);
        object->erase(std::unique(object->begin(), object->end(), sameName), object->end());
        for (auto& member : *object) member.second = sorted(std::move(member.second));
    }
    return json;
}

// Every number rounds, or is refused as out of range; one that Lua gave back rounds exactly.
void expectRounding(const Json& json, bool fromLua) {
    if (const auto* number = json.as<JsonNumber>()) {
        try {
            const Integer whole = number->rounded();
            const double value = number->toDouble();
            if (fromLua && value == std::trunc(value) && whole != Integer(value)) {
                fail("A whole number from Lua rounds to another", number->text, whole.get_str());
            }
        } catch (const InternalError&) {
            if (fromLua) fail("A number from Lua does not round", number->text, "");
        }
    } else if (const auto* array = json.as<JsonArray>()) {
        for (const Json& element : *array) expectRounding(element, fromLua);
    } else if (const auto* object = json.as<JsonObject>()) {
        for (const auto& member : *object) expectRounding(member.second, fromLua);
    }
}

// Through Lua once; nothing if Lua's number is one that JSON cannot hold.
std::optional<Json> throughLua(LuaState lua, const Json& json) {
    push_jsvalue(lua, json);
    try {
        Json back = lua_to_jsvalue(lua);
        if (lua.gettop() != 0) fail("The stack is not as it was", writeJson(json), "");
        return back;
    } catch (const UserError& error) {
        if (std::string_view(error.what()).find("Unhandled number") != std::string_view::npos) {
            return std::nullopt;
        }
        fail(error.what(), writeJson(json), "");
    }
}

}  // namespace
}  // namespace ostrel

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ostrel;
    const auto json = parseJson({reinterpret_cast<const char*>(data), size});
    if (!json) return 0;

    const std::string text = writeJson(*json);
    const auto reread = parseJson(text);
    if (!reread) fail("Written JSON does not parse", text, "");
    if (writeJson(*reread) != text) {
        fail("Written JSON parses as another", text, writeJson(*reread));
    }

    expectRounding(*json, false);

    const OwnedLuaState lua;
    const auto once = throughLua(*lua, *json);
    if (!once) return 0;
    const std::string fromLua = writeJson(*once);
    if (wellFormedUtf8(fromLua) != fromLua) fail("JSON made from Lua is not UTF-8", fromLua, "");
    const auto twice = throughLua(*lua, *once);
    if (!twice) fail("A value from Lua does not go back", writeJson(*once), "");
    expectRounding(*once, true);
    const std::string first = writeJson(sorted(*once));
    const std::string second = writeJson(sorted(*twice));
    if (first != second) fail("A second passage through Lua changes the value", first, second);
    return 0;
}
