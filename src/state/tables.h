// The character's state database: one table of (name, value) for each map but the request's.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/context.h"

namespace ostrel {

/// The key of the context's status and cookie, which a loaded state may lag behind.
SessionKey sessionKey(const RefType& ref);

/// "character", "ascension_12", "day_12_3" or "session_12_3_<session id>". Throws InternalError
/// for the request kind, and for the session kind if the key has no session id.
std::string tablename(const SessionKey& key, StateKind kind);

/// Queues the change of one row, and returns at once. No value removes the row.
void queueRowChange(const RefType& ref, StateKind kind, std::string name,
                    std::optional<std::string> value);

/// Runs the action on the database after all that was queued before, and waits for it. Its
/// failure is thrown here, and rolls back a transaction that it left open.
void runOnStateDb(const RefType& ref, const std::function<void(Database&)>& action);

// Both create the table if it is missing. Reading gives nothing if a row is malformed.
std::optional<StateMap> readTable(Database& db, const std::string& table);
void rewriteTable(Database& db, const std::string& table, const StateMap& map);

}  // namespace ostrel
