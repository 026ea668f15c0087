#pragma once

#include <optional>
#include <string>

#include "base/database.h"
#include "lua/state.h"

namespace ostrel {

/// Whose log it is, as the parser script declared it.
struct UploadIdentity {
    LuaInteger playerId;
    std::string character;
    LuaInteger ascension;
    std::string keyDigest;
};

/// Gives the state the seven functions of the log parser (see docs/scripting.md). The log and the
/// identity, which set_log_info fills, must outlive the state.
void registerParserFunctions(LuaState lua, Database& log, std::optional<UploadIdentity>& identity);

}  // namespace ostrel
