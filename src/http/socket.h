// TCP over IPv4. Nothing here waits for ever.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "base/descriptor.h"
#include "base/uri.h"
#include "http/byte_stream.h"

namespace ostrel {

struct Timeouts {
    std::chrono::milliseconds connect = std::chrono::seconds(30);
    /// How long a read or a write may go on without a byte moving.
    std::chrono::milliseconds progress = std::chrono::seconds(120);
};

struct Endpoint {
    std::string host;
    uint16_t port;
};

/// The host and port that the URI names, 80 by default. Throws InternalError if it names none.
Endpoint endpointOf(const Uri& uri);

/// A connected socket. One thread may read while another writes.
class Socket : public ByteStream {
public:
    explicit Socket(Descriptor descriptor, Timeouts timeouts = {});

    /// Both throw SystemError, with ETIMEDOUT once `progress` has passed without a byte moving.
    size_t read(std::span<char> buffer) override;
    void write(std::string_view bytes) override;

    /// Sends what can be sent without waiting, and says how much that was.
    size_t writeSome(std::string_view bytes);

    /// Whether a read would return at once: with bytes, the end of the stream or a failure.
    bool isReadable() const;

    /// Waits for poll's `events`, for those who do their own reading and writing.
    void await(short events, std::string_view operation) const;

    /// Ends the connection in both directions, which wakes any thread that waits on it.
    void shutDown();

    int fd() const { return descriptor_.get(); }

private:
    Descriptor descriptor_;
    std::chrono::milliseconds patience_;
    // No reply can be expected while a large request is still leaving, so that counts as progress.
    std::atomic<uint64_t> blockedWritesResumed_ = 0;
};

/// With keep-alive on, and without Nagle's delay, which would cost a pipelined request a round
/// trip. Throws SystemError.
Descriptor newTcpSocket();

/// Throws UserError if the host has no address, and SystemError if the connect fails or takes
/// longer than `timeouts.connect`.
std::unique_ptr<Socket> openTCPConnection(const Endpoint& peer, Timeouts timeouts = {});

/// A socket that listens on all interfaces. Accepted connections inherit newTcpSocket's options.
/// Throws SystemError.
Descriptor listenOn(uint16_t port);

}  // namespace ostrel
