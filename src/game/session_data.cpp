/*
 * Builds a session whose two database callbacks pass actions on to the queues in the global data.
 * The callbacks capture nothing and take the context as an argument, so they serve whichever
 * request calls them.
 */
#include "game/session_data.h"

#include "core/page_load_log.h"
#include "game/api.h"
#include "game/status_cache.h"

namespace ostrel {

std::shared_ptr<SessionDataType> newSessionData() {
    auto session = std::make_shared<SessionDataType>();
    // Status getters call get() on the session's slot without a check, so there must be one from
    // the start; its first get() fetches the status.
    session->apiStatusCache.exchange(std::make_shared<StatusSlot>());
    session->queueOnLogDb = [](const RefType& ref, DbAction action) {
        const ApiInfo info = getApiInfo(ref);
        ref.globalRefStuff->databases.logs.queue(logFileName(info.apiName(), info.apiAscension()),
                                                 std::move(action));
    };
    // The file is keyed by the character's name alone, so unlike the log it stays the same when
    // the ascension number changes.
    session->queueOnStateDb = [](const RefType& ref, DbAction action) {
        ref.globalRefStuff->databases.states.queue(
            "character-" + getApiInfo(ref).apiName() + ".state.sqlite3", std::move(action));
    };
    return session;
}

}  // namespace ostrel
