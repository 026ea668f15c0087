/*
 * Opens, connects and drives TCP sockets with limits on how long they wait. openTCPConnection
 * looks the host up, connects within the connect limit and hands the descriptor to a Socket;
 * listenOn starts from the same newTcpSocket. Reads and writes try the system call first and go to
 * await when the kernel answers EAGAIN. A writer counts its resumed waits in
 * blockedWritesResumed_, and a wait whose time ran out looks at that count before it gives up.
 */
#include "http/socket.h"

#include <fmt/core.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <charconv>
#include <cstring>

#include "base/errors.h"
#include "base/os.h"
#include "base/printed.h"

namespace ostrel {
namespace {

constexpr int kBacklog = 128;

void enable(const Descriptor& socket, int level, int option) {
    const int on = 1;
    if (::setsockopt(socket.get(), level, option, &on, sizeof on) != 0) {
        throw SystemError("setsockopt");
    }
}

// False if the time ran out.
bool pollFor(int fd, short events, std::chrono::milliseconds patience) {
    // poll reports errors and hang-ups even if `events` does not name them, so true can also mean
    // a failure that the next call will show. A patience of 0 asks without waiting.
    pollfd wanted{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&wanted, 1, static_cast<int>(patience.count()));
        if (ready >= 0) return ready > 0;
        if (errno != EINTR) throw SystemError("poll");
    }
}

sockaddr_in lookUp(const Endpoint& peer) {
    addrinfo hints{};
    // With IPv4 alone asked for, the first address found is a sockaddr_in, and the copy below
    // fits. No service is named, so the port is filled in afterwards.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(peer.host.c_str(), nullptr, &hints, &found) != 0) {
        throw UserError("openTCPConnection: host lookup failure for " + printed(peer.host));
    }
    if (!found) {
        throw UserError("openTCPConnection: no addresses in host entry for " + printed(peer.host));
    }
    sockaddr_in address{};
    std::memcpy(&address, found->ai_addr, sizeof address);
    ::freeaddrinfo(found);
    address.sin_port = htons(peer.port);
    return address;
}

// The error number, or 0.
int connectTo(int fd, const sockaddr_in& address, std::chrono::milliseconds patience) {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return 0;
    if (errno != EINPROGRESS) return errno;
    if (!pollFor(fd, POLLOUT, patience)) return ETIMEDOUT;
    // A socket turns writable after a failed connect too, so SO_ERROR has to tell which it was.
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 ? error : errno;
}

}  // namespace

Endpoint endpointOf(const Uri& uri) {
    const std::string_view authority = uri.hostAndPort();
    // Without a colon the host is the whole text: "a.org" has 5 characters, the port starts at
    // min(6, 5), is empty, and 80 stays. "a.org:8080" leaves "8080". A port of 70000 does not fit
    // and throws.
    Endpoint endpoint{std::string(authority.substr(0, authority.rfind(':'))), 80};
    const auto port = authority.substr(std::min(endpoint.host.size() + 1, authority.size()));
    const auto parsed = std::from_chars(port.data(), port.data() + port.size(), endpoint.port);
    if (endpoint.host.empty() || (!port.empty() && parsed.ec != std::errc())) {
        throw InternalError("No host and port to connect to in " + uri.text());
    }
    return endpoint;
}

Socket::Socket(Descriptor descriptor, Timeouts timeouts)
    : descriptor_(std::move(descriptor)), patience_(timeouts.progress) {}

size_t Socket::read(std::span<char> buffer) {
    for (;;) {
        const ssize_t count = ::recv(fd(), buffer.data(), buffer.size(), 0);
        if (count >= 0) return count;
        if (errno != EAGAIN) throw SystemError("receive");
        await(POLLIN, "receive");
    }
}

void Socket::write(std::string_view bytes) {
    // The count goes up after the wait has ended, so a writer that is itself stuck does not
    // prolong its own wait.
    while (bytes.remove_prefix(writeSome(bytes)), !bytes.empty()) {
        await(POLLOUT, "send");
        ++blockedWritesResumed_;
    }
}

size_t Socket::writeSome(std::string_view bytes) {
    const ssize_t count = ::send(fd(), bytes.data(), bytes.size(), 0);
    if (count < 0 && errno != EAGAIN) throw SystemError("send");
    return std::max<ssize_t>(count, 0);
}

bool Socket::isReadable() const {
    return pollFor(fd(), POLLIN, {});
}

void Socket::await(short events, std::string_view operation) const {
    for (;;) {
        // With 120 s of patience, a write resumed at 100 s changes the count, so a read that runs
        // out at 120 s waits for up to 120 s more.
        const uint64_t before = blockedWritesResumed_;
        if (pollFor(fd(), events, patience_)) return;
        if (blockedWritesResumed_ == before) throw SystemError(operation, ETIMEDOUT);
    }
}

void Socket::shutDown() {
    ::shutdown(fd(), SHUT_RDWR);
}

Descriptor newTcpSocket() {
    Descriptor socket = os::openStreamSocket();
    enable(socket, SOL_SOCKET, SO_KEEPALIVE);
    enable(socket, IPPROTO_TCP, TCP_NODELAY);
    return socket;
}

std::unique_ptr<Socket> openTCPConnection(const Endpoint& peer, Timeouts timeouts) {
    Descriptor socket = newTcpSocket();
    if (const int error = connectTo(socket.get(), lookUp(peer), timeouts.connect)) {
        throw SystemError("connect to", fmt::format("{}:{}", peer.host, peer.port), error);
    }
    return std::make_unique<Socket>(std::move(socket), timeouts);
}

Descriptor listenOn(uint16_t port) {
    Descriptor socket = newTcpSocket();
    // This has to precede bind. It lets a restarted server take its port while old connections
    // linger in TIME_WAIT.
    enable(socket, SOL_SOCKET, SO_REUSEADDR);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw SystemError("bind");
    }
    if (::listen(socket.get(), kBacklog) != 0) throw SystemError("listen");
    return socket;
}

}  // namespace ostrel
