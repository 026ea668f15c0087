// Private to the binding.
#pragma once

#include <memory>
#include <unordered_map>

#include "lua/native.h"

namespace ostrel {

/// A state's native functions, by the address of their userdata. Nothing is ever read from a
/// userdata itself, so no value that a script forges can pass for one. What the collector has not
/// released goes with the state, even if a script has tampered with "__gc".
using FunctionHandles = std::unordered_map<const void*, std::shared_ptr<const NativeFunction>>;

FunctionHandles& functionHandles(LuaState state);

}  // namespace ostrel
