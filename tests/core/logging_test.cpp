#include "core/logging.h"

#include "support/server_fixture.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using Logging = ServerFixture;

const std::string kTimeColumn = "[-0-9]{10} [0-9:. UTC]{24}";

TEST_F(Logging, IntervalsNestAndReportFailures) {
    const RefType ref = serverContext();
    const int result = log_time_interval(ref, "outer", [&] {
        EXPECT_EQ(failureOf([&] {
                      log_time_interval(ref, "inner", [] { throw std::runtime_error("no"); });
                  }),
                  "no");
        return 7;
    });
    EXPECT_EQ(result, 7);
    EXPECT_EQ(global.intervalDepth, 0);
    EXPECT_EQ(console.take(), "log:inner exception: no\n");
    const std::string start = "  \\[" + kTimeColumn;
    EXPECT_THAT(logLines("timing-log.txt"),
                ElementsAre(MatchesRegex(start + " >] outer"), MatchesRegex(start + " :>] inner"),
                            MatchesRegex(start + R"( <] outer \([ 0-9]{5}\.[0-9]ms\))")));
}

TEST_F(Logging, LinesHaveTheirFormsAndHoldNoSecret) {
    const RefType ref = serverContext();
    const Pairs form = {{"name", "Bob"}, {"pwd", "abc"}};
    log_lua_line(ref, "step", 12250us);
    log_url_time(ref, "request", mkuri("/a.php?pwd=abc"));
    log_file_retrieval(ref, mkuri("/a.php"), form);
    log_browser_request(ref, mkuri("/login.php"), form);
    log_file_retrieval(ref, mkuri("/login.php"), std::nullopt);

    EXPECT_THAT(logLines("lua-log.txt"), ElementsAre("[    12.3ms] step"));
    EXPECT_THAT(logLines("timing-log.txt"), ElementsAre("request: /a.php?pwd=***"));
    EXPECT_THAT(logLines("files-downloaded.txt"),
                ElementsAre(R"(/a.php  Just [("name","Bob"),("pwd","***")])",
                            R"("proxy:/login.php"  Just [("name","***"),("pwd","***")])",
                            "/login.php  Nothing"));
}

TEST_F(Logging, AChatContextKeepsOnlyItsHttpLines) {
    RefType chat = serverContext();
    chat.logRefStuff.logChannel = nullptr;
    EXPECT_EQ(time_action(chat, "dropped", [] { return 1; }), 1);
    log_http_line(chat, mkuri("/a.php"), Pairs{{"a", "1"}}, 123456700us);
    log_http_line(chat, mkuri("/login.php"), Pairs{{"loginname", "Bob"}}, 0us);
    EXPECT_THAT(logLines("lua-log.txt"), IsEmpty());
    EXPECT_THAT(logLines("http-log.txt"),
                ElementsAre(MatchesRegex("\\[" + kTimeColumn +
                                         R"(] \[123456\.7ms] /a\.php \[\("a","1"\)])"),
                            EndsWith(R"(] [     0.0ms] /login.php [("loginname","***")])")));
}

TEST_F(Logging, AFailingWriteCostsNoOtherLine) {
    global.timingLogHandle = File::openForReading("timing-log.txt");
    log_timing_line(serverContext(), "lost");
    log_lua_line(serverContext(), "kept");
    EXPECT_THAT(logLines("lua-log.txt"), ElementsAre(EndsWith("kept")));
    EXPECT_THAT(console.take(), StartsWith("writelog error: write timing-log.txt: "));
}

}  // namespace
}  // namespace ostrel
