/*
 * Puts small Lua scripts into files, runs them and checks what comes back: results, failure texts,
 * console output, the timing log. The last two tests call the entry points with files under
 * scripts/; the others use runFile, which turns results and failures alike into one string. The
 * "process" and "printer" levels keep a script's Lua state in the session between runs, so a test
 * that rewrites a script has to call dropStates first, unless the earlier text failed to load.
 */
#include <latch>

#include "base/files.h"
#include "scripting/entry_points.h"
#include "scripting/script_fixture.h"

namespace ostrel {
namespace {

using Running = ScriptFixture;

// The chunk runs once per Lua state and the function it returns once per run, so the number tells
// how often that state has been used: "1" means a new state.
const std::string kCounter = "local runs = 0 return function() runs = runs + 1 return runs end";

TEST_F(Running, AStateIsKeptForEachScriptAndLevelWhileTheGameStateIsLoaded) {
    putFile("a.lua", kCounter);
    std::string counts;
    // Gives 1, 2 for "process", 1 for "printer", which has a state of its own, and 1, 1 for
    // "whenever", which gets a new state each time.
    for (const char* level : {"process", "process", "printer", "whenever", "whenever"}) {
        counts += runFile("a.lua", level);
    }
    // With the flag off the run gets a state for itself and counts 1. The kept state is not lost
    // by this: once the flag is back on it goes on from 2 to 3.
    ref.stateLoaded = false;
    counts += runFile("a.lua", "process");
    ref.stateLoaded = true;
    counts += runFile("a.lua", "process");
    // Sleeping starts a new day, and once the game state is loaded for it, the script starts again
    // from 1.
    fetch("/sleep.php");
    loadStateFromDB(ref);
    counts += runFile("a.lua", "process");
    EXPECT_EQ(counts, "12111131");
}

TEST_F(Running, OverlappingFirstRunsShareOneState) {
    putFile("a.lua", kCounter);
    // The latch lets the eight threads go at the same moment, so that first runs of a level
    // overlap before any state is kept.
    std::latch start(8);
    for (int i = 0; i < 8; ++i) {
        runInBackground([&, level = i % 2 ? "process" : "printer"] {
            start.arrive_and_wait();
            runFile("a.lua", level);
        });
    }
    settle();
    // Four threads ran at each level, so the fifth run of each gives 5. Had two first runs made a
    // state each, some counts would have gone to the one that was lost.
    EXPECT_EQ(runFile("a.lua", "process") + runFile("a.lua", "printer"), "55");
}

TEST_F(Running, EveryStateIsClosedOnceNothingRunsInIt) {
    // Lua 5.1 calls __gc on a newproxy userdata at the latest when its state is closed. The global
    // `keep` holds the proxy until then, so "closed" marks the closing itself.
    const std::string announcer =
        "keep = newproxy(true) getmetatable(keep).__gc = function() print('closed') end\n";
    // Drops the kept states while the script that asked for the page is still running in one of
    // them. That state has to outlive the request, hence "still running" before "closed".
    server.on("/drop", [this](const standin::Request&) {
        dropStates();
        return Reply{"still running"};
    });
    putFile("dropped.lua",
            announcer + "return function() print((submit_page('GET', '/drop'))) end");
    runFile("dropped.lua", "intercept");
    EXPECT_EQ(console.take(), "still running\nclosed\n");

    // Each state holds the session, so the number of its holders tells of any that is left.
    putFile("abandoned.lua", announcer + "error('no')");
    // The request is started and never waited for, and its handle stays in a global, so the state
    // is dropped with a page fetch possibly under way.
    putFile("kept.lua", "return function() held = async_submit_page('GET', '/main.php') end");
    // Work still in the background may hold the session too, so both counts are taken after
    // settle.
    settle();
    const long holders = ref.otherRefStuff.sessionDataType.use_count();
    for (int i = 0; i < 20; ++i) {
        for (const char* file : {"abandoned.lua", "kept.lua"}) runFile(file, "intercept");
        dropStates();
    }
    settle();
    EXPECT_EQ(ref.otherRefStuff.sessionDataType.use_count(), holders);
}

TEST_F(Running, EveryFailureNamesTheScript) {
    const std::string loading = "error running loading code (a.lua):\n";
    const std::string running = "error running code (a.lua):\n";
    const std::string raise = "function() error('mine', 0) end";
    // Messages are compared by their start, as Lua adds a position or a stack to some. The
    // __newindex case fails as "loading" although its chunk returns a function: the raise comes
    // from a global that is set after the chunk is done. The __index case fails as "running" in
    // the same way.
    for (const auto& [source, message] :
         Pairs{{"return )", "error 3 loading code (a.lua):\n[string \"return )\"]:1: "},
               {"error('no', 0)", loading + "no"},
               {"error({})", loading + "(table in place of a text)"},
               {"", loading + "the script returned nothing"},
               {"setmetatable(_G, {__newindex = " + raise + "}) return print", loading + "mine"},
               {"setmetatable(_G, {__index = " + raise + "}) return nil", running + "mine"},
               {"return 'a text'", running + "attempt to call a string value"},
               {"return function() error() end", running + "(nil in place of a text)"},
               {"local function f() return 1 + f() end return f", running + "[string"},
               {"return function() setmetatable(_G, {__newindex = error, __index = error}) x() end",
                running}}) {
        dropStates();
        putFile("a.lua", source);
        // The second "process" run shows that a failure leaves nothing behind that would change
        // the next message, and "whenever" that a state for one run reports the same.
        for (const char* level : {"process", "process", "whenever"}) {
            EXPECT_THAT(runFile("a.lua", level), StartsWith(message)) << source;
        }
    }
    EXPECT_THAT(failureOf([&] { return runFile("missing.lua", "process"); }),
                StartsWith("open missing.lua: "));
    // An interval left open by one of the failed runs would keep the depth above zero.
    EXPECT_EQ(global.intervalDepth, 0);
}

TEST_F(Running, AFinaliserThatRaisesCostsOnlyItsState) {
    // The run with an empty text leaves a proxy that is garbage at once and whose finaliser
    // raises. A later collection meets it, whether the script asks for that or the million bytes
    // of the next text set it off, and the error surfaces in a run that did nothing wrong. The run
    // after that works again.
    putFile("a.lua", R"(return function(args)
        collectgarbage()
        if args.text == "" then getmetatable(newproxy(true)).__gc = function() error("late", 0) end end
        return "fine" end)");
    EXPECT_EQ(runFile("a.lua", "process"), "fine");
    EXPECT_THAT(runFile("a.lua", "process", std::string(1'000'000, 'x')), EndsWith("late"));
    EXPECT_EQ(runFile("a.lua", "process", "x"), "fine");
}

TEST_F(Running, AStateForOneRunIsClosedInItsIntervalHoweverTheRunEnds) {
    // The raising __index makes the run fail after the chunk has loaded, and the log must still
    // show the closing of the state.
    putFile("a.lua", "setmetatable(_G, {__index = function() error('mine', 0) end}) return nil");
    EXPECT_THAT(runFile("a.lua", "whenever"), EndsWith("mine"));
    EXPECT_THAT(logLines("timing-log.txt"), Contains(HasSubstr("<] close lua (")));
}

TEST_F(Running, TheConsoleTellsWhatHappened) {
    // The third chunk returns three values, hence "Lua top is 3", and the last one is the function
    // that gets called. No dropStates is needed between the sources, as the first two never load
    // and so leave no state to reuse.
    for (const auto& [source, printed] :
         Pairs{{"return )", "luaload error!\nluaload error, top = 2\nluaload error: [string "},
               {"error('no', 0)",
                "lua error!\nlua error, top = 2\nlua error: no\ntraceback: \nstack traceback:\n"},
               {"return 1, 2, function() error('no', 0) end",
                "Warning: Lua top is 3\nlua-call error!\nlua-call error, top = 2\n"
                "lua-call error: no\ncall-traceback: \nstack traceback:\n"}}) {
        putFile("a.lua", source);
        runFile("a.lua", "process");
        EXPECT_THAT(console.take(), StartsWith(printed));
    }
    // The third source did load, so its state was kept: this run calls the function again without
    // the warning about the top, which belongs to loading.
    runFile("a.lua", "process");
    EXPECT_THAT(console.take(), StartsWith("lua-call error!\n"));
}

TEST_F(Running, EachEntryPointGivesItsFieldsAndChecksItsResults) {
    const Uri requested = mkuri("/a?x=1");
    const Uri retrieved = mkuri("http://h/b");
    // The parameters of the request's query come first and the given ones after them, so
    // raw_input_params lists x before y. The byte E9 is shown in decimal, as \233.
    const ScriptInput page = withAllParams(requested, retrieved, "T", Pairs{{"y", "\xE9"}});
    const auto intercept = [&]() -> ScriptText {
        const auto result = run_intercept_script(ref, requested, {}, "POST");
        return result ? ScriptText(result->text) : result.failure();
    };
    const std::string request = "requestpath=/a requestquery=?x=1 text=";
    const std::string ofPage =
        R"(path=/b query= raw_input_params=[("x","1"),("y","\233")] )" + request + "T";
    // `file` is the script's name under scripts/ and `name` the one used in error messages. They
    // differ for process-page and for sendchat, which reports itself as "chat".
    struct Case {
        std::string file, name;
        std::function<ScriptText()> run;
        std::string fields;
    };
    for (const Case& test : std::vector<Case>{
             {"process-page", "process", [&] { return run_process_page_script(ref, page); },
              ofPage},
             {"printer", "printer", [&] { return run_printer_script(ref, page); }, ofPage},
             {"automate", "automate", [&] { return run_automate_script(ref, page); }, ofPage},
             {"chat", "chat", [&] { return run_chat_script(ref, page); }, ofPage},
             {"sendchat", "chat", [&] { return run_sendchat_script(ref, requested, {}); },
              "raw_input_params=[] " + request},
             {"intercept", "intercept", intercept,
              "raw_input_params=[] request_type=POST " + request}}) {
        const std::string file = "scripts/" + test.file + ".lua";
        // The fields are sorted as "name=value", so request_type comes before requestpath, since
        // "_" sorts before "p". Where request_type is nil, unpack returns the text alone; the
        // intercept script returns "POST" as its second result.
        putFile(file, R"(return function(args)
            local fields = {}
            for name, value in pairs(args) do table.insert(fields, name .. "=" .. value) end
            table.sort(fields)
            return unpack({table.concat(fields, " "), args.request_type}) end)");
        EXPECT_EQ(*test.run(), test.fields);

        // Without this the kept state would go on running the function of the first script.
        dropStates();
        // The number is turned into the text "1" and the table into Nothing, and an entry point
        // refuses such a pair of results.
        putFile(file, "return function() return 1, {} end");
        EXPECT_EQ(test.run().failure().message,
                  "Lua " + test.name + R"( call error, return values = [Just "1",Nothing])");
    }
}

TEST_F(Running, TheScriptReferenceOpensWithAScriptThatWorks) {
    const std::string reference = readFile(OSTREL_SOURCE_DIRECTORY "/docs/scripting.md");
    // 7 is the length of "```lua\n", so `start` is the first byte of the example's code, which
    // runs up to the next fence.
    const size_t start = reference.find("```lua\n") + 7;
    putFile("scripts/printer.lua", reference.substr(start, reference.find("```", start) - start));
    const Uri page = mkuri("/main.php");
    const ScriptText html =
        run_printer_script(ref, withAllParams(page, page, "<html><body id=x>Hi</body></html>", {}));
    ASSERT_TRUE(html) << html.failure().message;
    EXPECT_THAT(*html, StartsWith(R"(<html><body id=x><p style="background: #ffc">Bob, turn )"));
    EXPECT_THAT(*html, EndsWith("</p>Hi</body></html>"));
}

}  // namespace
}  // namespace ostrel
