/*
 * Answers a request for the stored logs, either with an HTML list of links or with one log parsed
 * to JSON. A link carries the character and ascension joined by a hyphen, and that same text comes
 * back as the log to parse. For a parse, the log is first copied while it is at rest, and the
 * parser then works on the copy alone.
 */
#include "archive/logs_page.h"

#include "archive/parser.h"
#include "archive/stored_logs.h"
#include "base/console.h"
#include "base/form.h"
#include "core/page_load_log.h"
#include "core/platform.h"
#include "core/settings.h"

namespace ostrel {
namespace {

std::string escapeHtml(std::string_view text) {
    // The ampersand must come first: done last, it would turn the "&lt;" made from "<" into
    // "&amp;lt;". Quotes stay as they are, so the result suits text between tags, not attributes.
    return replaceAll(replaceAll(replaceAll(text, '&', "&amp;"), '<', "&lt;"), '>', "&gt;");
}

std::string linkTo(const StoredLog& log, const std::string& pwd) {
    const std::string number = log.ascension.get_str();
    const std::string link =
        fmt::format(R"(<a href="custom-logs?{}">{}</a>)",
                    queryEncode({{"which", log.character + '-' + number}, {"pwd", pwd}}), number);
    return log.compressed ? "<small>" + link + "</small>" : link;
}

std::string listPage(const std::string& pwd) {
    std::map<std::string, std::string> linksByCharacter;
    for (const StoredLog& log : storedLogs()) {
        std::string& links = linksByCharacter[log.character];
        // The map gives one table row for each character, sorted by name, while the links in a row
        // keep the order of storedLogs. A new entry starts empty, so the first link gets no comma.
        links += (links.empty() ? "" : ", ") + linkTo(log, pwd);
    }
    std::string page =
        "<html><body>Click on a log to parse it. Parsing a log takes several minutes, and the "
        "format and features are still being developed.<table>\n";
    for (const auto& [character, links] : linksByCharacter) {
        page += fmt::format("<tr><td>{}</td><td>{}</td></tr>\n", escapeHtml(character), links);
    }
    return page + "</table></body></html>";
}

std::string copyForParsing(DatabaseOwners& logs, const std::string& fileName) {
    const std::string plainPath = getPath(kLogDirectory, fileName);
    std::string copy;
    // At rest it is neither written nor compressed away under us.
    logs.withFileAtRest(fileName, [&] {
        // This is looked up while the log is held, since compressLog swaps the files under the
        // same hold and an earlier answer could be out of date. If both files exist, the
        // compressed one is used.
        const bool compressed = fileExists(plainPath + kCompressedSuffix);
        const std::string path = compressed ? plainPath + kCompressedSuffix : plainPath;
        printLine("processing {}{}", compressed ? "compressed " : "", path);
        copy = prepare_log_for_parsing(path, compressed);
    });
    return copy;
}

}  // namespace

std::string custom_logs_page(DatabaseOwners& logs, const std::optional<std::string>& which,
                             const std::string& pwd) {
    if (!which) return listPage(pwd);
    // The log is free again once this returns, so the long parse does not hold it.
    const std::string copy = copyForParsing(logs, *which + kLogSuffix);
    printLine("  parsing log");
    std::string json = parse_and_upload_log(copy, "parsed-log-" + *which + ".json");
    printLine("log parsing done!");
    return json;
}

}  // namespace ostrel
