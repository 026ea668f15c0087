/*
 * Tests the state that scripts keep, as it passes between the maps in memory, the SQLite file of
 * the character and the copy inside the action bar on the game's side. A change made with setState
 * goes to all three, with exceptions tested below; loadStateFromDB reads the file and
 * fetchServerState merges the game's copy. Tests simulate a new start of the program with restart,
 * and another computer by removing the files as well, so that the game's copy is all that is left.
 */
#include <fmt/core.h>

#include <filesystem>

#include "state/loading.h"
#include "state/server_copy.h"
#include "state/state_files.h"
#include "state/store.h"
#include "support/game_fixture.h"

namespace ostrel {
namespace {

using enum StateKind;

// Starts with the state loaded for Bob in ascension 1 on day 1, which is where table names such as
// day_1_1 come from.
class State : public GameFixture {
protected:
    State() { load(); }

    void load() {
        loadStateFromDB(ref);
        ref.stateLoaded = true;
    }

    // A new session that shares nothing with the old one but the files and the game.
    void restart(bool keepFiles = true) {
        // The directory is removed inside the callback, while the database is at rest, and not
        // under an open connection.
        databases.states.withFileAtRest("character-Bob.state.sqlite3", [&] {
            if (!keepFiles) std::filesystem::remove_all("data");
        });
        ref = newSession();
        load();
        // Discards what loading printed, so that a test sees just the output of its own next step.
        console.take();
    }

    // The values of "k" in the character, ascension and day maps.
    std::string lasting() {
        // Gives one character for each map when the values have one, with "-" for a missing key:
        // "xx-" means that the day map has no "k".
        std::string values;
        for (const StateKind kind : kLastingKinds) values += getState(ref, kind, "k").value_or("-");
        return values;
    }

    void setLasting(const std::string& value) {
        for (const StateKind kind : kLastingKinds) setState(ref, kind, "k", value);
    }

    std::vector<std::string> rows(const std::string& sql) {
        // Changes are queued for the database, so they are flushed before the file is read by a
        // connection of its own. Tests also pass statements that change the tables.
        databases.states.flush();
        return selectRows("data/state/character-Bob.state.sqlite3", sql);
    }

    std::string actionBar() { return server.game().character("Bob").actionBar; }
};

TEST_F(State, IsLoadedOnceForEachKey) {
    // This is the output of the load in the constructor; the second load below finds the key
    // unchanged and prints nothing.
    EXPECT_EQ(console.take(),
              "loading state from DB...\nopening state db: character-Bob.state.sqlite3\n"
              "DB:Retrieving session data...\nDB:retrieved name=Bob\n");
    EXPECT_EQ(loadStateFromDB(ref)[Session], (StateMap{{"ascension number", "1"},
                                                       {"character", "Bob"},
                                                       {"day", "1"},
                                                       {"pwd", standin::Game::kPwd}}));
    EXPECT_EQ(console.take(), "");
    EXPECT_THAT(rows("SELECT name FROM sqlite_master WHERE type = 'table';"),
                ElementsAre(MatchesRegex("session_1_1_[0-9a-f]{32}"), "character", "ascension_1",
                            "day_1_1"));

    // What a script keeps in a session table that names the character is taken as it is.
    setState(ref, Session, "character", "Eve");
    // Forgetting the loaded state forces a reload for the same key. The session table now names a
    // character, so the game is not asked again and the one stored row is the whole map.
    sessionData(ref).loadedState.exchange(nullptr);
    load();
    EXPECT_EQ(console.take(), "loading state from DB...\n");
    EXPECT_EQ(currentState(ref)->maps[Session], (StateMap{{"character", "Eve"}}));

    setLasting("x");
    // A new day empties the day map; an ascension empties the ascension map too, and the character
    // map stays.
    for (const auto& [page, values] : Pairs{{"/sleep.php", "xx-"}, {"/ascend.php", "x--"}}) {
        fetch(page);
        load();
        EXPECT_EQ(lasting(), values);
    }
}

TEST_F(State, AnyBytesSurviveARestartAndAMoveToAnotherComputer) {
    for (const StateKind kind : kLastingKinds) setState(ref, kind, everyByte(), everyByte());
    // Sets and then removes a key, so that the "---" below proves that a removal reaches both the
    // files and the game's copy.
    setLasting("gone");
    for (const StateKind kind : kLastingKinds) unsetState(ref, kind, "k");

    // The first round reads the files back. The second deletes them and takes the state from the
    // game, and the restart after the fetch shows that the merged state was also written to the
    // new files.
    for (const bool keepFiles : {true, false}) {
        restart(keepFiles);
        if (!keepFiles) fetchServerState(ref);
        restart();
        for (const StateKind kind : kLastingKinds) {
            EXPECT_EQ(getState(ref, kind, everyByte()), everyByte());
        }
        EXPECT_EQ(lasting(), "---");
    }
}

TEST_F(State, TheCopyLeavesTheGamesOwnMembersAlone) {
    console.take();
    // The game has no copy yet, so there is nothing to merge: no result, no output and no row
    // written.
    EXPECT_EQ(fetchServerState(ref), std::nullopt);
    EXPECT_EQ(console.take(), "");
    EXPECT_THAT(rows("SELECT * FROM character;"), IsEmpty());

    // The number has more digits than a double can hold and ends in a zero, so it survives only if
    // the member is passed on as text and not parsed and printed again.
    const std::string before = R"({"z":12345678901234567890.10,)";
    const std::string after = "\"a\":[\"caf\xC3\xA9\",null]";
    // The old "ostrel state" sits between the other members; the new one replaces it at the end,
    // and the others keep their order.
    server.game().setCharacter(
        "Bob", {.turnsPlayed = 7, .actionBar = before + R"("ostrel state":1,)" + after + "}"});
    setState(ref, Day, "k", "v");
    EXPECT_EQ(actionBar(),
              before + after +
                  R"(,"ostrel state":{"character":{"name":"Bob","state":"fromList []"},)"
                  R"("ascension":{"ascension":"1","state":"fromList []"},)"
                  R"("day":{"ascension-day":"1-1","state":"fromList [(\"k\",\"v\")]"},)"
                  R"("timestamp":{"turnsplayed":"7"}}})");
    EXPECT_THAT(server.requests("/actionbar.php").back().params,
                ElementsAre(Pair("action", "set"),
                            Pair("for", "ostrel 3.0-release-candidate-2-alpha by Pavrin"),
                            Pair("format", "json"), Pair("bar", actionBar())));
}

TEST_F(State, TheCopyIsLabelledWithWhatItsMapsWereLoadedFor) {
    setLasting("x");
    // The game is in a new ascension now but the maps are still those of the first, as nothing has
    // loaded them again. The copy sent by the next change has to carry the old label. Labelled
    // with the new ascension, the old flags would be merged after the restart and give "xxx".
    fetch("/ascend.php");
    setState(ref, Character, "other", "y");
    restart(false);
    fetchServerState(ref);
    EXPECT_EQ(lasting(), "x--");
}

TEST_F(State, AFailedCopyDoesNotLetTheOlderOneWin) {
    setLasting("o");
    // Uses a turn, so the change below is newer than the copy with "o" that the game already has.
    fetch("/adventure.php");
    server.on("/actionbar.php", Reply::bytesThenHangUp(""));
    // The caller hears of the failed request, yet the change itself is kept and stored with its
    // turn count. That count makes the later fetch refuse the game's older copy.
    EXPECT_THAT(failureOf([&] { setState(ref, Character, "k", "n"); }), HasSubstr("Network"));
    server.on("/actionbar.php", nullptr);
    restart();
    EXPECT_EQ(fetchServerState(ref), R"(["Nothing"])");
    EXPECT_EQ(lasting(), "noo");
}

TEST_F(State, TheMergeTakesWhatIsRecentAndOfTheSameLife) {
    // `turns` brings its own quotes, so that a case can also give a bare number, which is refused.
    // "S" stands for a value from the server and "l" for a local one.
    const auto copy = [](const char* turns, const char* name, const char* ascension,
                         const char* day, const char* dayState = R"(fromList [(\"k\",\"S\")])") {
        return fmt::format(R"({{"character":{{"name":"{1}","state":"{5}"}},)"
                           R"("ascension":{{"ascension":"{2}","state":"{5}"}},)"
                           R"("day":{{"ascension-day":"{3}","state":"{4}"}},)"
                           R"("timestamp":{{"turnsplayed":{0}}}}})",
                           turns, name, ascension, day, dayState, R"(fromList [(\"k\",\"S\")])");
    };
    const std::string recent =
        "server settings are recent (5,Just \"5\")\nloading character state\n";
    const std::string ascension = recent + "loading ascension state\n";
    const std::string all = ascension + "loading day state\n";
    const std::string stored = "storing loaded settings.\n";
    struct Case {
        std::string copy, values, result, printed;
    };
    // The levels are nested: another name stops everything, and another ascension stops the day as
    // well, which is then not even announced. The day's message is printed before its label is
    // compared, so "1-2" prints the same as "1-1" but leaves "l". In the last case the day's text
    // can't be read, and the character and ascension values are not taken either.
    for (const Case& test : std::vector<Case>{
             {copy("\"5\"", "Bob", "1", "1-1"), "SSS",
              R"(["account","skills","ascension flags","day flags"])", all + stored},
             {copy("\"5\"", "Bob", "1", "1-2"), "SSl", R"(["account","skills","ascension flags"])",
              all + stored},
             {copy("\"5\"", "Bob", "x", "1-1"), "Sll", R"(["account","skills"])",
              ascension + stored},
             {copy("\"5\"", "Eve", "1", "1-1"), "lll", R"(["Nothing"])", recent + stored},
             {copy("\"4\"", "Bob", "1", "1-1"), "lll", R"(["Nothing"])",
              "server settings are old (4,Just \"5\")\n" + stored},
             {"{}", "lll", R"(["Nothing"])",
              "no turnsplayed timestamp for server settings\n" + stored},
             {copy("5", "Bob", "1", "1-1"), "lll", "InternalError", ""},
             {copy("\"5\"", "Bob", "1", "1-1", "junk"), "lll", "InternalError", all}}) {
        SCOPED_TRACE(test.copy);
        // The turn count is set before the local values, so that these are stamped with 5: a copy
        // from turn 5 is recent and one from turn 4 is old.
        server.game().setCharacter("Bob", {.turnsPlayed = 5});
        setLasting("l");
        restart();
        std::string result;
        const auto failure = failureOf([&] { result = loadStateJSON(ref, *parseJson(test.copy)); });
        // On a failure `result` is never assigned and stays empty, so the failure's text is
        // compared instead.
        EXPECT_THAT(result.empty() ? failure : result, StartsWith(test.result));
        EXPECT_EQ(console.take(), test.printed);
        EXPECT_EQ(lasting(), test.values);
        // Reads the tables again, to show that they agree with the maps in memory after a merge
        // and after a failure.
        restart();
        EXPECT_EQ(lasting(), test.values);
    }
}

TEST_F(State, AFailedRewriteReachesItsCallerAndLeavesTheTables) {
    setLasting("l");
    // The flush in rows puts the day's "l" into its table before the trigger starts to refuse
    // inserts.
    rows("CREATE TRIGGER refuse BEFORE INSERT ON day_1_1 BEGIN SELECT RAISE(FAIL, 'no'); END;");
    // Makes the table differ from the "l" in memory. If the failed rewrite had left its work on
    // the character table behind, the value would be "l" again.
    rows("UPDATE character SET value = 'stored' WHERE name = 'k';");
    EXPECT_EQ(failureOf([&] { storeLoadedSettings(ref); }), "no");
    // A change after the failure must still reach its table: the count of 2 is "k" and "later".
    setState(ref, Ascension, "later", "1");
    EXPECT_THAT(rows("SELECT value FROM character WHERE name = 'k' UNION ALL "
                     "SELECT value FROM day_1_1 UNION ALL SELECT count(*) FROM ascension_1;"),
                ElementsAre("stored", "l", "2"));
}

TEST_F(State, SomeChangesStayAtHome) {
    // Names that start with "fight." are stored here but not sent to the game; "fight" without the
    // dot is sent.
    for (const char* name : {"fight.a", "fight.b"}) setState(ref, Day, name, "1");
    setState(ref, Session, "k", "1");
    // The call fails, but the value has been set in memory by then and can be read.
    EXPECT_EQ(failureOf([&] { setState(ref, Request, "k", "1"); }),
              R"(InternalError "Invalid state table type: request")");
    EXPECT_EQ(getState(ref, Request, "k"), "1");
    EXPECT_THAT(server.requests("/actionbar.php"), IsEmpty());
    EXPECT_THAT(rows("SELECT * FROM character;"), ElementsAre("turnsplayed last state change|0"));

    setState(ref, Day, "fight", "1");
    uglyhack_resetFightState(ref);
    // One request comes from setting "fight" and one from the reset, which removes both "fight."
    // rows together.
    EXPECT_EQ(server.requests("/actionbar.php").size(), 2);
    EXPECT_THAT(rows("SELECT name FROM day_1_1;"), ElementsAre("fight"));
}

TEST_F(State, ConcurrentChangesAreAllKeptAndStoredInTheirOrder) {
    for (int thread = 0; thread < 4; ++thread) {
        runInBackground([this, thread] {
            for (int i = 0; i < 40; ++i) {
                // Each thread has 40 keys of its own and all share another 40, which makes 5 * 40.
                // The prefix keeps these changes from going to the game.
                setState(ref, Day, fmt::format("fight.{}.{}", thread, i), "1");
                setState(ref, Day, fmt::format("fight.shared.{}", i), std::to_string(thread));
            }
        });
    }
    settle();
    const StateMap inMemory = currentState(ref)->maps[Day];
    EXPECT_EQ(inMemory.size(), 5 * 40);
    restart();
    // For a shared key the last change wins. Memory and file agree only if the changes were stored
    // in the order in which they were made in memory.
    EXPECT_EQ(currentState(ref)->maps[Day], inMemory);
}

TEST_F(State, AReadTouchesNoDatabaseAndCopiesNoMap) {
    setLasting("x");
    // Takes away the way to the database, so a read that needed it could not give its value.
    sessionData(ref).queueOnStateDb = nullptr;
    const auto before = currentState(ref);
    EXPECT_EQ(lasting(), "xxx");
    // Equal addresses mean that the very same map is handed out, not an equal copy.
    EXPECT_EQ(&loadStateFromDB(ref)[Day], &before->maps[Day]);
}

TEST_F(State, AMalformedTableSpoilsOnlyItsOwnMap) {
    // Puts a blob where text belongs. Loading still succeeds, and the error waits until something
    // reads the day map.
    rows("INSERT INTO day_1_1 VALUES('k', x'00');");
    restart();
    EXPECT_EQ(getState(ref, Character, "k"), std::nullopt);
    EXPECT_EQ(failureOf([&] { return getState(ref, Day, "k"); }),
              R"(InternalError "Error loading state from database")");
}

TEST_F(State, AMapFileKeepsAnyBytes) {
    console.take();
    EXPECT_THAT(readMapFromFile("a.state"), IsEmpty());
    EXPECT_EQ(console.take(), "State file a.state does not already exist.\n");

    const StateMap map = {{everyByte(), everyByte()}};
    writeMapToFile("a.state", map);
    EXPECT_EQ(readMapFromFile("a.state"), map);

    // Extra line ends after an otherwise valid empty map count as damage, so the file is not taken
    // for an empty map.
    writeFile("data/state/a.state", "fromList []\n\n");
    EXPECT_THAT(failureOf([] { return readMapFromFile("a.state"); }), HasSubstr("Damaged"));
}

}  // namespace
}  // namespace ostrel
