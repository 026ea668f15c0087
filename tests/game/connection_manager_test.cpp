#include "game/connection_manager.h"

#include "standin/standin.h"
#include "support/helpers.h"
#include "support/sandbox.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using standin::Reply;

constexpr size_t kMiB = size_t{1} << 20;

// Member order matters: url needs the server, and the manager needs url. The destructor's body
// runs before the members go, so background tasks finish while these still exist.
class Manager : public testing::Test {
protected:
    Manager() { server->on("/echo", echo); }
    ~Manager() override { waitForBackgroundTasks(); }

    static Reply echo(const standin::Request& request) { return {request.param("n")}; }

    Waiter<HttpReply> ask(int n, const Params& form = {}) {
        return manager->submit(
            makeRequest("me", {}, mkuri(url + "echo?n=" + std::to_string(n)), form));
    }

    // Asks for 0, 1, 2 ... at once, and gives each one's body or "failed".
    std::vector<std::string> pipeline(int count) {
        // Everything is submitted before the first wait; waiting in the first loop would send one
        // request at a time.
        std::vector<Waiter<HttpReply>> replies;
        replies.reserve(count);
        for (int n = 0; n < count; ++n) replies.push_back(ask(n));
        std::vector<std::string> outcomes;
        for (const auto& reply : replies) {
            const bool failed = failureOf([&] { return reply.wait(); }) != "no failure";
            outcomes.push_back(failed ? "failed" : *reply.wait().body);
        }
        return outcomes;
    }

    // The first `times` requests for `n` get this reply.
    void misbehaveAt(int n, const Reply& reply, int times = 1) {
        // Copies of the handler share one count, which falls only for a matching n. With times = 1
        // the first match takes it from 1 to 0 and gets the reply; the next finds 0 and is echoed.
        server->on(
            "/echo", [=, left = std::make_shared<std::atomic<int>>(times)](const auto& request) {
                return request.param("n") == std::to_string(n) && (*left)-- > 0 ? reply
                                                                                : echo(request);
            });
    }

    // Numbers start at 1, so the last request's number is also the count of connections if it used
    // the newest one.
    int connections() const { return server->requests().back().connection; }

    ConsoleCapture console;
    std::optional<standin::StandIn> server{std::in_place};
    const std::string url = server->url();
    std::shared_ptr<ConnectionManager> manager = connectionManager(url);
};

TEST_F(Manager, ManyRequestsGoOutOnceAndInOrderEightyToAConnection) {
    const auto outcomes = pipeline(300);
    const auto seen = server->requests();
    ASSERT_EQ(seen.size(), 300);
    for (int n = 0; n < 300; ++n) {
        EXPECT_EQ(outcomes[n], std::to_string(n));
        EXPECT_EQ(seen[n].param("n"), std::to_string(n));
        // 0 to 79 go over connection 1, 80 to 159 over 2, and 240 to 299 over 4.
        EXPECT_EQ(seen[n].connection, 1 + n / 80);
    }
    waitForBackgroundTasks();  // which would never return if the idle manager held a thread
}

TEST_F(Manager, RequestsDoNotWaitForEarlierReplies) {
    // Request 0 gets no bytes until request 1 arrives, then both replies come at once. A manager
    // that held 1 back for reply 0 would get neither.
    server->on("/echo", [](const standin::Request& request) {
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n";
        return Reply::bytes(request.param("n") == "1" ? head + "0" + head + "1" : "");
    });
    EXPECT_THAT(pipeline(2), ElementsAre("0", "1"));
}

TEST_F(Manager, AFailureAtAnyStepCostsOnlyItsOwnRequest) {
    // The server hangs up before the head, within it, and after 4 of 9 body bytes; the last reply
    // has an unknown encoding instead.
    for (const Reply& failure :
         {Reply::bytesThenHangUp(""), Reply::bytesThenHangUp("HTTP/1.1 200 OK\r\nCont"),
          Reply::bytesThenHangUp("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf"),
          Reply::bytes("HTTP/1.1 200 OK\r\nTransfer-Encoding: odd\r\n\r\n")}) {
        for (int step = 0; step < 3; ++step) {
            misbehaveAt(step, failure);
            std::vector<std::string> expected = {"0", "1", "2"};
            expected[step] = "failed";
            EXPECT_EQ(pipeline(3), expected) << failure.body;
            EXPECT_EQ(*ask(9).wait().body, "9");
        }
    }
    EXPECT_THAT(console.take(), AllOf(HasSubstr("log_http:HTTP head exception: end of file\n"),
                                      HasSubstr("log_http:HTTP body exception: end of file\n")));
}

TEST_F(Manager, AReplyThatEndsTheConnectionIsDeliveredAndTheRestMove) {
    for (const Reply& last : {Reply{"1", 200, {{"Connection", "close"}}, false, true},
                              Reply::bytesThenHangUp("HTTP/1.1 200 OK\r\n\r\n1")}) {
        misbehaveAt(1, last);
        EXPECT_THAT(pipeline(4), ElementsAre("0", "1", "2", "3"));
    }
    // Each round ends one connection after request 1: first 2 and 3 move from connection 1 to 2,
    // then from 2 to 3.
    EXPECT_EQ(connections(), 3);
}

TEST_F(Manager, ARetryAfter417TakesNoOtherReply) {
    misbehaveAt(1, Reply{"try again", 417}, 2);
    EXPECT_THAT(pipeline(4), ElementsAre("0", "1", "2", "3"));
    // The manager has to give up by itself; if it outlasted the refusals, request 1 would end as
    // "1".
    misbehaveAt(1, Reply{"never", 417}, 1000);
    EXPECT_THAT(pipeline(3), ElementsAre("0", "failed", "2"));
    EXPECT_EQ(connections(), 1);
}

TEST_F(Manager, AnIdleConnectionIsReplacedOnceItIsClosedOrReleased) {
    ask(0).wait();
    manager->releaseIfIdle();
    ask(1).wait();
    EXPECT_EQ(connections(), 1);

    server->closeConnections();
    ask(2).wait();
    manager->releaseIfIdle(0s);
    ask(3).wait();
    EXPECT_EQ(connections(), 3);
    EXPECT_EQ(server->requests().size(), 4);
}

TEST_F(Manager, ASessionOutlivesAnOutage) {
    const int port = server->port();
    ask(0).wait();
    server.reset();
    EXPECT_THAT(pipeline(3), Each("failed"));
    EXPECT_THAT(failureOf([&] { return ask(0).wait(); }), HasSubstr("refused"));

    // The manager keeps the old URL, so the new server must take the same port.
    server.emplace(standin::ServerOptions{.port = port}).on("/echo", echo);
    EXPECT_THAT(pipeline(2), ElementsAre("0", "1"));
}

TEST_F(Manager, AReplyThatNeverComesIsGivenUpOn) {
    manager = std::make_shared<ConnectionManager>(url, Timeouts{.progress = 20ms});
    // Sends nothing and does not hang up, so only the 20 ms limit can end the wait.
    misbehaveAt(0, Reply::bytes(""));
    EXPECT_THAT(failureOf([&] { return ask(0).wait(); }), HasSubstr("timed out"));
}

TEST_F(Manager, ALargePostBehindLargeRepliesDoesNotDeadlock) {
    const std::string large(12 * kMiB, 'x');
    ask(9).wait();
    misbehaveAt(0, Reply{large}, 2);
    // Two 12 MiB replies come in while a 12 MiB post goes out. If the manager did not read while
    // writing, the buffers would fill and each side would wait for the other.
    const std::vector replies = {ask(0), ask(0), ask(1, Pairs{{"a", large}}), ask(2)};
    EXPECT_EQ(replies[1].wait().body->size(), large.size());
    EXPECT_EQ(*replies[2].wait().body, "1");
    EXPECT_EQ(*replies[3].wait().body, "2");
    EXPECT_EQ(connections(), 1);
}

}  // namespace
}  // namespace ostrel
