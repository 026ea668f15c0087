/*
 * Finds or makes the session for a cookie and upstream, and does upkeep over the whole table
 * through copies whose shared pointers keep the connections and data alive.
 */
#include "server/sessions.h"

#include "core/session_id.h"
#include "game/connection_manager.h"
#include "game/session_data.h"

namespace ostrel {

ServerSessionType SessionTable::get(const std::optional<std::string>& cookieHeader,
                                    const std::string& upstream) {
    const std::pair key(sessionIdHash(cookieHeader), upstream);
    // Held from the search to the insertion, so that two first requests with the same key cannot
    // make two sessions.
    const auto sessions = sessions_.lock();
    if (const auto known = sessions->find(key); known != sessions->end()) return known->second;
    return (*sessions)[key] = {connectionManager(upstream), connectionManager(upstream),
                               newSessionData()};
}

void SessionTable::releaseIdleConnections(std::chrono::seconds limit) {
    for (const ServerSessionType& session : all()) {
        session.pageConnection->releaseIfIdle(limit);
        session.chatConnection->releaseIfIdle(limit);
    }
}

void SessionTable::flushPageLoads(SerialQueue::Deadline deadline) {
    for (const ServerSessionType& session : all()) {
        // The deadline is one point in time for the whole loop, so waiting on one session leaves
        // less for the next.
        session.sessionDataType->pageLoadLogging.flushUntil(deadline);
    }
}

std::vector<ServerSessionType> SessionTable::all() {
    std::vector<ServerSessionType> copies;
    // The lock covers only the copying; releasing and flushing happen without it and do not hold
    // up get().
    for (const auto sessions = sessions_.lock(); const auto& entry : *sessions) {
        copies.push_back(entry.second);
    }
    return copies;
}

}  // namespace ostrel
