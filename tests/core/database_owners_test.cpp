#include "core/database_owners.h"

#include <filesystem>
#include <latch>

#include "support/server_fixture.h"

namespace ostrel {
namespace {

class Owners : public ServerFixture {
protected:
    void queue(const std::string& sql, DbAction::Commit commit = DbAction::Commit::Shared) {
        owners.queue("db", {[sql](Database& db) { dbExec(db, sql); }, commit});
    }

    std::vector<std::string> stored() {
        owners.flush();
        return selectRows(path, "SELECT a FROM t;");
    }

    const std::string path = "data/state/db";
    DatabaseOwners owners{"state", "test", "CREATE TABLE IF NOT EXISTS t(a NOT NULL);"};
};

TEST_F(Owners, AFailingActionCostsNoOther) {
    std::latch allQueued(1);
    owners.queue("db", {[&](Database&) { allQueued.wait(); }, DbAction::Commit::Own});
    queue("INSERT INTO t VALUES(1);");
    queue("INSERT OR ROLLBACK INTO t VALUES(NULL);");
    queue("INSERT INTO t VALUES(2);");
    owners.queue("db", {[](Database& db) {
                            db.run("BEGIN");
                            db.run("DELETE FROM t;");
                            throw std::runtime_error("half way");
                        },
                        DbAction::Commit::Own});
    queue("INSERT INTO t VALUES(3);");
    queue("INSERT INTO t VALUES(4);");
    allQueued.count_down();

    EXPECT_THAT(stored(), ElementsAre("1", "2", "3", "4"));
    EXPECT_THAT(console.take(), AllOf(StartsWith("opening test db: db\ndb exception: NOT NULL"),
                                      EndsWith("\nhalf way\n")));
}

TEST_F(Owners, AFileThatCannotBeOpenedFailsTheCallerAndIsTriedAgain) {
    putFile(path, std::string(1000, 'x'));
    EXPECT_EQ(failureOf([&] { queue("INSERT INTO t VALUES(1);"); }), "file is not a database");
    removeFile(path);
    queue("INSERT INTO t VALUES(2);");
    EXPECT_THAT(stored(), ElementsAre("2"));
}

TEST_F(Owners, AFileAtRestHasItsRowsAndIsNotWrittenOnceRemoved) {
    queue("INSERT INTO t VALUES(1);");
    owners.withFileAtRest("db", [&] { std::filesystem::rename(path, "moved"); });
    queue("INSERT INTO t VALUES(2);");
    EXPECT_THAT(stored(), ElementsAre("2"));
    EXPECT_THAT(selectRows("moved", "SELECT a FROM t;"), ElementsAre("1"));
}

TEST_F(Owners, AFileAtRestHasItsJournalRolledBack) {
    // A copy taken in the middle of a transaction that has spilled is what a crash leaves.
    Database victim("victim");
    for (const char* sql :
         {"CREATE TABLE t(a);", "INSERT INTO t VALUES(1);", "PRAGMA cache_size = 1;", "BEGIN",
          "DELETE FROM t;", "INSERT INTO t VALUES(zeroblob(1000000));"}) {
        victim.run(sql);
    }
    putFile(path, readFile("victim"));
    putFile(path + "-journal", readFile("victim-journal"));

    owners.withFileAtRest("db", [&] { writeFile("copy", readFile(path)); });
    EXPECT_THAT(filesIn("data/state"), ElementsAre("db"));
    EXPECT_THAT(selectRows("copy", "SELECT a FROM t;"), ElementsAre("1"));
}

}  // namespace
}  // namespace ostrel
