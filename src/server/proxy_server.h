#pragma once

#include <atomic>
#include <cstdint>

#include "http/socket.h"
#include "server/browser_request.h"
#include "server/sessions.h"

namespace ostrel {

/// The local HTTP server. Each connection carries one request, and is served on a thread of the
/// pool. Page requests take turns, across all sessions; chat runs beside them.
///
/// Those threads use it to the last, so it must never be destroyed: end the process after finish().
class ProxyServer {
public:
    /// Opens the text logs.
    ProxyServer(RequestHandler pageHandler, RequestHandler chatHandler);

    /// Serves until SIGINT or SIGTERM, which it throws as UserInterrupt. Until the data files are
    /// loaded, every request is answered 503.
    [[noreturn]] void runproxyserver(const Descriptor& listener, uint16_t port);

    /// Stops answering, and writes the state changes, rows and log lines of all that was answered.
    /// It waits a few seconds at most for the network.
    void finish();

private:
    // proxy_server.cpp
    void loadDataFiles(uint16_t port);
    void acceptOne(const Descriptor& listener);

    // connection.cpp
    void serve_connection(Socket& socket);
    void handle_connection(Socket& socket);
    Response answer(const Request& received);
    RefType connectionContext(const Request& received, bool isChat);
    Response runPageJob(const BrowserRequest& request, const RefType& ref);

    const RequestHandler pageHandler_;
    const RequestHandler chatHandler_;
    GlobalRefStuff global_;
    LogQueue logs_;
    SerialQueue pageWorker_;
    SessionTable sessions_;
    std::atomic<bool> loaded_ = false;
    std::atomic<bool> finishing_ = false;
};

}  // namespace ostrel
