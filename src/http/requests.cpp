#include "http/requests.h"

#include "base/console.h"
#include "base/environment.h"
#include "base/form.h"
#include "base/printed.h"
#include "http/client_framing.h"
#include "http/framing.h"
#include "http/tls.h"

namespace ostrel {
namespace {

Framed<Response> exchange(ByteStream& stream, const Request& request) {
    ConnFunctionsBundle conn(stream);
    conn.connPut(requestText(request));
    conn.connFlush();
    return readResponse(conn, getResponseHead(conn), request);
}

Framed<Response> openSslConnection(const Request& request, uint16_t port, Timeouts timeouts) {
    SslConn tls({endpointOf(request.uri).host, port}, timeouts);
    auto result = exchange(tls, request);
    tls.sendCloseAlert();
    return result;
}

Framed<Response> sendPlainRequest(Request request, Timeouts timeouts) {
    const auto proxy = upstreamProxy();
    const Endpoint peer = endpointOf(proxy ? mkuri(*proxy) : request.uri);
    const auto socket = openTCPConnection(peer, timeouts);
    request.headers.emplace(request.headers.begin(), "Connection", "close");
    return hangUpAsValue([&] { return exchange(*socket, request); });
}

template <class Send>
HttpReply replyOf(std::string_view caller, const Request& request, Send send) {
    Framed<Response> result = send();
    for (int retries = 0; result && result->code == kExpectationFailed; ++retries) {
        result = retries < kMaxRetries ? send() : tooManyRetries();
    }
    if (!result) {
        const std::string shown = printed(Framed<int>(result.failure()));
        printLine("{}: {}", caller, shown);
        throw UserError(fmt::format("{} [{}]", caller, shown));
    }
    return {request.uri, share(std::move(result->body)), std::move(result->headers), result->code};
}

}  // namespace

Request makeRequest(const std::string& userAgent, const std::optional<std::string>& cookie, Uri uri,
                    const Params& fields) {
    Request request{std::move(uri), fields ? "POST" : "GET"};
    Pairs& headers = request.headers;
    if (cookie) headers.emplace_back("Cookie", *cookie);
    headers.emplace_back("User-Agent", userAgent);
    if (fields) {
        request.body = formEncode(*fields);
        headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
        headers.emplace_back("Content-Length", std::to_string(request.body.size()));
    }
    if (!request.uri.authority.empty()) headers.emplace_back("Host", request.uri.hostAndPort());
    return request;
}

std::optional<std::string> upstreamProxy() {
    const auto setting = getEnvVar("OSTREL_USE_PROXY_SERVER");
    return setting ? std::optional("proxy://" + *setting + '/') : std::nullopt;
}

HttpReply doHTTPreq(const Request& request, Timeouts timeouts) {
    const bool secure = request.uri.scheme == "https:" && !upstreamProxy();
    return replyOf("doHTTPreq", request, [&] {
        return secure ? openSslConnection(request, kHttpsPort, timeouts)
                      : sendPlainRequest(request, timeouts);
    });
}

HttpReply doHTTPSreq(const Request& request, uint16_t port) {
    return replyOf("doHTTPSreq", request, [&] { return openSslConnection(request, port, {}); });
}

std::string httpGet(const std::string& client, const Uri& uri) {
    return *doHTTPreq(makeRequest(client, std::nullopt, uri, std::nullopt)).body;
}

std::string httpPost(const std::string& client, const Uri& uri, const Pairs& fields) {
    return *doHTTPreq(makeRequest(client, std::nullopt, uri, fields)).body;
}

HttpReply httpsRequest(const Uri& uri, const Params& params, const ConnectionData& data) {
    HttpReply reply =
        doHTTPSreq(makeRequest(data.userAgent, data.cookie, resolve(uri, data.serverUri), params),
                   data.tlsPort);
    reply.headers = headersNamed(std::move(reply.headers), {"Set-Cookie"});
    return reply;
}

}  // namespace ostrel
