// One connection of a browser, from its request to its answer.
#include "base/form.h"
#include "base/printed.h"
#include "core/logging.h"
#include "core/platform.h"
#include "core/settings.h"
#include "http/requests.h"
#include "http/server_framing.h"
#include "server/chat_handler.h"
#include "server/proxy_server.h"
#include "server/responses.h"

namespace ostrel {
namespace {

Response textResponse(int code, std::string text) {
    return make_response(code, uncached("text/plain"), std::move(text));
}

// Only the path and the query: a browser's target never chooses where we connect.
Uri normalise(const Uri& target) {
    const bool absolute = !target.scheme.empty();
    // Without a scheme, "//a/b" is a path with one slash too many, and not the host "a".
    std::string path = absolute ? '/' + target.path : target.authority + target.path;
    if (path.starts_with("//")) {
        // Leaves one slash in front: in "///a" the first other character is at 3, so two are
        // erased and "/a" remains. In "//" there is no other character, so the size, 2, stands in
        // for its position and "/" remains.
        path.erase(0, std::min(path.find_first_not_of('/'), path.size()) - 1);
    }
    return {.path = std::move(path), .query = target.query};
}

std::string upstreamUserAgent(const Request& received) {
    std::string agent = fmt::format("{} ({})", clientString, platform_name);
    if (const auto own = lookup(received.headers, "User-Agent")) agent += ' ' + *own;
    // Chrome's own agent names both words and passes unchanged. Safari's names only the first, and
    // the added text supplies the second.
    if (contains(agent, "Safari") && !contains(agent, "Chrome")) {
        agent += " NginxSafariBugWorkaround/1.0 (Faking Chrome/version)";
    }
    return agent;
}

void answerStillLoading(Socket& socket) try {
    ConnFunctionsBundle conn(socket);
    // The request is read although its content is not used: closing a socket with unread input can
    // reset the connection and cost the browser its answer.
    static_cast<void>(receiveHTTP(conn));
    writeResponse(
        conn,
        textResponse(503, "Error: Ostrel is still loading data files. Try again in a minute."));
} catch (const IoError&) {
    // The browser has gone.
}

}  // namespace

// The last stop for an exception of this connection: it is printed here, so a browser that hangs
// up ends its own connection and not the server.
void ProxyServer::serve_connection(Socket& socket) {
    try {
        loaded_ ? handle_connection(socket) : answerStillLoading(socket);
    } catch (const IoError& failure) {
        printLine("proxyError IO: {}", failure.what());
    } catch (const std::exception& failure) {
        printLine("proxyError Some: {}", failure.what());
    }
}

void ProxyServer::handle_connection(Socket& socket) {
    ConnFunctionsBundle conn(socket);
    const auto received = receiveHTTP(conn);
    if (!received) {
        printLine("recverror {}", printed(received.failure()));
        return;
    }
    const Response response = answer(*received);
    // An answer that is ready only after shutdown has begun is dropped.
    if (!finishing_) writeResponse(conn, response);
}

Response ProxyServer::answer(const Request& received) try {
    // Comes before the context is made, so this answer needs neither a session nor the game's
    // address.
    if (received.uri.path == "/ostrel-test") return textResponse(200, "Ostrel is alive.");

    BrowserRequest request{normalise(received.uri)};
    // With an empty body the form stays absent, and the request goes on as a GET even if the
    // browser sent a POST.
    if (!received.body.empty()) request.form = formDecode(received.body);
    const bool isChat = isChatPath(request.uri.path);
    const RefType ref = connectionContext(received, isChat);
    if (isChat) return chatHandler_(request, ref);
    // This thread waits for the job's result, which is why the job may hold request and ref by
    // reference. Chat runs on the connection's own thread instead, and so does not queue behind a
    // slow page.
    return pageWorker_.call([&] { return runPageJob(request, ref); });
} catch (const std::exception& failure) {
    return textResponse(500, std::string("Error:\n\n") + failure.what());
}

RefType ProxyServer::connectionContext(const Request& received, bool isChat) {
    const std::string server = kGameServer.value();
    auto serverUri = parseAbsoluteUri(server);
    if (!serverUri) {
        throw UserError(fmt::format("{} is not an address: {}", kGameServer.variable, server));
    }
    auto cookie = lookup(received.headers, "Cookie");
    // The session has to be looked up before the cookie is moved into the connection below.
    const ServerSessionType session = sessions_.get(cookie, upstreamProxy().value_or(server));
    ConnectionType connection{std::move(cookie), upstreamUserAgent(received), std::move(*serverUri),
                              isChat ? session.chatConnection : session.pageConnection};
    return {.logRefStuff = {isChat ? nullptr : &logs_, &logs_},
            .otherRefStuff = {std::make_shared<ConnectionType>(std::move(connection)),
                              session.sessionDataType},
            .globalRefStuff = &global_};
}

Response ProxyServer::runPageJob(const BrowserRequest& request, const RefType& ref) {
    // Checked when the job starts and not when it is queued, so a job that was still waiting when
    // shutdown began goes no further.
    if (finishing_) throw UserError("Ostrel is shutting down");
    log_browser_request(ref, request.uri, request.form);
    log_url_time(ref, "request", request.uri);
    return log_time_interval(ref, request.label("creating response for: "),
                             [&] { return pageHandler_(request, ref); });
}

}  // namespace ostrel
