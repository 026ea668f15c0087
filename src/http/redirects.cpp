#include "http/redirects.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/printed.h"
#include "base/secrets.h"

namespace ostrel {

RedirectBudget RedirectBudget::spendOne() const {
    if (left_ == 0) throw UserError("too many redirects");
    RedirectBudget after;
    after.left_ = left_ - 1;
    return after;
}

HttpReply doRequest(const Uri& uri, const Params& params, ConnectionData data, bool noFollow,
                    RedirectBudget budget) {
    HttpReply reply =
        doHTTPreq(makeRequest(data.userAgent, data.cookie, resolve(uri, data.serverUri), params));
    if (auto cookie = cookieSetBy(reply, "set-cookie_single: ")) data.cookie = std::move(cookie);
    if (noFollow || !isRedirect(reply)) return reply;

    const Uri location = parseRedirectLocation(redirectLocation(reply),
                                               "parse failure, invalid URL received from server: ");
    HttpReply last = doRequest(location, std::nullopt, std::move(data), false, budget.spendOne());
    last.headers = concatenate({headersNamed(reply.headers, {"Set-Cookie"}), last.headers});
    return last;
}

std::string redirectLocation(const HttpReply& reply) {
    auto location = lookup(reply.headers, "Location");
    if (!location) throw InternalError("Error parsing redirect: No location header");
    return std::move(*location);
}

Uri parseRedirectLocation(const std::string& location, std::string_view consoleText) {
    if (auto uri = parseUriReference(location)) return std::move(*uri);
    printLine("{}{}", consoleText, printed(location));
    if (auto uri = parseUriReference(replaceAll(location, ' ', "+"))) return std::move(*uri);
    throw UserError("redirect to a location that is no URL: " + printed(location));
}

std::optional<std::string> cookieSetBy(const HttpReply& reply, std::string_view consoleText) {
    auto cookie = lookup(reply.headers, "Set-Cookie");
    if (cookie) {
        *cookie = cookie->substr(0, cookie->find(';'));
        printLine("{}{}", consoleText, maskCookie(*cookie));
    }
    return cookie;
}

}  // namespace ostrel
