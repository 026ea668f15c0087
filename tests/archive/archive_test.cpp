/*
 * Tests the compression of old ascension logs, the page that lists them and the Lua script that
 * parses them. The fixture queues rows for a log, runs the compression and reads results back
 * through custom_logs_page(), so most tests check both the files on disk and what a script sees.
 * Several make trouble on purpose, with a full disk, a damaged file, or rows that arrive during
 * the work.
 */
#include <filesystem>

#include "archive/compress.h"
#include "archive/logs_page.h"
#include "core/page_load_log.h"
#include "support/game_fixture.h"

namespace ostrel {
namespace {

const std::string kLogs = "data/logs/raw/";

class Archive : public GameFixture {
protected:
    static std::string pathOf(int ascension) { return kLogs + logFileName("Bob", ascension); }

    void queueRow(int ascension, const std::string& page = "page") {
        databases.logs.queue(
            logFileName("Bob", ascension), {[page](Database& db) {
                // The parameters overlap on purpose: a is only in the requested URL, b is 2 in the
                // retrieved one, and c is 3 in the parameters. A script that merges them sees 1, 2
                // and 3, so the later source wins.
                db.run(R"sql(INSERT INTO pageloads(time, statusbefore, sessionid, requestedurl,
                         retrievedurl, parameters, pagetext) VALUES('t', '{"turns":[7]}', 's',
                         '/a?a=1&b=1&c=1', 'http://h/b?b=2&c=2', '[("c","3")]', ?);)sql",
                       {page});
            }});
    }

    // The JSON that the script makes of the log, or the failure.
    std::string parse(const std::string& script, const std::string& which = "Bob-1") {
        putFile("scripts/parselog.lua", script);
        std::string json;
        const auto failure = failureOf([&] { json = custom_logs_page(databases.logs, which, ""); });
        // If the page throws, json is never assigned and stays empty, and the failure's text is
        // returned instead.
        return json.empty() ? failure : json;
    }

    std::string rowCount(int ascension) {
        // The count comes back as JSON text, so tests compare it with "2" and not with a number.
        return parse("return #get_log_lines()", "Bob-" + std::to_string(ascension));
    }

    void compress(int current) { compress_old_logs(databases.logs, "Bob", current); }
};

TEST_F(Archive, EarlierAscensionsAreCompressedWithTheirQueuedRows) {
    // Ascension 1 gets two rows, and 3 is queued before 1 although the output is expected in
    // ascending order. 4 is the current one and must stay as it is.
    for (const int ascension : {3, 1, 1, 4}) queueRow(ascension);
    // The character "Bob-2" has a log named "Bob-2-1", which must not pass for one of Bob's.
    putFile(kLogs + logFileName("Bob-2", 1), "another character's");
    console.take();
    // Two runs at once must still do each log once: the expected output has three lines for each
    // of two logs, six in total.
    runInBackground([this] { compress(4); });
    compress(4);
    settle();

    std::string expected;
    for (const int ascension : {1, 3}) {
        for (const char* step : {"compressing ", "compressed ", "compression ok, removing file "}) {
            expected += step + sandbox.root() + '/' + pathOf(ascension) + '\n';
        }
    }
    EXPECT_EQ(console.take(), expected);
    EXPECT_THAT(filesIn(kLogs),
                ElementsAre("Bob-1.ascension-log.sqlite3.bz2", "Bob-2-1.ascension-log.sqlite3",
                            "Bob-3.ascension-log.sqlite3.bz2", "Bob-4.ascension-log.sqlite3"));
    // Only the compressed file is left by now, so this also shows that it can be read back.
    EXPECT_EQ(rowCount(1), "2");
}

TEST_F(Archive, AFullDiskLosesNothingAndBlocksNothing) {
    queueRow(1);
    // Each write to /dev/full fails for lack of space, so the link makes the compression's
    // temporary file hit a full disk.
    std::filesystem::create_symlink("/dev/full", pathOf(1) + ".bz2.tmp");
    EXPECT_THAT(failureOf([&] { compress(2); }), HasSubstr("No space left"));
    EXPECT_THAT(filesIn(kLogs), ElementsAre("Bob-1.ascension-log.sqlite3"));

    // A leftover temporary file must be replaced, not taken for a compression that is still
    // running.
    writeFile(pathOf(1) + ".bz2.tmp", "left by a crash");
    compress(2);
    EXPECT_THAT(filesIn(kLogs), ElementsAre("Bob-1.ascension-log.sqlite3.bz2"));
    EXPECT_EQ(rowCount(1), "1");
}

TEST_F(Archive, ADamagedCompressedFileCostsNoLog) {
    queueRow(1);
    // "BZh9" is how a bzip2 file begins, so the damage shows only when it is unpacked.
    writeFile(pathOf(1) + ".bz2", "BZh9 and nothing more");
    compress(2);
    EXPECT_THAT(console.take(), EndsWith(".ascension-log.sqlite3.bz2\" already exists.\n"));
    // The compressed file is preferred even though the plain log is still there. Once it is
    // removed, the row is found in the plain log.
    EXPECT_THAT(rowCount(1), StartsWith("bzip2: "));
    removeFile(pathOf(1) + ".bz2");
    EXPECT_EQ(rowCount(1), "1");
}

TEST_F(Archive, ARowThatArrivesDuringCompressionIsKept) {
    queueRow(1);
    std::atomic<bool> done = false;
    runInBackground([&] {
        compress(2);
        done = true;
    });
    std::error_code missing;
    // Waits until the temporary file has content, so that the next row falls into the compression.
    // For a missing file file_size() sets the error, which is why that is tested after the call.
    // `done` ends the loop if the moment was missed.
    while (!done && (std::filesystem::file_size(pathOf(1) + ".bz2.tmp", missing) == 0 || missing)) {
        std::this_thread::yield();
    }
    queueRow(1);
    settle();
    // In the log that stayed, or in a new one if the row came just too late for that.
    const bool compressed = fileExists(pathOf(1) + ".bz2");
    // If the compressed file exists, it holds the first row and the new log only the second;
    // otherwise both are in the one log.
    EXPECT_EQ(selectRows(pathOf(1), "SELECT idx FROM pageloads;").size(), compressed ? 1 : 2);
}

TEST_F(Archive, ALogInUseIsParsedWholeAndKeepsItsRows) {
    constexpr int kRows = 300;
    queueRow(1);
    runInBackground([this] {
        // Counts from 1 because one row is queued already: 299 more make 300, with about 6 MB of
        // page text to keep the writer busy.
        for (int i = 1; i < kRows; ++i) queueRow(1, std::string(20'000, 'x'));
    });
    for (int i = 0; i < 5; ++i) {
        // Rows are still arriving, so the count can be any number here. The copy made for parsing
        // must be a sound database each time.
        EXPECT_THAT(rowCount(1), MatchesRegex("[0-9]+"));
        EXPECT_THAT(selectRows("temp-logparse-file.sqlite3", "PRAGMA integrity_check;"),
                    ElementsAre("ok"));
    }
    settle();
    EXPECT_EQ(rowCount(1), std::to_string(kRows));
}

TEST_F(Archive, TheListIsSortedAndEscaped) {
    for (const std::string name : {"Bob-2", "Bob-10.bz2", "A-B-007", "<i>&\" #-1", "Bob-x"}) {
        // Without a dot, find gives npos and min turns it into the length, so nothing follows the
        // suffix. "Bob-10.bz2" gets the suffix before its ".bz2".
        const size_t dot = std::min(name.find('.'), name.size());
        std::string file = kLogs;
        putFile(file.append(name, 0, dot).append(kLogSuffix).append(name, dot), "");
    }
    // Neither this journal nor "Bob-x", which has no number, may appear in the list.
    putFile(pathOf(2) + "-journal", "");
    // The last dash parts name and number, so "A-B-007" is ascension 7 of A-B. Higher ascensions
    // come first, and the compressed 10 is set in small type.
    EXPECT_EQ(
        custom_logs_page(databases.logs, std::nullopt, "p&"),
        "<html><body>Click on a log to parse it. Parsing a log takes several minutes, and the "
        "format and features are still being developed.<table>\n"
        "<tr><td>&lt;i&gt;&amp;\" #</td><td>"
        "<a href=\"custom-logs?which=%3Ci%3E%26%22+%23-1&pwd=p%26\">1</a></td></tr>\n"
        "<tr><td>A-B</td><td><a href=\"custom-logs?which=A-B-7&pwd=p%26\">7</a></td></tr>\n"
        "<tr><td>Bob</td><td><small><a href=\"custom-logs?which=Bob-10&pwd=p%26\">10</a>"
        "</small>, <a href=\"custom-logs?which=Bob-2&pwd=p%26\">2</a></td></tr>\n"
        "</table></body></html>");
}

TEST_F(Archive, TheParserReadsTheLogThroughItsFunctions) {
    queueRow(1, "caf\xC3\xA9");
    queueRow(1);
    putFile("cache/data/items", R"([[("name","pie"),("id","5")]])");
    const std::string failed = "error running code (scripts/parselog.lua):\nuser error (";
    // Pairs a script with its JSON or its error. Only the last value returned counts, and '1.9'
    // selects row 1. The sum of select('#', ...) is 0 only if each function returns no value at
    // all, not even nil.
    for (const auto& [script, json] : Pairs{
             {"return 'ignored', get_log_lines()", "[1,2]"},
             {"return get_line_text('1.9', 'pagetext')", "\"caf\xC3\xA9\""},
             // The result is UTF-8: the lone byte goes.
             {"return get_line_text(1, 'pagetext') .. '\\233'", "\"caf\xC3\xA9\""},
             {"return get_line_json(2, 'statusbefore')", R"({"turns":[7]})"},
             {"local p = get_line_allparams(1) return p.a .. p.b .. p.c", R"("123")"},
             {"return {get_item_data_by_id(5).name, get_url_path('http://h/a%20?b')}",
              R"(["pie","/a%20"])"},
             {"return select('#', get_line_text(3, 'time')) + select('#', get_line_allparams(3)) +"
              "select('#', get_item_data_by_id('x')) + select('#', get_url_path('a b'))",
              "0"},
             {"get_line_text(1, '1 FROM pageloads --')",
              failed + R"(no column is named "1 FROM pageloads --"))"},
             {"get_line_text(1, 'idx')", failed + "the column does not hold a text)"},
             {"get_line_json(1, 'pagetext')", failed + "the column does not hold JSON)"},
             {"set_log_info(1, 'Bob', 1)", failed + "bad key: string expected, got no value)"}}) {
        EXPECT_EQ(parse(script), json) << script;
    }
    EXPECT_THAT(server.requests(), IsEmpty());
}

TEST_F(Archive, AFailedParseUploadsNothingAndKeepsTheEarlierResult) {
    queueRow(1);
    const std::string identify = "set_log_info(1, 'Bob', 1, 'key') ";
    // Leaves a result behind, so that the check further down can tell whether a failed parse
    // touched it.
    parse("return 'earlier'");
    console.take();
    // Each script first names the log's owner, so an upload would be possible if the failure did
    // not prevent it. The last one fails only when its table is read, after the script has
    // returned.
    for (const auto& [script, message] :
         Pairs{{identify + "error('mine')", ":1: mine"},
               {identify + "return )", "unexpected symbol near ')'"},
               {identify, "Unhandled type for lua_to_jsvalue: TFUNCTION"},
               {identify + "return setmetatable({}, {__index = function() error('late') end})",
                "late"}}) {
        EXPECT_THAT(parse(script), HasSubstr(message));
    }
    // The path leads to a log that exists, so it is the form of the name that is refused.
    EXPECT_THAT(parse("return 1", "../raw/Bob-1"), StartsWith("Not a plain file name"));
    EXPECT_THAT(parse("return 1", "Bob-9"), HasSubstr("No such file"));
    EXPECT_EQ(readFile("parsed-log-Bob-1.json"), "\"earlier\"");
    EXPECT_THAT(console.take(), Not(HasSubstr("log parsing done!")));
    EXPECT_THAT(server.requests(), IsEmpty());

    // Here the parse succeeds and only the upload fails. The error is reported, but the new result
    // is already on disk and stays.
    server.on("/ostrel/ascension-log", Reply::bytesThenHangUp(""));
    EXPECT_THAT(parse(identify + "return 'later'"), HasSubstr("ErrorClosed"));
    EXPECT_EQ(readFile("parsed-log-Bob-1.json"), "\"later\"");
}

}  // namespace
}  // namespace ostrel
