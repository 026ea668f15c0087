// Starting, stopping and staying up.
#include <csignal>
#include <filesystem>
#include <latch>
#include <random>

#include "e2e/proxy_fixture.h"
#include "http/socket.h"

namespace ostrel {
namespace {

// The program prints this before it has finished its pending work, so it serves both as the end of
// the output and as a sign that an interrupt was noticed.
const std::string kLastLines = "mainError: user interrupt\nDone! (main finished)\n";

// Counts the pages in a value that costs no request to the game.
const std::string kCountingScript = R"(return function(page)
    set_state("fight", "pages", (tonumber(get_state("fight", "pages")) or 0) + 1)
    return page.text end)";

// The latch holds back the reply to one data file, so loading cannot finish while the early
// request is made. It must be released before awaitReady(), which would otherwise wait for a start
// that cannot complete.
TEST_F(Proxy, EverythingIsRefusedUntilTheDataIsLoaded) {
    std::latch seen(1);
    server->on("/faxbot.xml", [&](const standin::Request&) {
        seen.wait();
        return std::nullopt;
    });
    launch();
    // Proves that loading has begun and is now stuck in the handler.
    server->awaitRequest("/faxbot.xml");
    const Answer early = browser.get("/ostrel-test");
    EXPECT_EQ(early.head,
              "HTTP/1.1 503 \r\nContent-Type: text/plain; charset=UTF-8\r\n"
              "Cache-Control: no-cache\r\n\r\n");
    EXPECT_EQ(early.body, "Error: Ostrel is still loading data files. Try again in a minute.");
    seen.count_down();
    awaitReady();
    EXPECT_EQ(browser.post("/ostrel-test?a", "b").body, "Ostrel is alive.");
}

TEST_F(Proxy, ItStartsWithoutScriptsAndWithoutACache) {
    std::filesystem::remove_all("app/Resources/scripts");
    // A plain file now stands where the cache directory belongs, so nothing can be stored below
    // it.
    writeFile("app/Resources/cache", "in the way");
    launch();
    awaitReady();
    EXPECT_THAT(program->output(),
                StartsWith("WARNING: Trying to start without required files in the \"scripts\" "
                           "directory.\n         Did you unzip the files correctly?\n"));
    // The absent script is a warning at the start and becomes an error only when a page needs it.
    EXPECT_THAT(browser.get("/").body, HasSubstr("open scripts/process-page.lua"));
}

TEST_F(Proxy, AFailedStartNamesWhatIsAtFault) {
    // Both strings go into a regular expression: the error opens the mainError line, and the
    // culprit has to appear in the line after it. The exit status must be 1.
    const auto expectFailure = [&](const std::string& error, const std::string& culprit) {
        launch();
        EXPECT_EQ(program->wait(), 1);
        EXPECT_THAT(program->output(),
                    MatchesRegex("Starting...\nmainError: " + error + "[^\n]*\nostrel: [^\n]*" +
                                 culprit + "[^\n]*\nDone! .main finished.\n"));
    };
    // Ports run from 1 to 65535, so 0 and 65536 lie just outside. The last case is a valid number
    // that the game server already holds, so it fails at bind.
    for (const auto& [setting, error] : Pairs{{"abc", "Maybe.fromJust: Nothing"},
                                              {"0", "user error"},
                                              {"65536", "user error"},
                                              {std::to_string(server->port()), "bind: "}}) {
        sandbox.setEnv("OSTREL_PORT", setting);
        expectFailure(error, "OSTREL_PORT");
    }
    // A directory under the log's name makes opening the log fail. OSTREL_PORT still names the
    // occupied port, so the log must be opened before the port is bound.
    removeFile("app/Resources/lua-log.txt");
    createDirectories("app/Resources/lua-log.txt");
    expectFailure("open lua-log.txt", "lua-log.txt");

    std::filesystem::remove_all("app/Resources");
    launch();
    EXPECT_EQ(program->wait(), 1);
    EXPECT_THAT(program->output(), HasSubstr("/../Resources"));
}

// A second install restores the script that was removed but leaves the changed one alone.
TEST_F(Proxy, InstallingAgainKeepsThePlayersScripts) {
    script("printer", "mine");
    removeFile("app/Resources/scripts/chat.lua");
    install();
    EXPECT_EQ(readFile("app/Resources/scripts/printer.lua"), "mine");
    EXPECT_TRUE(fileExists("app/Resources/scripts/chat.lua"));
}

// Ninety-nine counted pages and one uncounted page make 100 log rows but a stored counter of 99.
// The test then checks that the rows, the state and the timing log were all written out, although
// the interrupt came while the last row was unfinished.
TEST_F(Proxy, AnInterruptAfterABurstLosesNothing) {
    constexpr int kPages = 100;
    script("process-page", kCountingScript);
    startAndLogIn();
    for (int i = 1; i < kPages; ++i) browser.get("/main.php");

    // The last page is answered, but its row has to wait for the status until after the interrupt.
    script("process-page", "return function(page) return page.text end");
    // Without this the cached counting script would run for the last page too and make the counter
    // 100.
    clearScriptCache();
    // Holds the status until the shutdown message is out, which forces the last row to be written
    // after the interrupt. It has to be in place before the last page is requested.
    server->on("/api.php", [&](const standin::Request&) {
        program->awaitOutput(kLastLines);
        return std::nullopt;
    });
    browser.get("/game.php");
    program->signal(SIGTERM);
    EXPECT_EQ(program->wait(), 0);

    EXPECT_THAT(program->output(), EndsWith(kLastLines));
    EXPECT_EQ(logRows("idx").size(), kPages);
    EXPECT_THAT(stateRows("SELECT value FROM day_1_1;"), ElementsAre(std::to_string(kPages - 1)));
    EXPECT_THAT(linesOf("app/Resources/timing-log.txt").back(),
                HasSubstr("<] creating response for: /game.php"));
}

TEST_F(Proxy, ASilentServerDelaysTheEndOnlyUntilASecondSignalOrAFewSeconds) {
    for (const bool impatient : {true, false}) {
        // Undoes the handler that the round before left behind, as logging in needs a working
        // status.
        server->on("/api.php", nullptr);
        startAndLogIn();
        // Waits for the status that is still under way, so that the replacement below affects just
        // the page after it.
        browser.get("/custom-settings?" + kPwd);
        server->on("/api.php", Reply::bytes(""));
        browser.get("/main.php");
        program->signal(SIGINT);
        ASSERT_TRUE(program->awaitOutput(kLastLines));
        // The port is closed as soon as the last lines are out, even while the process still
        // waits.
        EXPECT_EQ(browser.get("/ostrel-test").status, 0);
        if (impatient) program->signal(SIGINT);
        // A second signal ends the process at once with 128 plus the signal number, 130 for
        // SIGINT; left alone, it gives up waiting and exits with 0.
        EXPECT_EQ(program->wait(), impatient ? 128 + SIGINT : 0);
    }
}

TEST_F(Proxy, RudeClientsDoNotEndIt) {
    // The exec replaces the shell, so signals go to the program itself and not to a parent shell.
    program.emplace(std::vector{"sh"s, "-c"s, "ulimit -n 40 && exec app/bin/ostrel"s});
    awaitReady();
    const Endpoint endpoint{"127.0.0.1", static_cast<uint16_t>(port)};
    openTCPConnection(endpoint)->write("NONSENSE\r\n\r\n");
    EXPECT_TRUE(program->awaitOutput("recverror ErrorParse \"parseRequestHead Request command"));
    {
        // Sixty connections exceed the limit of 40 descriptors. They stay open until this block
        // ends; closing them frees the descriptors that the final request needs.
        constexpr int kMoreThanTheLimit = 60;
        std::vector<std::unique_ptr<Socket>> silent(kMoreThanTheLimit);
        for (auto& socket : silent) socket = openTCPConnection(endpoint);
        EXPECT_TRUE(program->awaitOutput("accept: Too many open files"));
    }
    EXPECT_EQ(browser.get("/ostrel-test").body, "Ostrel is alive.");
}

TEST_F(Proxy, SeveralSessionsPlayChatAndLogInAtOnce) {
    constexpr int kRounds = 8;
    script("process-page", kCountingScript);
    // The state is set while both extra pages are loading. Lua assigns only the first handle to
    // others, so the second page is never waited for.
    script("intercept", R"(return function(request)
        local others = async_submit_page("GET", "/fight.php"), async_submit_page("GET", "/note.php")
        set_state("day", "last", request.requestpath)
        others()
        return submit_page("GET", request.requestpath) end)");
    script("chat", "return function() set_chat_state('a', 'b') return get_character_name() end");
    launch();
    awaitReady();
    // Bob appears twice, which gives two sessions that share one character, one log and one state.
    const std::vector<std::string> names = {"Ann", "Bob", "Bob", "Eve"};
    {
        std::vector<std::jthread> players;
        players.reserve(names.size());
        for (const std::string& name : names) {
            // Page and chat need separate handles, since a Browser is for one thread. The pointers
            // let the lambda's const call operator use them.
            players.emplace_back([name, page = std::make_shared<Browser>(port),
                                  chat = std::make_shared<Browser>(port)] {
                for (int round = 0; round < kRounds; ++round) {
                    if (round % 3 == 0) page->logIn(name);
                    chat->shareCookiesOf(*page);
                    // The thread is joined at the end of the round, so chat overlaps the page
                    // below but never the next login or the copying of cookies.
                    const std::jthread chatting(
                        [&] { EXPECT_EQ(chat->get("/newchatmessages.php").body, name); });
                    EXPECT_THAT(page->get("/main.php").body, HasSubstr("Welcome, " + name));
                }
            });
        }
    }
    stop();
    for (const std::string& name : names) {
        // A round loads three pages, so 8 rounds make 24, of which one may be absent. That asks
        // for 23 rows from Ann and Eve, and 46 from Bob's two sessions.
        const size_t fewest = (3 * kRounds - 1) * std::ranges::count(names, name);
        EXPECT_THAT(logRows("statusafter ->> '$.status.name'", name + "-1"),
                    AllOf(Each(name), testing::SizeIs(testing::Ge(fewest))));
    }
}

TEST_F(Proxy, AKillAtAnyMomentLeavesFilesThatTheNextStartCanUse) {
    script("process-page", kCountingScript);
    // The page becomes one string made of values from the data files. It starts with the three
    // counts 2, 2 and 1, and it ends with the number of recipes, which may vary.
    script("automate", R"(return function()
        return #get_semirare_encounters() .. #get_pulverize_groups() .. #get_faxbot_monsterlist() ..
            get_fallback_choicespoilers()[5][1] .. get_item_data_by_id(1).name .. #get_recipes() end)");
    const auto seed = std::random_device()();
    // Prints the seed with any failure, so that the same delays can be tried again.
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);

    // Every data file is read, so a start that follows a kill shows whether they all survived.
    const auto startAndReadTheData = [&] {
        startAndLogIn();
        EXPECT_THAT(browser.get("/main.php").body, MatchesRegex("221a pieMarsh Pie[0-9]+"));
    };
    for (int life = 0; life < 8; ++life) {
        startAndReadTheData();

        // With the schedule gone, the next page starts a refresh beside the play.
        for (const char* file : {"last_update", "last_attempt"}) {
            std::filesystem::remove("app/Resources/cache/data/"s + file);
        }
        // The delay, from 0 up to just under 150 ms, is drawn here on the test's own thread, so
        // the generator is not shared.
        const std::jthread killer([&, delay = std::chrono::microseconds(random() % 150'000)] {
            std::this_thread::sleep_for(delay);
            program->signal(SIGKILL);
        });
        // Plays on until no answer comes, which means that the kill has struck.
        while (browser.get("/adventure.php").status != 0) {
        }
    }
    // The last process must be gone before its databases are opened for the check.
    program->wait();
    for (const char* file :
         {"data/logs/raw/Bob-1.ascension-log.sqlite3", "data/state/character-Bob.state.sqlite3"}) {
        EXPECT_THAT(selectRows(file, "PRAGMA integrity_check;"), ElementsAre("ok"));
    }
    startAndReadTheData();
}

}  // namespace
}  // namespace ostrel
