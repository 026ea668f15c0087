#include <fmt/core.h>

#include "game/api.h"
#include "game/checked_fetch.h"
#include "game/info.h"
#include "support/game_fixture.h"

namespace ostrel {
namespace {

using Fetch = GameFixture;

TEST_F(Fetch, APageIsFollowedByTheStatusAfterIt) {
    const StatusAction before = apiStatusAction(ref);
    EXPECT_EQ(getApiInfo(ref).apiTurnsPlayed(), 0);

    const RawPage page = fetch("/adventure.php", Pairs{{"a", "1"}});
    EXPECT_EQ(page.uri.text(), server.url("/fight.php"));
    EXPECT_EQ(page.headers.at(0), std::pair("Location"s, "fight.php"s));
    EXPECT_EQ(getApiInfo(ref).apiTurnsPlayed(), 1);
    // `before` belongs to the time ahead of the page, so it still gives 0 turns after the session
    // has moved on to 1.
    EXPECT_EQ(ApiInfo(before()).apiTurnsPlayed(), 0);
    EXPECT_EQ(page.statusAfter->get(ref), apiStatusText(ref));

    fetchCharpane(ref);
    ensureApiStatus(ref);
    std::vector<std::string> paths;
    for (const auto& request : server.requests()) paths.push_back(request.path);
    EXPECT_THAT(paths, ElementsAre("/api.php", "/adventure.php", "/api.php", "/fight.php",
                                   "/api.php", "/charpane.php"));
    EXPECT_EQ(server.requests()[0].target,
              server.url("/api.php?what=status,inventory&for=ostrel+3.0-release-candidate-2-alpha"
                         "+by+Pavrin&format=json"));
    // Lists only the page that was asked for, not its redirect target, the status requests or the
    // charpane.
    EXPECT_THAT(logLines("files-downloaded.txt"),
                ElementsAre(R"(/adventure.php  Just [("a","1")])"));
    EXPECT_THAT(logLines("http-log.txt"),
                AllOf(testing::SizeIs(6), testing::Contains(EndsWith(R"(.php [("a","1")])"))));
}

TEST_F(Fetch, OnlyAnAbsoluteRedirectLeavesTheConnectionAndTakesTheNewCookie) {
    server.on("/1", Reply{"", 302, {{"Location", "/2"}, {"Set-Cookie", "a=1"}}});
    server.on("/2", Reply{"", 302, {{"Location", server.url("/3")}, {"Set-Cookie", "b=2; x"}}});
    server.on("/3", Reply{"end"});
    EXPECT_EQ(*fetch("/1").body, "end");
    // The relative redirect ignores a=1 and keeps the session's cookie; the absolute one sends b=2
    // alone, cut at the semicolon.
    EXPECT_EQ(server.requests("/2").at(0).header("Cookie"), connection(ref).cookieHeader);
    EXPECT_EQ(server.requests("/3").at(0).header("Cookie"), "b=2");
    EXPECT_EQ(server.requests("/3").at(0).connection, 2);
    EXPECT_EQ(console.take(), "set-cookie_pipe: a=***\nset-cookie_pipe: b=***\n");
}

TEST_F(Fetch, ACheckedFetchSaysWhatWentWrong) {
    server.on("/maint.php", Reply{"back soon"});
    // Ending up at the login or maintenance page counts as logged out, while /main.php in place of
    // /a is a loading error. The redirect from /a to itself has to hit a limit.
    for (const auto& [reply, failure] : std::vector<std::pair<Reply, std::string>>{
             {Reply::redirect("/login.php"), "Not logged in"},
             {Reply::redirect("/maint.php"), "Not logged in"},
             {Reply::redirect("/main.php"),
              "Error loading URL: /a?b, received: " + server.url("/main.php")},
             {Reply::redirect("/a"), "user error (too many redirects)"},
             {Reply::bytesThenHangUp(""),
              "Network connection error while loading /a (exception: end of file)"}}) {
        server.on("/a", reply);
        EXPECT_EQ(failureOf([&] { return rawGetUnlogged("/a?b", ref); }), failure);
    }
    // Begins with the third case's line, so the two cases before it printed nothing.
    EXPECT_THAT(console.take(),
                StartsWith("got uri: " + server.url("/main.php") + " when raw-getting /a?b\n"));
}

TEST_F(Fetch, AFailedStatusIsAskedForAgain) {
    const std::string rejected = "Error loading API, page returned: []";
    for (const auto& [reply, failure, printed] :
         std::vector<std::tuple<Reply, std::string, std::string>>{
             {Reply{"[]"}, rejected,
              fmt::format("{0}status retrieval connection error: {1}\n{0}",
                          "API status,inventory returned:\n  ===\n\n[]\n\n  ===\n\n\n", rejected)},
             // Not a connection error, so the console does not call it one.
             {Reply{"", 302}, R"(InternalError "Error parsing redirect: No location header")",
              ""}}) {
        server.on("/api.php", reply);
        // Succeeds although the status behind it is bad; the failure waits for ensureApiStatus().
        fetch("/main.php");
        EXPECT_EQ(failureOf([&] { ensureApiStatus(ref); }), failure);
        EXPECT_EQ(console.take(), printed);
    }
    server.on("/api.php", nullptr);
    EXPECT_EQ(getApiInfo(ref).apiName(), "Bob");
}

TEST_F(Fetch, ABrokenFieldFailsOnlyItsReaders) {
    for (const auto& [turns, failure] : Pairs{{"true", "Error parsing API number turnsplayed"},
                                              {"1e99999", "JSON number out of range: 1e99999"}}) {
        // name is a number and pwd is missing, which only their own readers notice. ascensions
        // "12" reads as 13, one more than the count, null days read as 0, and inventory counts may
        // be numbers or text. turns goes in unquoted.
        server.on("/api.php", Reply{R"({"status":{"name":7,"ascensions":"12","daysthisrun":null,)"
                                    R"("turnsplayed":)" +
                                    turns + R"(},"inventory":{"25":3,"1021":"2"}})"});
        // A new session holds no status yet, so it has to ask and gets this round's reply.
        ref = newSession();
        const ApiInfo info = getApiInfo(ref);
        EXPECT_EQ(info.apiAscension(), 13);
        EXPECT_EQ(info.apiDaysThisRun(), 0);
        EXPECT_THAT(failureOf([&] { return info.apiName(); }),
                    HasSubstr("Error parsing API text name"));
        EXPECT_THAT(failureOf([&] { return info.apiPwd(); }),
                    HasSubstr("Error parsing API text pwd"));
        EXPECT_THAT(failureOf([&] { return info.apiTurnsPlayed(); }), HasSubstr(failure));
        EXPECT_THAT(getInventoryCounts(ref), ElementsAre(Pair(25, 3), Pair(1021, 2)));
    }
}

TEST_F(Fetch, APlayerIsLookedUpByAnyName) {
    // Has characters special to HTML, URLs and patterns, and a lone E9 byte, which is not valid
    // UTF-8.
    const std::string name = "A [b] #1 & \xE9";
    server.game().setCharacter(name, {});
    EXPECT_EQ(lookupPlayerId(name, ref), Integer(100));
    EXPECT_EQ(lookupPlayerId("nobody", ref), std::nullopt);

    const std::string link = R"(<a target=mainpane href="showplayer.php?who=1">)";
    // Two links leave the match ambiguous, so no id is given although both say who=1.
    server.on("/submitnewchat.php", Reply{link + link});
    EXPECT_EQ(lookupPlayerId(name, ref), std::nullopt);
    EXPECT_THAT(logLines("http-log.txt"), Each(Not(HasSubstr(standin::Game::kPwd))));
}

}  // namespace
}  // namespace ostrel
