/*
 * Answers for several web sites from one fixed table of small files, plus two pages of a web
 * endpoint. A path that is not known gives nothing, which leaves the request to the caller.
 * siteSettings() repeats paths from the table, so the two have to change together.
 */
#include "standin/sites.h"

namespace standin {
namespace {

// Paths with their whole content. Some names differ in case between tables, such as "Marsh Pie"
// and "marsh pie", and \xC3\xA9 is an e with an acute accent in UTF-8.
const Pairs kSourceFiles = {
    {"/data/itemdescs.txt",
     "1\n"
     "# number, description, image, name\n"
     "1\t101\tpie.gif\tMarsh Pie\n"
     "2\t102\tmap.gif\tOrcish Frat House blueprints\n"
     "3\t103\thelm.gif\tBoris's Helm\n"
     "4\t104\tcup.gif\tnewt caf\xC3\xA9\n"},
    {"/data/fullness.txt", "1\nmarsh pie\t3\n"},
    {"/data/inebriety.txt", "1\nNewt Caf\xC3\xA9\t2\n"},
    {"/data/spleenhit.txt", "1\nnewt caf\xC3\xA9\t1\n"},
    {"/data/concoctions.txt",
     "1\n"
     "reed cordial\tMIX\treed\trainwater\n"
     "reed spirit\tBSTILL\treed\n"
     "reed flute\tSMITH\treed\n"},
    {"/source/encounters.txt", R"(
    { "All The Rave", SEMIRARE },
    { "A Quiet Pond", COMMON },
    { "The Heron's Toll", SEMIRARE },
)"},
    {"/scripts/source/68727.user.js", R"(var advOptions = {
  5:["A Fork in the Reeds","a pie","wet feet"],
};
)"},
    {"/scripts/source/67792.user.js", R"(var groupNames = ["Dust","Worthless"];
var groupList = ({3:[0],2:[1]
});
var worthless = ({4:1
});
)"},
    {"/faxbot.xml", R"(<monsterlist>
<monsterdata>
<name>A sullen newt</name>
<actual_name>newt</actual_name>
<command>newt1</command>
<category>Marsh</category>
</monsterdata>
</monsterlist>
)"},
};

}  // namespace

std::optional<Reply> answerAsSite(const Request& request) {
    if (request.path == "/ostrel/latest-version") return Reply{"3.1\n"};
    if (request.path == "/ostrel/ascension-log") {
        return Reply{"stored a log of " + request.param("charactername")};
    }
    for (const auto& [path, content] : kSourceFiles) {
        // The mirror keeps only the file name: "/data/fullness.txt" is also served as
        // "/ostrel/files/data-mirror/fullness.txt". If two entries shared a file name, the mirror
        // would give the first.
        const std::string mirrored = "/ostrel/files/data-mirror" + path.substr(path.rfind('/'));
        if (request.path == path || request.path == mirrored) return Reply{content};
    }
    return std::nullopt;
}

Pairs siteSettings(const std::string& origin) {
    // The origin must not end in a slash, since the paths added to it begin with one.
    return {{"OSTREL_WEB_ENDPOINT", origin},
            {"OSTREL_DATA_REPOSITORY", origin + "/data/"},
            {"OSTREL_USERSCRIPT_SITE", origin},
            {"OSTREL_SEMIRARE_SOURCE", origin + "/source/encounters.txt"},
            {"OSTREL_FAXBOT_LIST", origin + "/faxbot.xml"}};
}

}  // namespace standin
