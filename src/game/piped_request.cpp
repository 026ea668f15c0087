/*
 * Sends page requests down the session's request channel and turns each reply into a page. send()
 * submits a hop and attaches receive() as its continuation, which logs the time taken and then
 * returns the page or follows the redirect. A relative redirect goes back through send() as a new
 * hop, while an absolute one gets a request outside the channel. The hop travels along by value,
 * with its redirect budget and the status slot that the finished page passes on.
 */
#include "game/piped_request.h"

#include <algorithm>

#include "core/connection_errors.h"
#include "core/logging.h"
#include "game/api.h"
#include "game/connection_manager.h"
#include "game/status_cache.h"
#include "http/redirects.h"

namespace ostrel {
namespace {

// One request of a fetch; a relative redirect makes another.
struct Hop {
    RefType ref;
    Uri uri;
    Params params;
    bool statusStale;
    RedirectBudget budget;
    UtcTime start = utcNow();
    // Stays null unless the hop makes the status stale; submit() then fills it.
    std::shared_ptr<StatusSlot> statusAfter;
};

Waiter<RawPage> send(Hop hop);

const HttpReply& awaitReply(const Hop& hop, const Waiter<HttpReply>& pending) {
    try {
        return pending.wait();
    } catch (const std::exception&) {
        // The original failure goes along as the cause, and the address is made absolute so that
        // the error names the server too.
        throw HttpRequestException(resolve(hop.uri, connection(hop.ref).serverUri),
                                   std::current_exception());
    }
}

RawPage followRedirect(const Hop& hop, const HttpReply& reply,
                       const std::optional<std::string>& newCookie) {
    const std::string location = redirectLocation(reply);
    if (const auto absolute = parseAbsoluteUri(location)) {
        const ConnectionType& own = connection(hop.ref);
        // A cookie set by the redirecting reply takes precedence over the one that the context was
        // made with.
        const ConnectionData data{newCookie ? newCookie : own.cookieHeader, own.userAgent,
                                  own.serverUri};
        HttpReply last = doRequest(*absolute, std::nullopt, data, false, hop.budget.spendOne());
        return {last.body, last.uri, last.headers, hop.statusAfter};
    }
    const Uri relative =
        parseRedirectLocation(location, "parse failure, invalid URL from server: ");
    // The wait happens inside the continuation, so the first waiter completes only with the final
    // page. Staleness is handed on, so the page behind the redirect gets a status requested after
    // it.
    RawPage page =
        send({hop.ref, relative, std::nullopt, hop.statusStale, hop.budget.spendOne()}).wait();
    // The inner hop has already put its own redirect headers in front. For relative redirects from
    // A to B to C the order is thus A's, B's, then all of C's.
    page.headers =
        concatenate({headersNamed(reply.headers, {"Set-Cookie", "Location"}), page.headers});
    return page;
}

RawPage receive(const Hop& hop, const Waiter<HttpReply>& pending) {
    const HttpReply& reply = awaitReply(hop, pending);
    // A request is not charged for the time that it stood behind the one before.
    const UtcTime end = utcNow();
    // Reading and replacing in one step gives each reply a different predecessor, even if two are
    // received at the same moment.
    const UtcTime previousEnd = sessionData(hop.ref).lastResponseTime.exchange(end);
    // With a start at 10 and an end at 15, a previous end at 12 charges 3 and one at 7 charges 5.
    // A previous end later than 15 charges 0. The inner min() keeps the lower bound from passing
    // the upper one, which clamp() requires, should the clock be set back.
    log_http_line(hop.ref, hop.uri, hop.params,
                  end - std::clamp(previousEnd, std::min(hop.start, end), end));

    const auto newCookie = cookieSetBy(reply, "set-cookie_pipe: ");
    if (isRedirect(reply)) return followRedirect(hop, reply, newCookie);
    return {reply.body, reply.uri, reply.headers, hop.statusAfter};
}

Waiter<HttpReply> submit(Hop& hop) {
    const ConnectionType& own = connection(hop.ref);
    Request request =
        makeRequest(own.userAgent, own.cookieHeader, resolve(hop.uri, own.serverUri), hop.params);
    if (!hop.statusStale) return own.requestChannel->submit(std::move(request));

    // Under the lock, so that the session is left with the status of the page that was sent last.
    const auto cache = sessionData(hop.ref).apiStatusCache.lock();
    // The page must be submitted before the status is requested, since the channel keeps the order
    // of submission; the other way round, the slot would hold the status from before the page.
    Waiter<HttpReply> reply = own.requestChannel->submit(std::move(request));
    *cache = hop.statusAfter = std::make_shared<StatusSlot>(refreshStatus(hop.ref));
    return reply;
}

Waiter<RawPage> send(Hop hop) {
    // This has to come before the hop is moved into the continuation, because submit() writes the
    // new slot into it.
    const Waiter<HttpReply> reply = submit(hop);
    return reply.then(
        [hop = std::move(hop)](const Waiter<HttpReply>& pending) { return receive(hop, pending); });
}

}  // namespace

Waiter<RawPage> pipedRequest(const RefType& ref, const Uri& uri, const Params& params,
                             bool statusStale) {
    return send({ref, uri, params, statusStale});
}

Waiter<RawPage> pageFetchRawPage(const RefType& ref, const Uri& uri, const Params& params) {
    // Logged before anything is queued, so the line is there even if no reply comes.
    log_file_retrieval(ref, uri, params);
    return refFetchPiped(ref, uri, params, true);
}

}  // namespace ostrel
