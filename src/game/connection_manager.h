#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "base/waiter.h"
#include "http/requests.h"

namespace ostrel {

/// Pipelines a browser session's requests over one kept-alive connection.
///
/// Requests leave in the order they were submitted, without waiting for earlier replies. The
/// connection is replaced after its 80th request, when the server ends it, after a failure, and
/// when it has lain idle; requests that it left unanswered are sent again on the next. Every
/// request gets exactly one outcome, its own. While no reply is owed, no thread is held.
///
/// Any thread may call. It must be owned by a shared_ptr.
class ConnectionManager : public std::enable_shared_from_this<ConnectionManager> {
public:
    static constexpr int maxRequestsPerConnection = 80;
    static constexpr std::chrono::seconds idleReopenLimit{60};

    /// `upstream` is an absolute URI, of which only host and port count. Nothing is opened yet.
    explicit ConnectionManager(std::string upstream, Timeouts timeouts = {});
    ~ConnectionManager();

    /// Never waits for the network.
    Waiter<HttpReply> submit(Request request);

    /// Closes the connection if nothing has been owed on it for longer than `limit`.
    void releaseIfIdle(std::chrono::seconds limit = idleReopenLimit);

private:
    class Link;
    struct RequestJob;
    using Lock = std::unique_lock<std::mutex>;

    void writeUnwritten();
    void dropLink();
    void serve();
    void connect(Lock& lock);
    void answerFirstJob(Lock& lock);

    const std::string upstream_;
    const Timeouts timeouts_;

    std::mutex mutex_;
    std::shared_ptr<Link> link_;
    std::deque<std::unique_ptr<RequestJob>> jobs_;  // all that are unanswered, in order
    size_t written_ = 0;                            // how many of them went out on link_
    bool serving_ = false;                          // whether a thread is in serve()
};

inline std::shared_ptr<ConnectionManager> connectionManager(std::string upstream) {
    return std::make_shared<ConnectionManager>(std::move(upstream));
}

}  // namespace ostrel
