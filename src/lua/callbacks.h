// Plain C function pointers that lead to C++ closures, for the places where Lua takes nothing else.
// A fixed number of each kind can be bound at a time, in the whole process; one more is an
// InternalError. Any thread may call.
#pragma once

#include <functional>

#include "lua/native.h"

namespace ostrel {

using LuaReader = const char* (*)(lua_State*, void* data, size_t* size);
using LuaWriter = int (*)(lua_State*, const void* piece, size_t size, void* data);

LuaCFunction makecfunction(std::function<int(lua_State*)> function);
LuaReader makereader(std::function<const char*(lua_State*, void*, size_t*)> function);
LuaWriter makewriter(std::function<int(lua_State*, const void*, size_t, void*)> function);

/// A typed function as a Lua C function, with its failures raised as Lua errors.
template <LuaImport F>
LuaCFunction wrapcfunction(F function) {
    return makecfunction([native = guardedimport(std::move(function))](lua_State* state) {
        return raiseIfNegative(LuaState(state), runCatching(native, LuaState(state)));
    });
}

// The pointer must not be called afterwards.
void freecallback(LuaCFunction callback);
void freecallback(LuaReader callback);
void freecallback(LuaWriter callback);

}  // namespace ostrel
