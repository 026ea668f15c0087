// Requests on a connection of their own. Each call blocks until its reply is whole, shares nothing
// with other calls, and throws if there is no reply; what the status says is the caller's matter.
#pragma once

#include <optional>
#include <string>

#include "base/text.h"
#include "http/message.h"
#include "http/socket.h"

namespace ostrel {

inline constexpr uint16_t kHttpsPort = 443;

struct HttpReply {
    Uri uri;  ///< of the request
    SharedText body;
    Pairs headers;
    int code;
};

/// Who asks, and which server relative references lead to.
struct ConnectionData {
    std::optional<std::string> cookie;
    std::string userAgent;
    Uri serverUri;
    uint16_t tlsPort = kHttpsPort;
};

/// A GET, or with fields a form POST. The URI is absolute and goes on the wire so.
Request makeRequest(const std::string& userAgent, const std::optional<std::string>& cookie, Uri uri,
                    const Params& fields);

/// "proxy://<OSTREL_USE_PROXY_SERVER>/", if that variable is set.
std::optional<std::string> upstreamProxy();

/// Through the upstream proxy if there is one; else over TLS for "https:", and plain for the rest.
/// A reply that is no HTTP is printed and thrown as UserError "doHTTPreq [<why>]"; a failure of
/// the connection itself is thrown as it is.
HttpReply doHTTPreq(const Request& request, Timeouts timeouts = {});

/// Always over TLS and straight to the host, whatever scheme and port the URI names. Fails as
/// doHTTPreq does, with "doHTTPSreq" in its texts.
HttpReply doHTTPSreq(const Request& request, uint16_t port = kHttpsPort);

/// The body of the reply, be it an error page or a redirect.
std::string httpGet(const std::string& client, const Uri& uri);
std::string httpPost(const std::string& client, const Uri& uri, const Pairs& fields);

/// doHTTPSreq to the server. Of the reply's headers only "Set-Cookie" is kept.
HttpReply httpsRequest(const Uri& uri, const Params& params, const ConnectionData& data);

}  // namespace ostrel
