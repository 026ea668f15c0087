#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "standin/certificate.h"

namespace standin {

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct Request {
    int connection;  ///< counts from 1, in the order of arrival
    std::string method;
    std::string target;  ///< as sent
    std::string path;
    Pairs headers;
    std::string body;
    Pairs params;  ///< decoded: those of the query, then those of the body

    // Empty if there is none.
    std::string header(const std::string& name) const;
    std::string param(const std::string& name) const;
};

struct Reply {
    std::string body;
    int status = 200;
    Pairs headers;
    bool raw = false;     ///< send only the body, with no HTTP around it
    bool hangUp = false;  ///< close the connection afterwards

    static Reply redirect(const std::string& location) {
        return {"", 302, {{"Location", location}}};
    }
    static Reply bytes(std::string bytes) { return {.body = std::move(bytes), .raw = true}; }

    static Reply bytesThenHangUp(std::string bytes) {
        return {.body = std::move(bytes), .raw = true, .hangUp = true};
    }
};

struct ServerOptions {
    int port = 0;  ///< 0 takes a free one
    /// Models a link: each reply leaves this long after its request arrived, so that pipelined
    /// requests overlap.
    std::chrono::milliseconds delay{0};
    std::optional<Certificate> tls;
    bool onlyTls10 = false;  ///< be a server of old: TLS 1.0 and one RSA suite
};

/// An HTTP/1.1 server on loopback, with keep-alive, pipelining and absolute targets.
class HttpServer {
public:
    /// Called on each connection's own thread, which it may hold up.
    using Handler = std::function<Reply(const Request&)>;

    HttpServer(Handler handler, const ServerOptions& options);
    ~HttpServer();

    int port() const;

    /// Hangs up on every client, as a server does whose keep-alive time is over.
    void closeConnections();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace standin
