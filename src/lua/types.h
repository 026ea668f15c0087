// The enumerations of the Lua library, with its codes.
#pragma once

#include <string>

namespace ostrel {

enum class Position;

enum class LUATYPE {
    TNONE = -1,
    TNIL,
    TBOOLEAN,
    TLIGHTUSERDATA,
    TNUMBER,
    TSTRING,
    TTABLE,
    TFUNCTION,
    TUSERDATA,
    TTHREAD,
};

enum class GCCONTROL {
    GCSTOP,
    GCRESTART,
    GCCOLLECT,
    GCCOUNT,
    GCCOUNTB,
    GCSTEP,
    GCSETPAUSE,
    GCSETSTEPMUL,
};

// Leaving an enumeration is a program error: these throw std::out_of_range.
LUATYPE toLuaType(int code);
LUATYPE succ(LUATYPE type);
LUATYPE pred(LUATYPE type);
GCCONTROL toGcControl(int code);
GCCONTROL succ(GCCONTROL command);
GCCONTROL pred(GCCONTROL command);

// A value prints as its name.
void appendPrinted(std::string& out, LUATYPE type, Position);
void appendPrinted(std::string& out, GCCONTROL command, Position);

}  // namespace ostrel
