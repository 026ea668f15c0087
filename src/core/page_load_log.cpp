#include "core/page_load_log.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/printed.h"
#include "core/session_id.h"

namespace ostrel {
namespace {

constexpr std::string_view kInsert =
    "INSERT INTO pageloads(time, statusbefore, statusafter, statebefore, stateafter, sessionid, "
    "requestedurl, parameters, retrievedurl, pagetext) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";

std::string stateColumn(const std::optional<StateMaps>& state) {
    if (!state) throw InternalError("Invalid state while logging");
    std::vector<std::pair<std::string_view, const StateMap&>> maps;
    maps.reserve(kLastingKinds.size());
    for (const StateKind kind : kLastingKinds) {
        maps.emplace_back(nameOf(kind), (*state)[kind]);
    }
    return printed(maps);
}

void insertRow(Database& db, const LogItem& item) {
    std::string stateBefore;
    std::string stateAfter;
    try {
        stateBefore = stateColumn(item.stateBefore);
        stateAfter = stateColumn(item.stateAfter);
        if (!item.sessionId) throw InternalError("No session id while logging");
    } catch (const std::exception& failure) {
        reportDbFailure(failure, kInsert);
        throw;
    }
    std::optional<std::string> parameters;
    if (item.requestParams) parameters = printed(*item.requestParams);
    dbExec(db, kInsert,
           {printed(item.loadTime), item.statusBefore->text, item.statusAfter->text, stateBefore,
            stateAfter, item.sessionId, item.requestedUrl.text(), parameters,
            item.retrievedUrl.text(), *item.pageText});
}

}  // namespace

void log_page_load(const RefType& ref, LogItem item) {
    if (!canReadState(ref))
        printLine("State invalid while logging and trying to get session state");
    const auto state = stateRef(ref).get();
    if (!state) throw UserError("no state is loaded for this session");
    for (const std::string name : {"character", "ascension number"}) {
        if (!state->maps[StateKind::Session].contains(name)) {
            throw UserError("the session state has no " + name);
        }
    }
    item.sessionId = sessionIdHash(connection(ref).cookieHeader);
    write_pageload(ref, std::move(item));
}

void write_pageload(const RefType& ref, LogItem item) {
    sessionData(ref).queueOnLogDb(
        ref, {[item = std::move(item)](Database& db) { insertRow(db, item); }});
}

}  // namespace ostrel
