// Reading and changing a session's state. All of it needs a context whose state is loaded, and
// may be called on any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/context.h"

namespace ostrel {

/// Day values whose name starts so belong to the current fight, and are not copied to the server.
inline constexpr std::string_view kFightPrefix = "fight.";

/// From memory; it never waits for the database or the network.
std::optional<std::string> getState(const RefType& ref, StateKind kind, std::string_view name);

/// Changes memory, queues the write to the database, and then calls stateChanged, which may wait
/// for the game server. A failure undoes none of the steps before it. The request kind has no
/// table, so it changes memory and then throws.
void setState(const RefType& ref, StateKind kind, const std::string& name,
              const std::string& value);
void unsetState(const RefType& ref, StateKind kind, const std::string& name);

/// Unsets every value of the fight.
void uglyhack_resetFightState(const RefType& ref);

}  // namespace ostrel
