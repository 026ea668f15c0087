/*
 * Refreshes the cached game data: each source is downloaded, parsed into a value and stored in
 * printed form. The updates run one after another on the calling thread, starting with the item
 * descriptions. load_data_file() is the common way in and store() the common way out, with the
 * parsers between them. Only a failed first download is caught, so an error from the mirror, a
 * parser or a write ends the run.
 */
#include "gamedata/download.h"

#include <algorithm>

#include "base/console.h"
#include "base/errors.h"
#include "base/printed.h"
#include "core/platform.h"
#include "core/settings.h"
#include "gamedata/parsers.h"
#include "http/requests.h"

namespace ostrel {
namespace {

// An error page must not be taken for the file: it would parse as an empty list.
std::string fetchFile(const std::string& address) {
    const auto uri = parseAbsoluteUri(address);
    if (!uri) throw UserError("not an address: " + printed(address));
    const HttpReply reply = doHTTPreq(makeRequest(clientString, std::nullopt, *uri, std::nullopt));
    // Integer division keeps the hundreds: 200 and 204 give 2 and pass, while 304 and 404 give 3
    // and 4 and throw.
    if (reply.code / 100 != 2) {
        throw UserError(fmt::format("status {} from {}", reply.code, uri->text()));
    }
    return *reply.body;
}

std::string load_data_file(const std::string& source, const std::string& fallback) {
    try {
        // Any exception leads on to the fallback, one for a malformed address included. The second
        // fetch stands outside the try block, so its failure reaches the caller.
        return fetchFile(source);
    } catch (...) {
        printLine("load_data_file exception: {}", describe(std::current_exception()));
    }
    return fetchFile(fallback);
}

// The mirror is addressed by bare file name, whatever path the file has at its source.
std::string onMirror(const std::string& name) {
    return kWebEndpoint.value() + "/ostrel/files/data-mirror/" + name;
}

// Row is deduced from the parser that is passed, so the parser alone decides what the list holds.
template <class Row>
std::vector<Row> load_tsv_data_file(const std::string& name,
                                    std::optional<Row> (*parseRow)(const Fields&)) {
    return parseTsv(load_data_file(kDataRepository.value() + name, onMirror(name)), parseRow);
}

std::string loadUserscript(const std::string& name) {
    return load_data_file(kUserscriptSite.value() + "/scripts/source/" + name, onMirror(name));
}

template <class T>
void store(CacheFile<T> file, const T& value) {
    write_file_atomically(file.path(), ".", printed(value));
}

std::vector<ItemDescription> load_itemdescs() {
    return load_tsv_data_file("itemdescs.txt", parse_itemdescs_line);
}

void update_item_list(const ItemSources& sources) {
    const std::vector<Pairs> records = item_records(sources);
    const auto has = [&](std::string_view name) {
        return std::ranges::count(sources.descriptions, name, &ItemDescription::second) > 0;
    };
    // A source whose layout has changed can still yield rows, only wrong ones. Two names that a
    // good list contains must therefore be found before the old file is replaced. The comparison
    // is exact, capitals included.
    if (has("Orcish Frat House blueprints") && has("Boris's Helm")) {
        store(kItemsFile, records);
    } else {
        printLine("{0}\n  {1} items, data:\n      {2}\n{0}",
                  "  ---   \nError parsing item names!\n  ---   ", records.size(),
                  printed(records));
    }
}

void update_recipes() {
    store(kRecipesFile, load_tsv_data_file("concoctions.txt", parse_concoction_line));
}

void update_semirares() {
    const std::string source = kSemirareSource.value();
    // Query and fragment are cut off first, so "lists/rares.php?raw=a/b" is looked up on the
    // mirror as "rares.php" and not as "b". With neither present, find_first_of() gives npos and
    // the whole text is kept; without a slash, rfind() + 1 wraps to 0 and does the same.
    const std::string path = source.substr(0, source.find_first_of("?#"));
    const auto names = parse_semirare_encounters(
        load_data_file(source, onMirror(path.substr(path.rfind('/') + 1))));
    // The parser may return a list without the expected content, so one known name serves as the
    // test here as well.
    if (std::ranges::count(names, "All The Rave") > 0) {
        store(kSemiraresFile, names);
    } else {
        printLine("Error parsing semirares!");
    }
}

void update_faxbot_monsterlist() {
    store(kFaxbotFile,
          parse_faxbot_monsterlist(load_data_file(kFaxbotList.value(), onMirror("faxbot.xml"))));
}

void process_data_files(std::vector<ItemDescription> descriptions) {
    // The members are filled by position: descriptions, fullness, drunkenness, spleen. The last
    // three have the same type, so swapping two of them would compile and mix up the amounts.
    update_item_list({std::move(descriptions),
                      load_tsv_data_file("fullness.txt", parse_consumption_line),
                      load_tsv_data_file("inebriety.txt", parse_consumption_line),
                      load_tsv_data_file("spleenhit.txt", parse_consumption_line)});
    update_recipes();
    update_semirares();
    store(kChoiceSpoilersFile, parse_choice_spoilers(loadUserscript("68727.user.js")));
    store(kPulverizeGroupsFile, parse_pulverize_groups(loadUserscript("67792.user.js")));
    update_faxbot_monsterlist();
}

}  // namespace

void download_data_files() {
    process_data_files(load_itemdescs());
}

}  // namespace ostrel
