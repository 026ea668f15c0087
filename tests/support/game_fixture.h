#pragma once

#include "game/connection_manager.h"
#include "game/piped_request.h"
#include "game/session_data.h"
#include "game/status_cache.h"
#include "standin/standin.h"
#include "support/server_fixture.h"

namespace ostrel {

using standin::Reply;

/// A browser session in which "Bob" is logged in to the stand-in.
class GameFixture : public ServerFixture {
protected:
    GameFixture() {
        for (const auto& [name, value] : server.settings()) sandbox.setEnv(name, value);
    }

    // Background work may still use the server and the session, which are destroyed right after
    // this body, so it has to end first.
    ~GameFixture() override { settle(); }

    /// The context of a page request in a new session. Its pages pass through no script.
    RefType newSession(const std::string& name = "Bob") {
        RefType context = serverContext();
        context.otherRefStuff = {std::make_shared<ConnectionType>(ConnectionType{
                                     server.game().logIn(name), "agent", mkuri(server.url()),
                                     connectionManager(server.url())}),
                                 newSessionData()};
        context.processingRefStuff = {unprocessedPage, pageFetchRawPage, pipedRequest,
                                      getCachedApiStatus};
        return context;
    }

    // Waits for the page, so whatever the request changed in the game is in place on return.
    RawPage fetch(const std::string& url, const Params& params = {}) {
        return pageFetchRawPage(ref, mkuri(url), params).wait();
    }

    // Has to be declared before `ref`, whose initialiser logs in to it.
    standin::StandIn server;
    RefType ref = newSession();

private:
    static Waiter<Page> unprocessedPage(const RefType& context, const Uri& uri,
                                        const Params& params) {
        return refFetchRawPage(context, uri, params).then([](const Waiter<RawPage>& raw) {
            return Page{raw.wait().body, raw.wait().uri};
        });
    }
};

}  // namespace ostrel
