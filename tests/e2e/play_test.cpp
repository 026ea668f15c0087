// What a player does, through the built program.
#include <filesystem>
#include <latch>

#include "base/form.h"
#include "base/text.h"
#include "e2e/proxy_fixture.h"

namespace ostrel {
namespace {

const std::string kRedBox = "<pre style=\"color: red\">";
const std::string kHtmlHeaders =
    "Content-Type: text/html; charset=UTF-8\r\nCache-Control: no-cache\r\n\r\n";

// Builds a page script that adds a Lua expression to the text. The expression must give a string
// or a number, since Lua cannot concatenate nil.
std::string appending(const std::string& expression) {
    return "return function(page) return page.text .. " + expression + " end";
}

// Follows one character from login to logout and into the next day, then compares what the browser
// got with what the server received and what the logs and databases kept. The bracketed markers
// show which scripts touched a page and in what order.
TEST_F(Proxy, ADayOfPlayIsAnsweredLoggedAndRemembered) {
    script("process-page", R"(return function(page)
        if page.path == "/fight.php" then set_state("day", "fights", "1") end
        return page.text .. "[processed]" end)");
    script("automate", appending("'[automated]'"));
    script("printer", appending("'[' .. get_state('day', 'fights') .. ']'"));
    launch();
    awaitReady();
    browser.setUserAgent("Safari");

    EXPECT_THAT(browser.get("/").body, HasSubstr("Any name will do"));
    // The redirect is handed to the browser, which does not follow it, along with the cookie that
    // the later requests depend on.
    EXPECT_EQ(browser.logIn().head,
              "HTTP/1.1 302 \r\nSet-Cookie: PHPSESSID=s3cret1; path=/\r\nLocation: game.php\r\n" +
                  kHtmlHeaders);
    const Answer fight = browser.get("/adventure.php?" + kPwd);
    EXPECT_EQ(fight.head, "HTTP/1.1 200 \r\n" + kHtmlHeaders);
    // The request for /adventure.php is answered with /fight.php, whose path makes process-page
    // set the value that the printer shows as 1.
    EXPECT_THAT(fight.body, EndsWith("</html>[processed][automated][1]"));
    // Sends all byte values through the form encoding, to show that none is changed or lost
    // between browser and server.
    browser.post("/note.php", formEncode({{"text", everyByte()}}));
    EXPECT_EQ(server->game().character("Bob").note, everyByte());
    browser.get("/sleep.php");
    // Sleeping starts a new day, so the value stored for the day before no longer shows.
    EXPECT_THAT(browser.get("/main.php").body, EndsWith("[]"));
    EXPECT_THAT(browser.get("/logout.php").body, HasSubstr("Farewell"));
    // Pending rows are written by the time the program has ended, so the logs are read after this.
    stop();

    EXPECT_EQ(server->requests("/note.php").at(0).header("User-Agent"),
              "ostrel/3.0-release-candidate-2-alpha (macosx) Safari "
              "NginxSafariBugWorkaround/1.0 (Faking Chrome/version)");
    // The start page, the login and the logout leave no rows.
    EXPECT_THAT(logRows("requestedurl"),
                ElementsAre("/adventure.php?" + kPwd, "/note.php", "/sleep.php", "/main.php"));
    // The first row keeps the requested and the retrieved address apart. Turns go from 0 to 1,
    // fights is found only in the state after the page, and the text ends with </html> because it
    // is stored before the scripts add their markers.
    EXPECT_EQ(logRows("retrievedurl, statusbefore ->> '$.status.turnsplayed', "
                      "statusafter ->> '$.status.turnsplayed', statebefore LIKE '%fights%', "
                      "stateafter LIKE '%fights%', substr(pagetext, -7)")[0],
              server->url("/fight.php") + "|0|1|0|1|</html>");
    // The table for day 1 keeps its value although the character is now on day 2.
    EXPECT_THAT(stateRows("SELECT * FROM day_1_1;"), ElementsAre("fights|1"));
    EXPECT_THAT(server->game().character("Bob").actionBar, HasSubstr(R"("ascension-day":"1-2")"));
    EXPECT_THAT(program->output(),
                AllOf(StartsWith("Starting...\n"), HasSubstr("\nLogging in as Bob (ascension 1)\n"),
                      ContainsRegex("\nstored settings on server \\([0-9]+ bytes.\\)\n")));

    // Gathers the console output and four log files. The check for .php proves that each log has
    // content, as an empty log would pass the search for secrets without showing anything.
    std::string written = program->output();
    for (const char* log : {"files-downloaded", "http-log", "lua-log", "timing-log"}) {
        const std::string lines = readFile("app/Resources/"s + log + ".txt");
        EXPECT_THAT(lines, HasSubstr(".php"));
        written += lines;
    }
    for (const char* secret : {"hunter2", "s3cret", standin::Game::kPwd}) {
        EXPECT_FALSE(contains(written, secret)) << secret;
    }
}

TEST_F(Proxy, ANumberBeyondADoubleInTheStatusCostsNothing) {
    script("automate", appending("get_status_info().big .. get_inventory_counts()[1]"));
    startAndLogIn();
    // 1e999 and -1e999 are valid JSON but exceed the range of a double. The reply is installed
    // after the login, so it first arrives with the status that follows the next page.
    server->on("/api.php", Reply{R"({"status":{"name":"Bob","turnsplayed":0,"ascensions":0,)"
                                 R"("daysthisrun":1,"big":1e999,"pwd":")" +
                                 std::string(standin::Game::kPwd) +
                                 R"("},"inventory":{"1":"2"},"big":-1e999})"});
    browser.get("/main.php");  // brings that status
    // The number has become infinity, which Lua prints as inf, and the inventory entry for item 1
    // adds the 2.
    EXPECT_THAT(browser.get("/main.php").body, EndsWith("</html>inf2"));
    stop();
    const std::string output = program->output();
    // Looks only at what was printed from the login on. If that line is absent, substr throws and
    // the test fails.
    EXPECT_THAT(output.substr(output.find("Logging in as Bob")),
                Not(HasSubstr("loadstate exception")));
}

// Reads the stages of one page back from the timing log. The number of colons gives the depth of a
// stage; where the test does not fix the depth, it compares just the end of the line.
TEST_F(Proxy, APageIsTimedStageByStage) {
    startAndLogIn();
    browser.get("/game.php");
    browser.get("/main.php");
    stop();
    std::vector<std::string> stages;
    for (const std::string& line : linesOf("app/Resources/timing-log.txt")) {
        // Lines that start with a space carry a time column of 39 characters, which varies between
        // runs and is cut off. The other lines are kept whole.
        constexpr size_t kTimeColumn = 39;
        if (line.ends_with(" /main.php"))
            stages.push_back(line.substr(line[0] == ' ' ? kTimeColumn : 0));
    }
    EXPECT_THAT(stages,
                ElementsAre("request: /main.php", ">] creating response for: /main.php",
                            ":>] make ref for: /main.php", ":>] run handler for: /main.php",
                            "::>] intercepting: /main.php", EndsWith(">] fetchpage: /main.php"),
                            EndsWith(">] processing: /main.php"), "::>] automating: /main.php",
                            "::>] run handle request for: /main.php", ":::>] printing: /main.php"));
}

TEST_F(Proxy, ASecondLoginIsNotTakenForTheFirstCharacter) {
    // Pages can be printed before anyone has logged in, and then no state may be read, so the
    // script asks first.
    script("printer",
           appending("(can_read_state() == 'yes' and get_state('character', 'k') or '')"));
    // Eve's saved state waits in her action bar on the server. Seeing "hers" later proves that it
    // was loaded in place of Bob's.
    server->game().setCharacter(
        "Eve", {.actionBar = R"({"ostrel state":{"timestamp":{"turnsplayed":"0"},)"
                             R"("character":{"name":"Eve","state":"fromList [(\"k\",\"hers\")]"},)"
                             R"("ascension":{"ascension":"0"}}})"});
    startAndLogIn();
    browser.get("/main.php");
    browser.logIn("Eve");
    EXPECT_THAT(browser.get("/main.php").body, EndsWith("hers"));

    // Nor is a login without a cookie of its own left in the session that all such requests share.
    EXPECT_THAT(Browser(port).get("/custom-settings?" + kPwd).body, HasSubstr("Any name will do"));
}

TEST_F(Proxy, ALoginThatKeepsItsCookieBringsTheServersSettings) {
    script("printer", appending("get_state('character', 'k')"));
    startAndLogIn();
    browser.get("/custom-settings?action=set+state&stateset=character&name=k&value=old&" + kPwd);
    // Changes the value on the server alone, as if the character had been played from another
    // installation. Old and new are equally long, and replace() throws if the saved text does not
    // hold the old value.
    standin::Character elsewhere = server->game().character("Bob");
    elsewhere.actionBar.replace(elsewhere.actionBar.find("old"), 3, "new");
    server->game().setCharacter("Bob", elsewhere);

    // The login answers with the cookie that the browser already has, so the session id stays the
    // same and cannot be what tells the proxy to load the state again.
    server->on("/login.php", Reply{"", 200, {{"Set-Cookie", "PHPSESSID=s3cret1; path=/"}}});
    browser.logIn();
    EXPECT_THAT(browser.get("/main.php").body, EndsWith("new"));
}

TEST_F(Proxy, ALoginThatFailsSaysHow) {
    launch();
    awaitReady();
    EXPECT_THAT(browser.logIn("").body, HasSubstr("Any name will do"));
    EXPECT_TRUE(program->awaitOutput("Error: No cookie from logging in!\n  headers: []\n  url: "));

    // A plain password takes the https route, which fails here. The loop below checks that the
    // password did not reach the server over plain http instead.
    EXPECT_EQ(browser.post("/login.php", "loginname=Bob&password=hunter2").status, 500);
    EXPECT_TRUE(program->awaitOutput("Logging in over https...\nposting https login!\n"));
    for (const auto& request : server->requests()) EXPECT_NE(request.param("password"), "hunter2");

    // The login itself succeeds, but the action bar that holds the saved state cannot be loaded.
    // The browser still gets its cookie, though without a Location header.
    server->on("/actionbar.php", Reply::redirect("/fight.php"));
    EXPECT_EQ(browser.logIn().head,
              "HTTP/1.1 302 \r\nSet-Cookie: PHPSESSID=s3cret1; path=/\r\n" + kHtmlHeaders);
    EXPECT_TRUE(program->awaitOutput("Login error: Error loading URL: /actionbar.php"));
}

// Keeps one page waiting on a latch while a second tab sends and reads chat. If chat had to wait
// for the page, the latch would never be released and the test would hang.
TEST_F(Proxy, ChatGoesOnBesideASlowPage) {
    script("sendchat", R"(return function(request)
        return request.raw_input_params:find("/mine") and "answered here" or "" end)");
    script("chat", appending("'!'"));
    std::latch chatDone(1);
    server->on("/slow.php", [&](const standin::Request&) {
        chatDone.wait();
        return Reply{"at last"};
    });
    startAndLogIn();
    // A second handle is needed because the first is busy on the other thread; the shared cookies
    // put both in the same session.
    Browser tab(port);
    tab.shareCookiesOf(browser);

    std::thread player([&] { EXPECT_EQ(browser.get("/slow.php").body, "at last"); });
    // Makes sure that the slow page is under way before any chat is sent.
    server->awaitRequest("/slow.php");
    // The sendchat script answers this one itself, so it does not turn up among the messages
    // below.
    EXPECT_EQ(tab.post("/submitnewchat.php", "graf=/mine").body, "answered here");
    // The doubled slash must still lead to the chat handler.
    EXPECT_EQ(tab.get("//submitnewchat.php?graf=hello").body, R"({"output":""})");
    const Answer messages = tab.get("/newchatmessages.php");
    EXPECT_EQ(messages.body, R"({"msgs":["Bob: hello"]}!)");
    EXPECT_THAT(messages.head, HasSubstr("Content-Type: application/json; charset=UTF-8\r\n"));
    EXPECT_EQ(tab.get("/favicon.ico").body, "icon");
    // Must come before join(), as the player's request cannot end without it. The checks above are
    // EXPECT and not ASSERT, since an early return would destroy a thread that can still be joined
    // and end the test program.
    chatDone.count_down();
    player.join();

    stop();
    EXPECT_THAT(readFile("app/Resources/http-log.txt"), HasSubstr("chat"));
    // Chat requests appear in the HTTP log but leave no lines in the timing log.
    EXPECT_THAT(readFile("app/Resources/timing-log.txt"), Not(HasSubstr("chat")));
}

// Goes through the custom pages first without a login, then with a wrong token, with bad
// arguments, with automation switched off and on again, and finally with scripting blocked.
TEST_F(Proxy, CustomPagesRunOnlyWithStateAndTheToken) {
    script("printer", appending("'[printed]'"));
    script("automate", appending("'[automated]'"));
    launch();
    awaitReady();
    const std::string setting = "/custom-settings?" + kPwd + "&action=set+state";
    // Ends with an open value, which the requests below complete.
    const std::string automation =
        setting + "&stateset=character&name=run+automation+scripts&value=";

    // Before a login the setting is not applied; the login page comes back instead, and the
    // printer script still runs on it.
    EXPECT_THAT(browser.get(automation + "no").body,
                AllOf(HasSubstr("Any name"), EndsWith("[printed]")));
    EXPECT_TRUE(program->awaitOutput("Error: Can't read state!"));
    server->on("/custom-logs", Reply::redirect("/choice.php"));
    server->on("/choice.php", Reply{"choose"});
    // The error is put in front of the page that the redirect leads to.
    EXPECT_EQ(browser.get("/custom-logs").body,
              kRedBox + "Error: ostrel can't read state!</pre>choose");

    browser.logIn();
    for (const std::string page : {"/custom-clear-lua-script-cache", "/custom-logs",
                                   "/custom-settings", "/ostrel-automation-script"}) {
        // The right token in the body must not make up for the wrong one in the query.
        EXPECT_EQ(browser.post(page + "?pwd=wrong", kPwd).body, "Invalid pwd field");
    }
    EXPECT_EQ(browser.get(setting + "&stateset=colour&name=a&value=b").body,
              "Error:\n\nInternalError \"Invalid state table type: colour\"");
    // The added s turns the action into "set states", which does not exist.
    EXPECT_THAT(browser.get(setting + "s").body, HasSubstr("not recognized: set states"));

    EXPECT_EQ(browser.get(automation + "no").body, "Empty page.[printed]");
    // Switching automation off leaves the printer script running.
    EXPECT_THAT(browser.get("/main.php").body, EndsWith("</html>[printed]"));
    EXPECT_THAT(browser.get("/ostrel-automation-script?" + kPwd).body,
                StartsWith("Automation is currently disabled"));
    browser.get(automation);
    EXPECT_THAT(browser.get("/main.php").body, EndsWith("[automated][printed]"));

    // A request for /block turns scripting off from inside a script; any other path is answered
    // with the character pane.
    script("intercept", R"(return function(request)
        if request.requestpath == "/block" then block_lua_scripting() end
        return submit_page("GET", "/charpane.php") end)");
    // A round clears the cache, runs the automation page and then blocks scripting. The second
    // round shows that clearing the cache also lifts the block left by the first.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(browser.get("/custom-clear-lua-script-cache?" + kPwd).body,
                  "Cleared Lua script cache.");
        EXPECT_EQ(browser.get("/ostrel-automation-script?" + kPwd).body,
                  "<html><body>Bob</body></html>[printed]");
        browser.get("/block");
        EXPECT_THAT(browser.get("/ostrel-automation-script?" + kPwd).body,
                    AllOf(HasSubstr("downloads blocked"),
                          EndsWith("</pre>{ Ostrel automation script. }[printed]")));
    }
}

// Breaks one script at a time, checks the page and the console, then puts the script back and
// checks that the next page is free of error boxes.
TEST_F(Proxy, EachScriptThatFailsIsReportedAndTheNextPageWorks) {
    startAndLogIn();
    // The answer is a regular expression for the whole body, in which @ stands for the error text
    // and the start of the stack trace.
    struct Case {
        std::string script, page, answer, console;
    };
    // The order matters: the message "hi" of the sendchat case gets through despite the broken
    // script, and the chat case then expects to read it.
    for (const Case& test : std::vector<Case>{
             {"intercept", "/main.php",
              kRedBox + "intercept.lua error: @.*</pre>. No page loaded. .",
              "intercept.lua error: "},
             {"process-page", "/main.php",
              ".*<td>" + kRedBox + "process-page.lua error: @.*Welcome.*",
              "Error processing page[/main.php]: "},
             {"automate", "/main.php", ".*<td>" + kRedBox + "automate.lua error: @.*Welcome.*",
              "automate.lua error: "},
             {"printer", "/main.php", ".*<td>" + kRedBox + "printer.lua error: @.*Welcome.*", ""},
             {"sendchat", "/submitnewchat.php?graf=hi", ".\"output\":\"\".", "sendchat error: "},
             {"chat", "/newchatmessages.php", ".\"msgs\":.*Bob: hi.*", "\nchat error: "}}) {
        SCOPED_TRACE(test.script);
        const std::string file = "scripts/" + test.script + ".lua";
        const std::string working = readFile("app/Resources/" + file);
        // Level 0 keeps Lua from putting a file and line before the message, so the text is
        // exactly "broken".
        script(test.script, "return function() error('broken', 0) end");
        // A cached copy of the working script would otherwise run in place of the broken one.
        clearScriptCache();
        const Answer answer = browser.get(test.page);
        EXPECT_EQ(answer.status, 200);
        EXPECT_THAT(answer.body,
                    MatchesRegex(replaceAll(test.answer, '@', "[^<]*broken\n\nstack")));
        if (!test.console.empty()) {
            EXPECT_TRUE(
                program->awaitOutput(test.console + "error running code (" + file + "):\nbroken"));
        }

        script(test.script, working);
        clearScriptCache();
        EXPECT_THAT(browser.get("/main.php").body,
                    AllOf(HasSubstr("Welcome"), Not(HasSubstr(kRedBox))));
    }

    // The second result has to be a URL; a script that returns something else costs the whole
    // page.
    script("intercept", "return function() return 'text', 'not a URL' end");
    clearScriptCache();
    EXPECT_EQ(browser.get("/main.php").status, 500);
    stop();
    // Six rows come from the working page after each case and three from the cases process-page,
    // automate and printer. A broken intercept loads no page, and the chat cases add no row.
    EXPECT_EQ(logRows("idx").size(), 6 + 3);  // a page is logged even if a later script fails
}

TEST_F(Proxy, AServerThatGoesDownAndComesBackCostsOnlyThePagesInBetween) {
    startAndLogIn();
    browser.get("/main.php");
    browser.get("/custom-settings?" + kPwd);  // waits for the status after that page
    // The port has to be noted before the server is destroyed, as the new one must listen where
    // the program still sends its requests.
    const int serverPort = server->port();
    server.reset();
    for (int i = 0; i < 2; ++i) {
        EXPECT_THAT(
            browser.get("/main.php").body,
            AllOf(StartsWith(kRedBox + "process-page.lua exception: Network connection error"),
                  EndsWith("{ Ostrel page processing. }")));
    }
    EXPECT_EQ(browser.get("/newchatmessages.php").status, 500);

    // The new server starts with a fresh game, so Bob is logged in there directly and the cookie
    // that the browser holds is accepted again.
    server.emplace(standin::ServerOptions{.port = serverPort}).game().logIn("Bob");
    EXPECT_THAT(browser.get("/main.php").body, HasSubstr("Welcome, Bob"));
    stop();
    // The page before the outage and the page after it are logged; the failed ones in between are
    // not.
    EXPECT_EQ(logRows("idx").size(), 2);
}

// The configured host cannot be resolved, so requests can arrive only through the configured
// proxy, which is the test's own server. The hosts that the browser names must have no influence
// on the destination.
TEST_F(Proxy, OnlyTheSettingsChooseWhereRequestsGo) {
    sandbox.setEnv("OSTREL_SERVER", "http://zun.invalid/");
    sandbox.setEnv("OSTREL_USE_PROXY_SERVER", "127.0.0.1:" + std::to_string(server->port()));
    startAndLogIn();
    for (const char* target : {"http://far.invalid/main.php?a", "http://x//far.invalid/main.php",
                               "//far.invalid/main.php", "https://far.invalid/favicon.ico"}) {
        browser.get(target);
    }
    browser.post("https://far.invalid/login.php", "loginname=Eve&password=");
    // Its parameters are forwarded as a list, so the lone name comes back with its empty value.
    EXPECT_EQ(server->requests("/main.php").at(1).target, "http://zun.invalid/main.php?a=");
    // In the second and third targets the host name is part of the path after a doubled slash, so
    // both arrive as a path on the configured server.
    EXPECT_EQ(server->requests("/far.invalid/main.php").size(), 2);
    for (const auto& request : server->requests()) {
        EXPECT_THAT(request.header("Host"), MatchesRegex("zun.invalid|127.0.0.1:[0-9]+"));
    }
}

// Plays three pages in one ascension and one in the next, then follows the old log through
// compression, the list of logs, parsing and upload, and compares the results with each other.
TEST_F(Proxy, AnOldAscensionIsCompressedListedParsedAndUploaded) {
    script("printer", appending("'[' .. (get_state('ascension', 'k') or '') .. ']'"));
    startAndLogIn();
    browser.get("/custom-settings?action=set+state&stateset=ascension&name=k&value=one&" + kPwd);
    for (const char* page : {"/main.php", "/adventure.php"}) browser.get(page);
    EXPECT_THAT(browser.get("/main.php").body, EndsWith("[one]"));
    // The page of the afterlife is shown with the state of the ascension that it begins.
    EXPECT_THAT(browser.get("/ascend.php").body, AllOf(HasSubstr("anew"), EndsWith("</html>[]")));
    browser.logIn();
    // The log page is asked for only after the compression has ended; without that the steps below
    // make no sense, hence ASSERT.
    ASSERT_TRUE(program->awaitOutput("compression ok, removing file "));

    const std::string link = "custom-logs?which=Bob-1&" + kPwd;
    const std::string json = browser.get("/" + link).body;
    // Three pages were logged, and /main.php was two of them.
    EXPECT_THAT(json, AllOf(HasSubstr(R"("pages":3)"), HasSubstr(R"("/main.php":2)")));
    EXPECT_THAT(browser.get("/custom-logs?" + kPwd).body,
                HasSubstr(">2</a>, <small><a href=\"" + link + "\">1</a></small></td>"));
    // The script as installed gives no log info, so parsing alone uploads nothing.
    EXPECT_THAT(server->requests("/ostrel/ascension-log"), IsEmpty());

    // Puts the call that supplies player, name, ascension and key before the installed script,
    // which then runs as usual.
    script("parselog",
           "set_log_info(12, 'Bob', 1, 'abc')\n" + readFile("app/Resources/scripts/parselog.lua"));
    EXPECT_EQ(browser.get("/" + link).body, json);
    EXPECT_EQ(readFile("app/Resources/parsed-log-Bob-1.json"), json);
    EXPECT_TRUE(program->awaitOutput("ret: stored a log of Bob\nlog parsing done!\n"));
    const auto upload = server->requests("/ostrel/ascension-log").at(0);
    // The key is sent as a digest: abc becomes the MD5 value beginning with 9001.
    EXPECT_THAT(upload.body,
                StartsWith("action=store&playerid=12&secretkey=907766c8827cbc205ab76888"
                           "28e17f72&charactername=Bob&ascensionnumber=1&gzippedjsonlog="));
    writeFile("upload.gz", upload.param("gzippedjsonlog"));
    // Unpacks the upload for comparison with the page, and the raw log so that it can be queried
    // as a database again.
    ASSERT_EQ(std::system("gzip -d upload.gz && bzip2 -d data/logs/raw/*.bz2"), 0);
    EXPECT_EQ(readFile("upload"), json);
    EXPECT_THAT(logRows("requestedurl"), ElementsAre("/main.php", "/adventure.php", "/main.php"));
    // The page that ends the first ascension is filed under the second.
    EXPECT_THAT(logRows("requestedurl", "Bob-2"), ElementsAre("/ascend.php"));
}

TEST_F(Proxy, ARealBrowserLogsInAndSeesARewrittenPage) {
    // The parentheses around gsub drop its second result, the number of replacements.
    script("process-page",
           R"(return function(page) return (page.text:gsub("Welcome", "Ahoy")) end)");
    // The added script submits the form by itself, so the headless browser logs in with the name
    // that the form already holds.
    script("printer", R"(return function(page)
        return page.text .. (page.path == "/login.php" and "<script>document.forms[0].submit()</script>" or "") end)");
    launch();
    awaitReady();
    // Chromium keeps its crash reports and dconf cache under the XDG folders, whatever the profile.
    const std::string here = std::filesystem::current_path();
    std::vector<std::string> command = {"env",
                                        "XDG_CONFIG_HOME=" + here + "/xdg-config",
                                        "XDG_CACHE_HOME=" + here + "/xdg-cache",
                                        "chromium",
                                        "--headless",
                                        "--disable-gpu",
                                        "--disable-quic",
                                        "--no-first-run",
                                        "--disable-background-networking",
                                        "--disable-component-update",
                                        "--disable-sync",
                                        "--no-proxy-server",
                                        "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
                                        "--user-data-dir=profile",
                                        "--virtual-time-budget=10000",
                                        "--dump-dom",
                                        "http://127.0.0.1:" + std::to_string(port) + "/"};
    // Chromium refuses to run as root with its own sandbox on.
    if (::geteuid() == 0) command.emplace_back("--no-sandbox");
    Process chromium(command);
    chromium.wait();
    EXPECT_THAT(chromium.output(), HasSubstr("Ahoy, Wren."));
}

}  // namespace
}  // namespace ostrel
