/*
 * Runs update_data_files against a scripted server and checks what it leaves behind: the cache
 * files, the records last_update and last_attempt, and the console text. Each refresh test
 * prepares the cache directory, runs with a fixed time and reads the same directory back. The six
 * files are replaced one after another, so the result is read as six letters in that order, which
 * show how far a run came.
 */
#include "gamedata/refresh.h"

#include <fmt/core.h>

#include <filesystem>

#include "base/printed.h"
#include "core/settings.h"
#include "gamedata/version.h"
#include "support/game_fixture.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;

// Expected contents, without the newline that ends each file on disk. The order is that in which a
// refresh replaces the files, and entry i gives letter i of freshness(), so a change here shifts
// the strings expected below.
const Pairs kCacheFiles = {
    {"items", R"([[("name","Marsh Pie"),("id","1"),("fullness","3")],)"
              R"([("name","Orcish Frat House blueprints"),("id","2")],)"
              R"([("name","Boris's Helm"),("id","3")],)"
              R"([("name","newt caf\195\169"),("id","4"),("drunkenness","2"),("spleen","1")]])"},
    {"recipes", R"([("reed cordial",[("type","cocktailcrafting"),)"
                R"(("ingredients","[(1,\"reed\"),(2,\"rainwater\")]")]),)"
                R"(("reed spirit",[("type","still"),("ingredient","\"reed\"")])])"},
    {"semirares", R"(["All The Rave","The Heron's Toll"])"},
    {"choice-spoilers", R"([[("choice number","5"),("spoilers","[\"a pie\",\"wet feet\"]")]])"},
    {"pulverize-groups", R"([("Dust",[3]),("Worthless",[2,4])])"},
    {"faxbot-monsterlist", R"([[("name","newt"),("command","newt1"),("category","Marsh"),)"
                           R"(("description","A sullen newt")]])"},
};

class Refresh : public GameFixture {
protected:
    // The text of a record file: the client and the moment `age` before now. A negative age gives
    // a moment in the future.
    std::string record(Duration age, const std::string& client = clientString) const {
        return printed(std::pair(client, now - age));
    }

    // One letter for each cache file: n if it is new, o if it is still the old one.
    static std::string freshness() {
        std::string letters;
        for (const auto& [name, content] : kCacheFiles) {
            const std::string found = readFile("cache/data/" + name);
            // Content that is neither new nor old is added whole, so that a failed comparison
            // shows it.
            letters += found == content + '\n' ? "n" : found == "old" ? "o" : found;
        }
        return letters;
    }

    // Also handed to the run as its time, so record(0s) can be compared exactly.
    const UtcTime now = utcNow();
};

TEST_F(Refresh, TheFirstRunGivesTheSixFilesFromTheSourcesOrTheMirror) {
    struct Case {
        std::string sources;  ///< one address for all of them; empty for the real ones
        std::string failure;  ///< what each source's failure looks like
    };
    // Under these addresses the semi-rare file keeps its name on the mirror. The last is the
    // game's, which sends every request without a session to its login page.
    for (const Case& test :
         std::vector<Case>{{"", ""},
                           {"http://127.0.0.1:1/encounters.txt?raw=1/", "[^\n]*"},
                           {server.url("/moved/encounters.txt?raw=1/"),
                            "user error \\(status 302 from [^\n]*"}}) {
        SCOPED_TRACE(test.sources);
        for (const auto& source :
             {kDataRepository, kUserscriptSite, kSemirareSource, kFaxbotList}) {
            // The variables stay set for the later cases, so the case with the real addresses has
            // to come first.
            if (!test.sources.empty()) sandbox.setEnv(source.variable, test.sources);
        }
        std::filesystem::remove_all("cache");
        update_data_files(now);
        EXPECT_EQ(freshness(), "nnnnnn");
        EXPECT_EQ(readFile("cache/data/last_update"), record(0s));
        EXPECT_EQ(readFile("cache/data/last_attempt"), record(0s));
        // The braces leave a repeat count in the pattern: {0} for the real addresses, where no
        // failure may be printed, and {9} for the others, where nine downloads fail before the
        // mirror helps out.
        EXPECT_THAT(console.take(),
                    MatchesRegex(fmt::format(
                        "Downloading data files...\n(load_data_file exception: {}\n){{{}}}"
                        "Data files updated.\n",
                        test.failure, test.sources.empty() ? 0 : 9)));
    }
}

TEST_F(Refresh, RunsOnlyWhenItIsDue) {
    struct Case {
        std::string lastUpdate, lastAttempt, announcement;
    };
    // A record by this client holds for 24 hours: a microsecond less is not due, and neither is a
    // time in the future. A record by another client is due at once, here after 60.5s, even with
    // an attempt one second old. After a failed run there is no age to go by, so last_attempt
    // decides, and the next try comes after two hours.
    for (const Case& test :
         std::vector<Case>{{record(24h - 1us), "", ""},
                           {record(-1h), "", ""},
                           {record(24h), "junk", "Updating data files... [86400s old]"},
                           {record(60500ms, "ostrel/2"), record(1s, "ostrel/2"),
                            "Updating data files... [60.5s old]"},
                           {"failed", record(2h - 1us), ""},
                           {"failed", record(2h), "Downloading data files..."}}) {
        putFile("cache/data/last_update", test.lastUpdate);
        putFile("cache/data/last_attempt", test.lastAttempt);
        update_data_files(now);
        const bool due = !test.announcement.empty();
        EXPECT_EQ(console.take(), due ? test.announcement + "\nData files updated.\n" : "");
        EXPECT_EQ(readFile("cache/data/last_update"), due ? record(0s) : test.lastUpdate);
    }
}

TEST_F(Refresh, ABadDownloadLeavesTheEarlierFileInPlace) {
    const std::string failed = "Failed to update data files: ";
    const std::string frame = "  ---   \nError parsing item names!\n  ---   \n";
    struct Case {
        std::string path;
        Reply reply;
        std::string freshness, printed;
    };
    // One source fails in each case. Without concoctions.txt the items are already replaced, the
    // recipes fail and the four files after them are not reached: nooooo. In the last two cases a
    // parse error keeps just that one old file, and the run goes on and counts as a success.
    for (const Case& test : std::vector<Case>{
             {"/data/concoctions.txt", Reply::bytesThenHangUp(""), "nooooo", failed},
             {"/data/fullness.txt", Reply{""}, "oooooo", failed},
             {"/scripts/source/68727.user.js", Reply{"Not found", 404}, "nnnooo",
              failed + "user error (status 404 from "},
             {"/scripts/source/67792.user.js", Reply{"junk"}, "nnnnoo", failed},
             {"/faxbot.xml", Reply{"</monsterdata>"}, "nnnnno", failed},
             {"/source/encounters.txt", Reply{R"({"all the rave", SEMIRARE})"}, "nnonnn",
              "Error parsing semirares!\nData files updated.\n"},
             {"/data/itemdescs.txt", Reply{"\n1\t\t\tBoris's Helm"}, "onnnnn",
              fmt::format(
                  "{0}  1 items, data:\n      [[(\"name\",\"Boris's Helm\"),(\"id\",\"1\")]]\n"
                  "{0}Data files updated.\n",
                  frame)}}) {
        SCOPED_TRACE(test.path);
        std::filesystem::remove_all("cache");
        for (const auto& file : kCacheFiles) putFile("cache/data/" + file.first, "old");
        // /data/fullness.txt becomes /ostrel/files/data-mirror/fullness.txt. The mirror must give
        // the same bad reply, or it would make up for the source.
        const std::string mirror =
            "/ostrel/files/data-mirror" + test.path.substr(test.path.rfind('/'));
        for (const std::string& path : {test.path, mirror}) server.on(path, test.reply);

        update_data_files(now);
        EXPECT_EQ(freshness(), test.freshness);
        EXPECT_THAT(console.take(), HasSubstr(test.printed));
        EXPECT_EQ(readFile("cache/data/last_update") == "failed", test.printed.starts_with(failed));
        // The server is shared by the cases, and each expects the sources broken by earlier ones
        // to work again.
        for (const std::string& path : {test.path, mirror}) server.on(path, nullptr);
    }
}

TEST_F(Refresh, AFileThatCannotBeReplacedFailsTheRunAndLeavesTheLaterOnes) {
    for (const auto& file : kCacheFiles) putFile("cache/data/" + file.first, "old");
    std::filesystem::remove("cache/data/semirares");
    // A file cannot be renamed onto a directory, so the third replacement fails although its
    // content is good.
    std::filesystem::create_directories("cache/data/semirares/in the way");

    update_data_files(now);
    EXPECT_THAT(console.take(), HasSubstr("Failed to update data files: rename onto "
                                          "cache/data/semirares: Is a directory\n"));
    EXPECT_EQ(readFile("cache/data/last_update"), "failed");
    // The earlier files are new, the later ones old; the one in the way is put back to compare.
    std::filesystem::remove_all("cache/data/semirares");
    putFile("cache/data/semirares", "old");
    EXPECT_EQ(freshness(), "nnoooo");
}

TEST_F(Refresh, TheLatestVersionMustLookLikeOne) {
    // White space goes, even inside the text and as the byte A0, so " 3.1 -b" becomes 3.1-b.
    // Nothing left, more than 100 characters or markup gives "?".
    for (const auto& [served, version] : Pairs{{" 3.1 -b\xA0\n", "3.1-b"},
                                               {std::string(100, '1'), std::string(100, '1')},
                                               {std::string(101, '1'), "?"},
                                               {"\n", "?"},
                                               {"<html>", "?"}}) {
        server.on("/ostrel/latest-version", Reply{served});
        EXPECT_EQ(get_latest_version(), version);
    }
}

}  // namespace
}  // namespace ostrel
