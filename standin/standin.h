// Stands in for everything that Ostrel talks to, on one port of the local machine. All of its
// content is invented.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>

#include "standin/game.h"
#include "standin/http_server.h"

namespace standin {

/// Any thread may call.
class StandIn {
public:
    /// Answers in place of the stand-in, or leaves that to it by giving nothing. It may block.
    using Override = std::function<std::optional<Reply>(const Request&)>;

    explicit StandIn(const ServerOptions& options = {});

    int port() const { return server_.port(); }

    /// "http://127.0.0.1:<port><path>"
    std::string url(const std::string& path = "/") const;

    /// The environment that points Ostrel here.
    Pairs settings() const;

    Game& game() { return game_; }

    /// Takes the requests for this path; a null override gives them back.
    void on(const std::string& path, Override override);
    void on(const std::string& path, const Reply& reply);

    /// The requests received so far, for one path or all, in their order.
    std::vector<Request> requests(const std::string& path = "") const;

    /// Waits until a request for the path has been received.
    void awaitRequest(const std::string& path) const;

    /// For a stand-in that runs for long.
    void stopRecording();

    void closeConnections() { server_.closeConnections(); }

private:
    Reply answer(const Request& request);

    Game game_;
    mutable std::mutex mutex_;
    mutable std::condition_variable received_;
    std::map<std::string, Override> overrides_;
    std::vector<Request> requests_;
    bool recording_ = true;
    HttpServer server_;  // last, so that it stops first
};

}  // namespace standin
