/*
 * Converts between Lua's integer codes and the two enumerations, steps through their values and
 * prints them by name. Stepping goes through the checked conversions, so a step past either end
 * throws instead of yielding a value without a name.
 */
#include "lua/types.h"

#include <fmt/core.h>
#include <lua.h>

#include <array>
#include <stdexcept>

namespace ostrel {

// The enumerators run without gaps, so comparing the ends is enough to pin the offset and the
// length. If lua.h disagreed, the unchecked casts below would give wrong types; this stops the
// build instead.
static_assert(static_cast<int>(LUATYPE::TNONE) == LUA_TNONE);
static_assert(static_cast<int>(LUATYPE::TTHREAD) == LUA_TTHREAD);
static_assert(static_cast<int>(GCCONTROL::GCSETSTEPMUL) == LUA_GCSETSTEPMUL);

LUATYPE toLuaType(int code) {
    if (code < LUA_TNONE || code > LUA_TTHREAD) {
        throw std::out_of_range(fmt::format("no Lua type has the code {}", code));
    }
    return static_cast<LUATYPE>(code);
}

// TTHREAD is 8, so its successor asks toLuaType for 9, which throws.
LUATYPE succ(LUATYPE type) {
    return toLuaType(static_cast<int>(type) + 1);
}
LUATYPE pred(LUATYPE type) {
    return toLuaType(static_cast<int>(type) - 1);
}

GCCONTROL toGcControl(int code) {
    if (code < LUA_GCSTOP || code > LUA_GCSETSTEPMUL) {
        throw std::out_of_range(fmt::format(
            "toEnum{{GCCONTROL}}: tag ({}) is outside of enumeration's range (0,7)", code));
    }
    return static_cast<GCCONTROL>(code);
}

GCCONTROL succ(GCCONTROL command) {
    // toGcControl would refuse 8 as well; the test here only gives the error its own text.
    if (command == GCCONTROL::GCSETSTEPMUL) {
        throw std::out_of_range("succ{GCCONTROL}: tried to take `succ' of last tag in enumeration");
    }
    return toGcControl(static_cast<int>(command) + 1);
}

GCCONTROL pred(GCCONTROL command) {
    if (command == GCCONTROL::GCSTOP) {
        throw std::out_of_range(
            "pred{GCCONTROL}: tried to take `pred' of first tag in enumeration");
    }
    return toGcControl(static_cast<int>(command) - 1);
}

void appendPrinted(std::string& out, LUATYPE type, Position) {
    constexpr std::array kNames = {"TNONE",   "TNIL",   "TBOOLEAN",  "TLIGHTUSERDATA", "TNUMBER",
                                   "TSTRING", "TTABLE", "TFUNCTION", "TUSERDATA",      "TTHREAD"};
    // TNONE is -1, so the subtraction shifts each code by one: TNIL, 0, finds index 1.
    out += kNames.at(static_cast<int>(type) - LUA_TNONE);
}

void appendPrinted(std::string& out, GCCONTROL command, Position) {
    constexpr std::array kNames = {"GCSTOP",   "GCRESTART", "GCCOLLECT",  "GCCOUNT",
                                   "GCCOUNTB", "GCSTEP",    "GCSETPAUSE", "GCSETSTEPMUL"};
    out += kNames.at(static_cast<int>(command));
}

}  // namespace ostrel
