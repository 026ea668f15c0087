/*
 * Sends requests to a server on this machine and checks both ends: what the caller gets, or which
 * failure is thrown, and what the server saw. httpGet gives just a body, while doRequest also
 * carries cookies through redirects and returns the status, the headers and the final address. The
 * server's list of requests grows during a test, so counts are taken by path or before other
 * requests are made.
 */
#include "http/requests.h"

#include "http/client_framing.h"
#include "http/redirects.h"
#include "standin/standin.h"
#include "support/helpers.h"
#include "support/sandbox.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using standin::Reply;

constexpr size_t kMiB = size_t{1} << 20;

class Requests : public testing::Test {
protected:
    std::string get(const std::string& path) { return httpGet("me", mkuri(server.url(path))); }

    HttpReply follow(const std::string& path, bool noFollow = false) {
        // The fields are empty but present, which makes the first request a POST. The cookie
        // stands before the agent here, the other way round from makeRequest.
        return doRequest(mkuri(path), Pairs(), {"old=1", "me", mkuri(server.url())}, noFollow);
    }

    Sandbox sandbox;
    ConsoleCapture console;
    standin::StandIn server;
};

TEST(RequestText, HasAnAbsoluteTargetAndItsHeadersInOrder) {
    // An empty path becomes /, and the fields are form-encoded: the space becomes + and the byte
    // E9 becomes %E9, which makes the eight characters a=x+y%E9.
    EXPECT_EQ(requestText(makeRequest("me", "c=1", mkuri("http://h:8?q"), Pairs{{"a", "x y\xE9"}})),
              "POST http://h:8/?q HTTP/1.1\r\nCookie: c=1\r\nUser-Agent: me\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 8\r\n"
              "Host: h:8\r\n\r\na=x+y%E9");
}

TEST_F(Requests, AnyReplyIsABody) {
    server.on("/a", Reply{everyByte(), 404});
    EXPECT_EQ(get("/a"), everyByte());
    EXPECT_EQ(server.requests()[0].header("Connection"), "close");
}

TEST_F(Requests, NoReplyIsAFailure) {
    server.on("/a", Reply::bytesThenHangUp(""));
    EXPECT_EQ(failureOf([&] { return get("/a"); }), "user error (doHTTPreq [Left ErrorClosed])");
    EXPECT_EQ(console.take(), "doHTTPreq: Left ErrorClosed\n");

    // A 417 is not passed on as a body like the 404 above: the request is repeated, and when the
    // tries run out the call fails.
    server.on("/417", Reply{"no", 417});
    EXPECT_THAT(failureOf([&] { return get("/417"); }), HasSubstr("Left (ErrorMisc \"answered"));
    EXPECT_EQ(server.requests("/417").size(), 1 + kMaxRetries);

    EXPECT_EQ(failureOf([] { return httpGet("me", mkuri("http://a..b/")); }),
              R"(user error (openTCPConnection: host lookup failure for "a..b"))");
    // 65616 is 65536 + 80, so a port cut to 16 bits would quietly become 80.
    EXPECT_THAT(failureOf([] { return httpGet("me", mkuri("http://127.0.0.1:65616/")); }),
                HasSubstr("No host and port"));
}

TEST_F(Requests, ASilentServerIsGivenUpOn) {
    // Nothing accepts or reads on this socket, but the system still completes the connection, so
    // the wait begins only after connecting.
    const Descriptor deaf = listenOn(0);
    const Uri uri = mkuri("http://127.0.0.1:" + std::to_string(portOf(deaf)) + "/");
    // The request without fields is sent whole and then waits for a reply. With 16 MiB of fields
    // the socket buffers fill up and the sending itself stalls.
    for (const auto& [fields, failure] : std::vector<std::pair<Params, std::string>>{
             {std::nullopt, "receive: "}, {Pairs{{"a", std::string(16 * kMiB, 'x')}}, "send: "}}) {
        const Request request = makeRequest("me", {}, uri, fields);
        EXPECT_THAT(failureOf([&] { return doHTTPreq(request, {.progress = 20ms}); }),
                    AllOf(StartsWith(failure), HasSubstr("timed out")));
    }
}

TEST_F(Requests, AnUpstreamProxyGetsEvenHttps) {
    sandbox.setEnv("OSTREL_USE_PROXY_SERVER", "127.0.0.1:" + std::to_string(server.port()));
    // far.invalid cannot be resolved, so the request arrives only if the proxy is given the full
    // https address.
    httpPost("me", mkuri("https://far.invalid/a"), {});
    const auto seen = server.requests().at(0);
    EXPECT_EQ(seen.method + ' ' + seen.target, "POST https://far.invalid/a");
}

TEST_F(Requests, RedirectsAreFollowedWithTheirCookies) {
    // This Location is not a valid URL. Its space becomes + and it is taken from the root, hence
    // /page+two and not /dir/page+two.
    server.on("/dir/1", Reply{"", 302, {{"set-cookie", "a=1; path=/"}, {"Location", "page two"}}});
    server.on("/page+two", Reply{"", 301, {{"Location", server.url("/3")}, {"Set-Cookie", "b=2"}}});
    server.on("/3", Reply{"end"});

    const HttpReply reply = follow("/dir/1");
    EXPECT_EQ(*reply.body, "end");
    EXPECT_EQ(reply.uri.text(), server.url("/3"));
    // Cookies set on the way are put before the headers of the last reply; otherwise the caller
    // would not learn of them.
    EXPECT_THAT(reply.headers, ElementsAre(Pair("Set-Cookie", "a=1; path=/"),
                                           Pair("Set-Cookie", "b=2"), Pair("Content-Length", "3")));
    std::vector<std::string> seen;
    for (const auto& hop : server.requests())
        seen.push_back(hop.method + ' ' + hop.header("Cookie"));
    // Each hop sends the cookie set by the reply before it, in place of the earlier one, and the
    // method changes to GET after the first redirect.
    EXPECT_THAT(seen, ElementsAre("POST old=1", "GET a=1", "GET b=2"));
    EXPECT_EQ(console.take(),
              "set-cookie_single: a=***\n"
              "parse failure, invalid URL received from server: \"page two\"\n"
              "set-cookie_single: b=***\n");
    EXPECT_EQ(follow("/dir/1", true).code, 302);
}

TEST_F(Requests, RedirectsThatLeadNowhereFail) {
    server.on("/loop", Reply::redirect("/loop"));
    server.on("/bare", Reply{"", 302});
    server.on("/bad", Reply::redirect("%"));
    EXPECT_EQ(failureOf([&] { return follow("/loop"); }), "user error (too many redirects)");
    // The first request and 20 redirects.
    EXPECT_EQ(server.requests().size(), 21);
    EXPECT_EQ(failureOf([&] { return follow("/bare"); }),
              R"(InternalError "Error parsing redirect: No location header")");
    EXPECT_THAT(failureOf([&] { return follow("/bad"); }), HasSubstr("no URL"));
}

}  // namespace
}  // namespace ostrel
