#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/context.h"

namespace ostrel {

/// One browser session. Chat has a connection of its own, so that it never waits behind a page.
struct ServerSessionType {
    std::shared_ptr<ConnectionManager> chatConnection;
    std::shared_ptr<ConnectionManager> pageConnection;
    std::shared_ptr<SessionDataType> sessionDataType;
};

/// The browser sessions, by session cookie and upstream. They are never removed, but one that is
/// left alone holds no thread and, after releaseIdleConnections, no socket. Any thread may call.
class SessionTable {
public:
    /// The session, made now if it is new. Requests without a session cookie share one.
    ServerSessionType get(const std::optional<std::string>& cookieHeader,
                          const std::string& upstream);

    void releaseIdleConnections(std::chrono::seconds limit);

    /// Waits until the pages processed so far have their rows queued, or for the deadline.
    void flushPageLoads(SerialQueue::Deadline deadline);

private:
    std::vector<ServerSessionType> all();

    Cell<std::map<std::pair<std::optional<std::string>, std::string>, ServerSessionType>> sessions_;
};

}  // namespace ostrel
