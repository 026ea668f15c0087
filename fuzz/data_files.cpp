// The parsers of the data files. The first byte chooses the parser; the rest is the file. Each
// value must also survive the cache, which keeps it printed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/errors.h"
#include "base/printed_reader.h"
#include "gamedata/parsers.h"

namespace ostrel {
namespace {

template <class T>
void expectCached(const T& value) {
    const std::string print = printed(value);
    if (tryRead<T>(print) != value) {
        std::fprintf(stderr, "A parsed value does not read back from the cache:\n%s\n",
                     print.c_str());
        std::abort();
    }
}

void parse(uint8_t parser, std::string_view text) {
    switch (parser % 6) {
        case 0: {
            ItemSources sources{parseTsv(text, parse_itemdescs_line),
                                parseTsv(text, parse_consumption_line)};
            sources.drunkenness = sources.spleen = sources.fullness;
            return expectCached(item_records(sources));
        }
        case 1:
            return expectCached(parseTsv(text, parse_concoction_line));
        case 2:
            return expectCached(parse_semirare_encounters(text));
        case 3:
            return expectCached(parse_choice_spoilers(text));
        case 4:
            return expectCached(parse_pulverize_groups(text));
        default:
            return expectCached(parse_faxbot_monsterlist(text));
    }
}

}  // namespace
}  // namespace ostrel

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    try {
        ostrel::parse(data[0], {reinterpret_cast<const char*>(data + 1), size - 1});
    } catch (const ostrel::InternalError&) {
        // A malformed file is refused, which is what a parser may do with it.
    }
    return 0;
}
