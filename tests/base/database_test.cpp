#include "base/database.h"

#include <thread>

#include "base/files.h"
#include "support/helpers.h"
#include "support/sandbox.h"

namespace ostrel {
namespace {

TEST(Database, StoresEachByteAsOneCharacter) {
    Database db(":memory:");
    const DbRow row = dbQuery(db, "SELECT ?, hex(?), typeof(?), ?, -5;",
                              {everyByte(), "\xE9", std::string_view(), std::nullopt})[0];
    EXPECT_EQ(row[0].text(), everyByte());
    EXPECT_EQ(row[1].text(), "C3A9");
    EXPECT_EQ(row[2].text(), "text");
    EXPECT_EQ(row[3].text(), std::nullopt);
    EXPECT_EQ(row[4].text(), "-5");
}

TEST(Database, ReadsWhatOthersStored) {
    Database db(":memory:");
    const DbRow row = dbQuery(db, "SELECT char(8364), CAST(x'41E942' AS TEXT), 1.5, x'00';")[0];
    EXPECT_EQ(row[0].text(), "\xE2\x82\xAC");
    EXPECT_EQ(row[1].text(),
              "A\xEF\xBF\xBD"
              "B");
    for (const DbValue& odd : {row[2], row[3]}) {
        EXPECT_EQ(failureOf([&] { return odd.text(); }),
                  R"(InternalError "Unexpected database contents")");
    }
}

TEST(Database, ReportsAFailureAndPassesItOn) {
    ConsoleCapture console;
    Database db(":memory:");
    EXPECT_EQ(failureOf([&] { dbExec(db, "SELECT * FROM t;"); }), "no such table: t");
    EXPECT_EQ(console.take(), "db exception: no such table: t\n  for query: SELECT * FROM t;\n");
}

TEST(Database, WaitsForAReader) {
    const Sandbox sandbox;
    Database writer("db");
    writer.run("CREATE TABLE t(a);");
    Database reader("db");
    reader.run("BEGIN");
    reader.run("SELECT * FROM t;");
    std::atomic<bool> gaveUp = false;
    const std::jthread visitor([&] {
        // With its journal in place, the writer has only the commit left, which we are blocking.
        while (!fileExists("db-journal") && !gaveUp) std::this_thread::yield();
        reader.run("COMMIT");
    });
    EXPECT_EQ(failureOf([&] { return writer.run("INSERT INTO t VALUES(1);"); }), "no failure");
    gaveUp = true;
}

}  // namespace
}  // namespace ostrel
