#pragma once

#include <string_view>

#include "scripting/instances.h"

namespace ostrel {

/// Calls the script's function with one table: the fields, and `pageText` as "text". Whatever the
/// script does wrong is returned as a failure; only a file that cannot be read throws.
ScriptResults run_lua_code(const Script& script, const RefType& ref, const Pairs& fields,
                           std::string_view pageText);

}  // namespace ostrel
