/*
 * Brings the session's maps in line with the key given by the current status and cookie: a kept
 * state with that key is returned at once, otherwise the tables are read and the loaded state is
 * replaced.
 */
#include "state/loading.h"

#include "core/logging.h"
#include "game/api.h"
#include "state/tables.h"

namespace ostrel {
namespace {

StateMaps readMaps(Database& db, const SessionKey& key, const ApiInfo& info) {
    auto session = readTable(db, tablename(key, StateKind::Session));
    // A table just created is empty, so its map is seeded from the status: on day 3 of ascension
    // 12 it gets "12" and "3". A malformed table gives no map and is not seeded.
    if (session && !session->contains("character")) {
        printLine("DB:Retrieving session data...");
        printLine("DB:retrieved name={}", key.name);
        session = {{"character", key.name},
                   {"pwd", info.apiPwd()},
                   {"ascension number", key.ascension.get_str()},
                   {"day", key.day.get_str()}};
    }
    StateMaps maps;
    maps.replace(StateKind::Session, std::move(session));
    for (const StateKind kind : kLastingKinds)
        maps.replace(kind, readTable(db, tablename(key, kind)));
    return maps;
}

}  // namespace

StateMaps loadStateFromDB(const RefType& ref) {
    // Key, file and tables must all come from one status.
    const RefType fixed = withFixedStatus(ref, apiStatusText(ref));
    const SessionKey key = sessionKey(fixed);
    SessionDataType& session = sessionData(ref);
    if (const auto kept = session.loadedState.get(); kept && kept->key == key) return kept->maps;

    return log_time_interval(ref, "read state from db", [&] {
        printLine("loading state from DB...");
        LuaInstances dropped;  // closed after the lock is gone: their finalisers may change state
        // Changes take this lock too, so each has either queued its row before this read or is
        // applied to the state loaded here.
        const std::lock_guard inOrder(session.stateChangeOrder);
        StateMaps maps;
        // Throws if reading fails, before either exchange below has touched the session.
        runOnStateDb(fixed, [&](Database& db) { maps = readMaps(db, key, getApiInfo(fixed)); });
        dropped = session.luaInstances.exchange({});
        session.loadedState.exchange(std::make_shared<LoadedState>(LoadedState{key, maps}));
        return maps;
    });
}

}  // namespace ostrel
