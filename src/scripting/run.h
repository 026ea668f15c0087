#pragma once

#include <string_view>

#include "scripting/instances.h"

namespace ostrel {

/// Calls the script's function with one table: the fields, and `pageText` as "text". Whatever the
/// script does wrong is returned as a failure; only a file that cannot be read throws.
///
/// It runs on the calling thread, and waits while another run of the session holds the same kept
/// state. The results are the bytes that the script returned, unconverted.
ScriptResults run_lua_code(const Script& script, const RefType& ref, const Pairs& fields,
                           std::string_view pageText);

}  // namespace ostrel
