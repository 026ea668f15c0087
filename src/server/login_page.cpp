#include "server/login_page.h"

#include "archive/compress.h"
#include "base/console.h"
#include "base/printed.h"
#include "base/secrets.h"
#include "core/session_id.h"
#include "game/api.h"
#include "game/login.h"
#include "game/session_data.h"
#include "game/status_cache.h"
#include "server/page_pipeline.h"
#include "server/responses.h"
#include "state/server_copy.h"
#include "state/store.h"

namespace ostrel {
namespace {

HttpReply forwardLogin(const BrowserRequest& request, const ConnectionType& own) {
    const Pairs& form = request.form.value();
    const ConnectionData data{std::nullopt, own.userAgent, own.serverUri};
    if (lookup(form, "password") == "") {
        printLine("Logging in...");
        return postLogin(request.uri, form, data);
    }
    printLine("Logging in over https...");
    return postHttpsLogin(request.uri, form, data);
}

// If the game keeps the cookie, the browser comes back to this same session, where what was known
// before the login must not pass for what is true after it.
void forgetStatusAndState(SessionDataType& session) {
    session.pageLoadLogging.call([] {});  // the rows on their way still need the state
    session.apiStatusCache.exchange(std::make_shared<StatusSlot>());
    session.loadedState.exchange(nullptr);
}

// With session data of its own: the session that the login arrived in may be another character's.
RefType loginContext(RefType ref, const std::string& cookie) {
    auto withNewCookie = std::make_shared<ConnectionType>(connection(ref));
    withNewCookie->cookieHeader = cookie;
    if (sessionIdHash(cookie) == sessionIdHash(connection(ref).cookieHeader)) {
        forgetStatusAndState(sessionData(ref));
    }
    ref.otherRefStuff = {std::move(withNewCookie), newSessionData()};
    return makeRequestRef(std::move(ref));
}

Response enterGame(const RefType& ref, const HttpReply& reply) {
    printLine("login.php getting state");
    const ApiInfo info = getApiInfo(ref);
    const std::string name = info.apiName();
    const Integer ascension = info.apiAscension();
    const ConnectionType& own = connection(ref);
    printLine("New login: {}",
              printed(std::tuple(sessionIdHash(own.cookieHeader), own.serverUri, name, ascension)));
    printLine("Logging in as {} (ascension {})", name, ascension.get_str());
    printLine("  loaded settings: {}", fetchServerState(ref).value_or("nothing"));

    runInBackground([&logs = ref.globalRefStuff->databases.logs, name, ascension] {
        compress_old_logs(logs, name, ascension);
    });

    // A page may hold the form token in any shape, not only as a parameter.
    const auto token = canReadState(ref) ? getState(ref, StateKind::Session, "pwd") : std::nullopt;
    printLine("login.php redirect\n  pt: {}", maskLiteral(*reply.body, token.value_or("")));
    return make_redirect_response(*reply.body,
                                  concatenate({reply.headers, Pairs{{"Location", "game.php"}}}));
}

}  // namespace

Response handleLogin(const BrowserRequest& request, const RefType& ref) {
    const HttpReply reply = forwardLogin(request, connection(ref));
    printLine("Login fetch {}, gave {}", printed(request.uri.path), printed(reply.uri.path));

    const auto cookie = lookup(reply.headers, "Set-Cookie");
    if (!cookie) {
        printLine("Error: No cookie from logging in!\n  headers: {}\n  url: {}",
                  printed(reply.headers), reply.uri.text());
        return makeResponse(ref, request, reply.uri, *reply.body, reply.headers);
    }
    try {
        return enterGame(loginContext(ref, *cookie), reply);
    } catch (const std::exception& failure) {
        printLine(
            "Error: Failed to read state. This can happen if you try to log in for the first time "
            "in a day while in combat, in a choice adventure or in valhalla.\nLogin error: {}",
            failure.what());
        return make_redirect_response(*reply.body, reply.headers);
    }
}

}  // namespace ostrel
