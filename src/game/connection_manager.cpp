#include "game/connection_manager.h"

#include "base/printed.h"
#include "core/logging.h"
#include "http/client_framing.h"

namespace ostrel {
namespace {

[[noreturn]] void failWith(const FramingError& error) {
    throw UserError("bad reply from the server: " + printed(error));
}

}  // namespace

struct ConnectionManager::RequestJob {
    Request request;
    Promise<HttpReply> reply;
    int retries = 0;
};

// One connection. receive() belongs to the serving thread; the rest is called under the manager's
// lock, and so never waits.
class ConnectionManager::Link : public std::enable_shared_from_this<Link> {
public:
    explicit Link(std::unique_ptr<Socket> socket) : socket_(std::move(socket)) {}

    int sentCount = 0;
    UtcTime lastUsed = utcNow();

    bool isFull() const { return sentCount == maxRequestsPerConnection; }

    // With no reply owed, anything to read means that the server has hung up or lost step.
    bool isReusable() const {
        return utcNow() - lastUsed <= idleReopenLimit && !conn_.hasBufferedInput() &&
               !socket_->isReadable();
    }

    // What does not fit into the socket's buffer leaves in the background. A server may stop
    // reading until its replies are taken, so nobody who reads them can be made to wait here.
    void send(const Request& request) {
        ++sentCount;
        std::string text = requestText(request);
        if (backlog_ == 0) {
            writing([&] { text.erase(0, socket_->writeSome(text)); });
        }
        if (text.empty()) return;
        ++backlog_;
        writer_.post([self = shared_from_this(), text = std::move(text)] {
            self->writing([&] { self->socket_->write(text); });
            --self->backlog_;
        });
    }

    Response receive(const Request& request) {
        try {
            auto head = log_http("HTTP head", [&] { return getResponseHead(conn_); });
            auto response = log_http("HTTP body",
                                     [&] { return readResponse(conn_, std::move(head), request); });
            if (!response) failWith(response.failure());
            return std::move(*response);
        } catch (const EndOfStream&) {
            if (const auto cause = writeFailure_.get()) std::rethrow_exception(cause);
            throw;
        }
    }

    void close() { socket_->shutDown(); }

private:
    // A failed write ends the connection. The reader comes upon that at the request that it hit.
    template <class Write>
    void writing(Write write) {
        try {
            write();
        } catch (const IoError&) {
            if (const auto first = writeFailure_.lock(); !*first) *first = std::current_exception();
            close();
        }
    }

    std::unique_ptr<Socket> socket_;
    ConnFunctionsBundle conn_{*socket_};
    SerialQueue writer_;
    std::atomic<int> backlog_ = 0;
    Cell<std::exception_ptr> writeFailure_;
};

ConnectionManager::ConnectionManager(std::string upstream, Timeouts timeouts)
    : upstream_(std::move(upstream)), timeouts_(timeouts) {}

ConnectionManager::~ConnectionManager() {
    dropLink();
}

Waiter<HttpReply> ConnectionManager::submit(Request request) {
    auto job = std::make_unique<RequestJob>();
    job->request = std::move(request);
    Waiter<HttpReply> reply = job->reply.waiter();

    Lock lock(mutex_);
    if (jobs_.empty() && link_ && !link_->isReusable()) dropLink();
    jobs_.push_back(std::move(job));
    writeUnwritten();
    const bool unattended = !std::exchange(serving_, true);
    lock.unlock();

    if (unattended) runInBackground([self = shared_from_this()] { self->serve(); });
    return reply;
}

void ConnectionManager::releaseIfIdle(std::chrono::seconds limit) {
    const Lock lock(mutex_);
    if (jobs_.empty() && link_ && utcNow() - link_->lastUsed >= limit) dropLink();
}

void ConnectionManager::writeUnwritten() {
    while (link_ && !link_->isFull() && written_ < jobs_.size()) {
        link_->send(jobs_[written_++]->request);
    }
}

void ConnectionManager::dropLink() {
    if (link_) link_->close();
    link_ = nullptr;
    written_ = 0;
}

void ConnectionManager::serve() {
    Lock lock(mutex_);
    while (!jobs_.empty()) link_ ? answerFirstJob(lock) : connect(lock);
    serving_ = false;
}

void ConnectionManager::connect(Lock& lock) {
    lock.unlock();
    try {
        const auto uri = parseAbsoluteUri(upstream_);
        if (!uri) throw InternalError("Not a server's address: " + upstream_);
        auto link = std::make_shared<Link>(openTCPConnection(endpointOf(*uri), timeouts_));
        lock.lock();
        link_ = std::move(link);
    } catch (const std::exception&) {
        lock.lock();
        for (const auto& job : std::exchange(jobs_, {})) job->reply.fail(std::current_exception());
    }
    writeUnwritten();
}

void ConnectionManager::answerFirstJob(Lock& lock) {
    const std::shared_ptr<Link> link = link_;
    const Request& request = jobs_.front()->request;
    lock.unlock();
    Response response;
    std::exception_ptr failure;
    try {
        response = link->receive(request);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    lock.lock();

    std::unique_ptr<RequestJob> job = std::move(jobs_.front());
    jobs_.pop_front();
    --written_;
    link->lastUsed = utcNow();
    const bool usedUp = link->isFull() && written_ == 0;
    if (failure || usedUp || endsConnection(response, request)) dropLink();

    if (response.code == kExpectationFailed && job->retries++ < kMaxRetries) {
        // Its next reply comes after those that are owed already, so that is its place.
        jobs_.insert(jobs_.begin() + static_cast<ptrdiff_t>(written_), std::move(job));
        writeUnwritten();
        return;
    }
    lock.unlock();
    job->reply.settleWith([&] {
        if (failure) std::rethrow_exception(failure);
        if (response.code == kExpectationFailed) failWith(tooManyRetries());
        return HttpReply{request.uri, share(std::move(response.body)), std::move(response.headers),
                         response.code};
    });
    lock.lock();
    // Replaced at once, so that the player's next page does not wait for the connect.
    if (usedUp) connect(lock);
}

}  // namespace ostrel
