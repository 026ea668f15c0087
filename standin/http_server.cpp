/*
 * Serves HTTP on loopback with blocking sockets, optionally through TLS. One thread accepts, and
 * each connection gets a thread of its own that reads requests, calls the handler and writes the
 * replies in the order of the requests. A reply waits in an outbox until its delay is over, while
 * further requests are read. Other threads reach a busy connection only by shutting down its
 * socket, which makes its reads and writes fail and so ends its thread.
 */
#include "standin/http_server.h"

#include <fcntl.h>
#include <poll.h>

#include <atomic>
#include <deque>
#include <list>
#include <mutex>
#include <sstream>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

namespace standin {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// The first match wins, and names are compared exactly, case included.
std::string valueOf(const Pairs& pairs, const std::string& name) {
    for (const auto& [key, value] : pairs) {
        if (key == name) return value;
    }
    return "";
}

// "a%20b+c" becomes "a b c". If no hex digit follows a percent sign, std::stoi throws, and serve()
// then ends the connection.
std::string unescape(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            plain += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            plain += text[i] == '+' ? ' ' : text[i];
        }
    }
    return plain;
}

// Splits before it decodes, so an escaped & or = stays inside its value. "a=1&b" gives a with "1"
// and b with an empty value.
void addParams(Pairs& params, const std::string& form) {
    std::istringstream fields(form);
    for (std::string field; std::getline(fields, field, '&');) {
        const size_t equals = field.find('=');
        params.emplace_back(unescape(field.substr(0, equals)),
                            equals == field.npos ? "" : unescape(field.substr(equals + 1)));
    }
}

Request toRequest(int connection, http::request<http::string_body> message) {
    Request request{connection, std::string(message.method_string()),
                    std::string(message.target())};
    const std::string& target = request.target;
    const size_t path = target.starts_with('/') ? 0 : target.find('/', target.find("//") + 2);
    const size_t query = target.find('?');
    // Without a query, npos - path is more than what is left, so substr takes the rest.
    request.path = target.substr(path, query - path);
    for (const auto& field : message) {
        request.headers.emplace_back(field.name_string(), field.value());
    }
    request.body = std::move(message.body());
    // The query goes in before the body, so param() prefers its value when both have the name.
    if (query != target.npos) addParams(request.params, target.substr(query + 1));
    addParams(request.params, request.body);
    return request;
}

std::string wireForm(Reply reply) {
    if (reply.raw) return std::move(reply.body);
    http::response<http::string_body> message;
    message.result(reply.status);
    // insert() keeps repeated names, where set() would leave only the last of several cookies.
    for (const auto& [name, value] : reply.headers) message.insert(name, value);
    message.body() = std::move(reply.body);
    // Sets Content-Length, by which a client on a kept connection knows where the reply ends.
    message.prepare_payload();
    std::ostringstream text;
    text << message;
    return text.str();
}

asio::ssl::context tlsContext(const ServerOptions& options) {
    asio::ssl::context context(asio::ssl::context::tls_server);
    SSL_CTX* native = context.native_handle();
    // OpenSSL's higher levels refuse TLS 1.0, whatever the version bounds below allow.
    SSL_CTX_set_security_level(native, 0);
    if (options.onlyTls10) {
        SSL_CTX_set_min_proto_version(native, TLS1_VERSION);
        SSL_CTX_set_max_proto_version(native, TLS1_VERSION);
        SSL_CTX_set_cipher_list(native, "AES256-SHA");
    } else {
        SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION);
    }
    context.use_certificate_chain(asio::buffer(options.tls->certificatePem));
    context.use_private_key(asio::buffer(options.tls->keyPem), asio::ssl::context::pem);
    return context;
}

bool readableBefore(int fd, Clock::time_point deadline) {
    using std::chrono::milliseconds;
    // Rounding down can end the wait up to a millisecond early, and converse() sleeps through the
    // rest. A deadline in the past gives 0, which only looks whether something is there.
    const auto wait = std::max(floor<milliseconds>(deadline - Clock::now()), milliseconds(0));
    pollfd wanted{fd, POLLIN, 0};
    return ::poll(&wanted, 1, static_cast<int>(wait.count())) > 0;
}

}  // namespace

std::string Request::header(const std::string& name) const {
    return valueOf(headers, name);
}
std::string Request::param(const std::string& name) const {
    return valueOf(params, name);
}

// mutex_ guards the list of clients, which the accepting thread changes while closeConnections()
// walks it. Each connection's thread holds a reference to its Client, so the list must be one that
// never moves its elements.
class HttpServer::Impl {
public:
    Impl(Handler handler, const ServerOptions& options)
        : handler_(std::move(handler)),
          delay_(options.delay),
          acceptor_(io_, tcp::endpoint(asio::ip::address_v4::loopback(), options.port)),
          address_(acceptor_.local_endpoint()) {
        // A program that a test starts must not keep the port open.
        ::fcntl(acceptor_.native_handle(), F_SETFD, FD_CLOEXEC);
        if (options.tls) tls_ = tlsContext(options);
        // Started last, because the thread uses the members set above, tls_ among them.
        accepting_ = std::thread([this] { acceptAll(); });
    }

    ~Impl() {
        // The flag must be set before the connection that wakes the blocked accept(). Once the
        // accepting thread has been joined, no client can be added, so hanging up reaches each one
        // and the list needs no lock for the joins.
        stopping_ = true;
        boost::system::error_code ignored;
        tcp::socket(io_).connect(address_, ignored);
        accepting_.join();
        closeConnections();
        for (Client& client : clients_) client.thread.join();
    }

    int port() const { return address_.port(); }

    void closeConnections() {
        const std::lock_guard lock(mutex_);
        // Shutting down wakes a thread that is blocked on the socket, while the descriptor stays
        // open until its Client is destroyed.
        for (Client& client : clients_) ::shutdown(client.socket.native_handle(), SHUT_RDWR);
    }

private:
    struct Client {
        explicit Client(tcp::socket accepted) : socket(std::move(accepted)) {}

        tcp::socket socket;
        std::atomic<bool> done = false;
        std::thread thread;
    };

    struct Due {
        Clock::time_point time;
        std::string bytes;
    };

    void acceptAll() {
        for (int number = 1;; ++number) {
            boost::system::error_code failure;
            tcp::socket socket = acceptor_.accept(failure);
            // Looked at before the failure, since either outcome of accept() may be the
            // destructor's wake-up.
            if (stopping_) return;
            if (failure) continue;
            const std::lock_guard lock(mutex_);
            // Finished threads are joined when the next client arrives, because destroying a
            // joinable std::thread ends the program.
            clients_.remove_if([](Client& old) { return old.done && (old.thread.join(), true); });
            Client& client = clients_.emplace_back(std::move(socket));
            client.thread = std::thread([this, &client, number] { serve(client, number); });
        }
    }

    void serve(Client& client, int number) {
        const int fd = client.socket.native_handle();
        try {
            client.socket.set_option(tcp::no_delay(true));
            if (tls_) {
                // The stream only refers to the socket, so closeConnections() can still reach it
                // through the Client.
                asio::ssl::stream<tcp::socket&> stream(client.socket, *tls_);
                stream.handshake(asio::ssl::stream_base::server);
                converse(stream, fd, number);
            } else {
                converse(client.socket, fd, number);
            }
        } catch (const std::exception&) {
            // The client has gone, or does not speak HTTP.
        }
        ::shutdown(fd, SHUT_WR);
        // Comes last because acceptAll() joins a finished client while it holds the lock, and more
        // work here would hold up new connections.
        client.done = true;
    }

    // Like a real server, it reads nothing while a reply is stuck on its way out.
    template <class Stream>
    void converse(Stream& stream, int fd, int number) {
        // Shared by the whole connection, since one read may also take in the start of the next
        // pipelined request.
        boost::beast::flat_buffer buffer;
        std::deque<Due> outbox;
        for (bool open = true; open || !outbox.empty();) {
            // Writes if the first reply is due, if no more requests will be read, or if none
            // arrives before it is due. Bytes already in the buffer are invisible to poll, hence
            // the check of its size. With a delay of 50 ms, requests at 0 and 10 ms are answered
            // at 50 and 60 ms.
            if (!outbox.empty() &&
                (!open || outbox.front().time <= Clock::now() ||
                 (buffer.size() == 0 && !readableBefore(fd, outbox.front().time)))) {
                std::this_thread::sleep_until(outbox.front().time);
                asio::write(stream, asio::buffer(outbox.front().bytes));
                outbox.pop_front();
                continue;
            }
            http::request_parser<http::string_body> parser;
            parser.body_limit(1U << 30);
            http::read(stream, buffer, parser);
            // Taken before the handler runs, so a handler that needs 30 ms of a 50 ms delay adds
            // nothing to it.
            const Clock::time_point due = Clock::now() + delay_;
            const bool keepAlive = parser.keep_alive();
            Reply reply = handler_(toRequest(number, parser.release()));
            // After the last request the loop goes on only to empty the outbox, so earlier replies
            // still go out.
            open = keepAlive && !reply.hangUp;
            outbox.push_back({due, wireForm(std::move(reply))});
        }
    }

    Handler handler_;
    std::chrono::milliseconds delay_;
    std::optional<asio::ssl::context> tls_;
    asio::io_context io_;
    tcp::acceptor acceptor_;
    tcp::endpoint address_;
    std::atomic<bool> stopping_ = false;
    std::mutex mutex_;
    std::list<Client> clients_;
    std::thread accepting_;
};

HttpServer::HttpServer(Handler handler, const ServerOptions& options)
    : impl_(std::make_unique<Impl>(std::move(handler), options)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
HttpServer::~HttpServer() = default;

int HttpServer::port() const {
    return impl_->port();
}

void HttpServer::closeConnections() {
    impl_->closeConnections();
}

}  // namespace standin
