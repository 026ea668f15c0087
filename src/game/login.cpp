/*
 * Sends a login form by one of two routes and hands the reply back. Each function takes the
 * connection data by value, so clearing the cookie leaves the caller's data as they were.
 */
#include "game/login.h"

#include "base/console.h"
#include "base/printed.h"
#include "base/secrets.h"
#include "http/redirects.h"

namespace ostrel {

HttpReply postLogin(const Uri& uri, const Pairs& form, ConnectionData data) {
    printLine("posting login!");
    data.cookie.reset();
    HttpReply reply = doRequest(uri, form, std::move(data), false);
    reply.headers = headersNamed(std::move(reply.headers), {"Location", "Set-Cookie"});
    return reply;
}

HttpReply postHttpsLogin(const Uri& uri, const Pairs& form, ConnectionData data) {
    printLine("posting https login!");
    data.cookie.reset();
    HttpReply reply = httpsRequest(uri, form, data);
    // The values are masked on a copy, because the reply that is returned must still carry the
    // real cookies.
    Pairs cookies = reply.headers;
    for (auto& cookie : cookies) cookie.second = maskCookie(cookie.second);
    printLine("response: {} | {}", reply.uri.text(), printed(cookies));
    printLine("response: {}", *reply.body);
    return reply;
}

}  // namespace ostrel
