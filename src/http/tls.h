#pragma once

#include <memory>

#include "http/socket.h"

struct ssl_st;

namespace ostrel {

/// A TLS client connection, for one thread.
///
/// It offers TLS 1.0 to 1.3, today's cipher suites first. Whatever is agreed, the certificate must
/// lead to the system's trust store (or SSL_CERT_FILE) at OpenSSL's default strength, and must name
/// the host. If it does not, the constructor throws, and nothing has been sent.
class SslConn : public ByteStream {
public:
    explicit SslConn(const Endpoint& peer, Timeouts timeouts = {});

    /// 0 at the end of the stream, with or without the peer's close alert. Failures are IoErrors.
    size_t read(std::span<char> buffer) override;
    void write(std::string_view bytes) override;

    /// Anyone on the way can end the stream, so its end proves nothing.
    void requireMeaningfulEnd() const override;

    /// Does not wait for the peer's alert, and ignores failures: the exchange is over by then.
    void sendCloseAlert();

private:
    template <class Operation>
    int complete(std::string_view name, Operation operation);

    std::unique_ptr<Socket> socket_;
    std::unique_ptr<ssl_st, void (*)(ssl_st*)> ssl_;
};

}  // namespace ostrel
