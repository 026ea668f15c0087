/*
 * Gives each kind of state its table in the character's database, and reads, changes or rewrites
 * those tables. The functions that take a Database do the SQL; queueRowChange and runOnStateDb
 * hand such work to the session's database queue, the first without waiting and the second until
 * it is done. Tables are created on use, so a new day needs no preparation.
 */
#include "state/tables.h"

#include "base/errors.h"
#include "core/session_id.h"
#include "game/api.h"

namespace ostrel {
namespace {

void createTable(Database& db, const std::string& table) {
    dbExec(db, "CREATE TABLE IF NOT EXISTS " + table +
                   "(name TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY(name));");
}

void setRow(Database& db, const std::string& table, std::string_view name, std::string_view value) {
    // The primary key on name makes this replace an existing row. Name and value are bound as
    // parameters, so quotes in them need no escaping.
    dbExec(db, "INSERT OR REPLACE INTO " + table + "(name, value) VALUES(?, ?);", {name, value});
}

}  // namespace

SessionKey sessionKey(const RefType& ref) {
    const ApiInfo info = getApiInfo(ref);
    return {info.apiName(), info.apiAscension(), info.apiDaysThisRun(),
            sessionIdHash(connection(ref).cookieHeader)};
}

// Table names go into SQL as they are, so they are made of numbers and a digest only.
std::string tablename(const SessionKey& key, StateKind kind) {
    const std::string ascension = key.ascension.get_str();
    // The day number alone would repeat: day 3 of ascension 12 gives "12_3", and day 3 of
    // ascension 13 gives "13_3".
    const std::string day = ascension + '_' + key.day.get_str();
    switch (kind) {
        case StateKind::Character:
            return "character";
        case StateKind::Ascension:
            return "ascension_" + ascension;
        case StateKind::Day:
            return "day_" + day;
        case StateKind::Session:
            if (!key.sessionId) throw InternalError("The browser sent no session cookie");
            return "session_" + day + '_' + *key.sessionId;
        case StateKind::Request:
            break;
    }
    throw InternalError("Invalid state table type: " + std::string(nameOf(kind)));
}

void queueRowChange(const RefType& ref, StateKind kind, std::string name,
                    std::optional<std::string> value) {
    // The table name is fixed now, not when the queue gets to it, so a change made just before a
    // new day still lands in the old day's table. An invalid kind throws here, before anything is
    // queued.
    auto change = [table = tablename(sessionKey(ref), kind), name = std::move(name),
                   value = std::move(value)](Database& db) {
        createTable(db, table);
        if (value) {
            setRow(db, table, name, *value);
        } else {
            dbExec(db, "DELETE FROM " + table + " WHERE name = ?;", {name});
        }
    };
    sessionData(ref).queueOnStateDb(ref, {std::move(change)});
}

void runOnStateDb(const RefType& ref, const std::function<void(Database&)>& action) {
    auto promise = std::make_shared<Promise<bool>>();
    const Waiter<bool> done = promise->waiter();
    // The action is captured by reference, which holds only because done.wait() below keeps the
    // caller's object alive until it has run.
    auto runAndTell = [&action, promise = std::move(promise)](Database& db) {
        try {
            action(db);
        } catch (...) {
            // The waiting caller gets the failure through the promise; the rethrow passes it to
            // the queue as well.
            promise->fail(std::current_exception());
            throw;
        }
        promise->set(true);
    };
    sessionData(ref).queueOnStateDb(ref, {std::move(runAndTell), DbAction::Commit::Own});
    done.wait();
}

std::optional<StateMap> readTable(Database& db, const std::string& table) {
    createTable(db, table);
    StateMap map;
    for (DbRow& row : dbQuery(db, "SELECT name, value FROM " + table + ";")) {
        for (const DbValue& column : row) {
            if (column.kind == DbValue::Kind::Null || column.kind == DbValue::Kind::Other) {
                // One bad column voids the whole read, including the rows already gathered. An
                // empty table gives an empty map instead, and readMaps relies on that difference.
                return std::nullopt;
            }
        }
        map[row[0].content] = std::move(row[1].content);
    }
    return map;
}

void rewriteTable(Database& db, const std::string& table, const StateMap& map) {
    createTable(db, table);
    // Clears the table first, so that names no longer in the map do not survive. The caller must
    // hold a transaction for the clearing and refilling to count as one step.
    dbExec(db, "DELETE FROM " + table + ";");
    for (const auto& [name, value] : map) setRow(db, table, name, value);
}

}  // namespace ostrel
