/*
 * Drives log_page_load() with a server context built by hand, then reads the pageloads table back.
 * The fixture supplies session and day state, a cookie and the hook that queues database work;
 * item() describes one page load, and rows() settles the queue before it selects. One test checks
 * the stored text of a full row. The other takes the state away in several ways and checks that no
 * row appears.
 */
#include "core/page_load_log.h"

#include "support/server_fixture.h"

namespace ostrel {
namespace {

class PageLoadLog : public ServerFixture {
protected:
    PageLoadLog() {
        maps.replace(StateKind::Session, StateMap{{"character", "Bob"}, {"ascension number", "1"}});
        maps.replace(StateKind::Day, StateMap{{"k", "\xE9"}});
        ref.stateLoaded = true;
        ref.otherRefStuff = {std::make_shared<ConnectionType>(ConnectionType{"PHPSESSID=abc"}),
                             std::make_shared<SessionDataType>()};
        stateRef(ref).exchange(std::make_shared<LoadedState>(LoadedState{{}, maps}));
        // Queues under the fixed name "log", the database that rows() opens.
        sessionData(ref).queueOnLogDb = [this](const RefType&, DbAction action) {
            databases.logs.queue("log", std::move(action));
        };
    }

    // The load time is the epoch with an offset of one hour, which a row shows as 01:00:00 CET.
    LogItem item(Params params) const {
        return {.loadTime = {UtcTime(), std::chrono::hours(1), "CET"},
                .statusBefore = std::make_shared<ApiStatus>(ApiStatus{"before"}),
                .statusAfter = std::make_shared<ApiStatus>(ApiStatus{"after"}),
                .stateBefore = StateMaps(),
                .stateAfter = maps,
                .requestedUrl = mkuri("/a?b"),
                .requestParams = std::move(params),
                .retrievedUrl = mkuri("http://h/c"),
                .pageText = share("caf\xE9")};
    }

    static std::vector<std::string> rows(const std::string& columns) {
        settle();
        return selectRows("data/logs/raw/log", "SELECT " + columns + " FROM pageloads;");
    }

    StateMaps maps;
    RefType ref = serverContext();
};

TEST_F(PageLoadLog, ARowHoldsEveryColumnInItsStoredForm) {
    for (const Params& params : {Params(), Params(Pairs()), Params(Pairs{{"pwd", "x"}})}) {
        log_page_load(ref, item(params));
    }
    // State is stored in the notation of Haskell's show, so byte E9 becomes the decimal escape
    // \233, while the page text keeps the raw byte. The digest is the MD5 of abc, the cookie's
    // value.
    EXPECT_EQ(rows("*")[0],
              "1|1970-01-01 01:00:00 CET|before|after|"
              R"([("character",fromList []),("ascension",fromList []),("day",fromList [])]|)"
              R"([("character",fromList []),("ascension",fromList []),)"
              R"(("day",fromList [("k","\233")])]|)"
              "900150983cd24fb0d6963f7d28e17f72|/a?b|NULL|http://h/c|caf\xE9");
    // Absent parameters are stored as NULL, an empty list as [].
    EXPECT_THAT(rows("parameters"), ElementsAre("NULL", "[]", R"([("pwd","x")])"));
}

TEST_F(PageLoadLog, NoRowIsWrittenWithoutState) {
    LogItem stateless = item({});
    stateless.stateBefore.reset();
    log_page_load(ref, stateless);
    EXPECT_THAT(rows("idx"), IsEmpty());
    // The write fails inside the queue, so the console is read after rows() has settled it.
    EXPECT_THAT(console.take(),
                HasSubstr("db exception: InternalError \"Invalid state while logging\"\n"
                          "  for query: INSERT INTO pageloads("));

    stateRef(ref).exchange(std::make_shared<LoadedState>());
    EXPECT_EQ(failureOf([&] { log_page_load(ref, item({})); }),
              "user error (the session state has no character)");
    stateRef(ref).exchange(nullptr);
    EXPECT_EQ(failureOf([&] { log_page_load(ref, item({})); }),
              "user error (no state is loaded for this session)");

    // The state pointer is still null, yet the error differs from the one above: the flag is
    // tested before the pointer.
    ref.stateLoaded = false;
    EXPECT_EQ(failureOf([&] { log_page_load(ref, item({})); }),
              R"(InternalError "Invalid state while trying to read")");
    EXPECT_EQ(console.take(), "State invalid while logging and trying to get session state\n");
    EXPECT_THAT(rows("idx"), IsEmpty());
}

}  // namespace
}  // namespace ostrel
