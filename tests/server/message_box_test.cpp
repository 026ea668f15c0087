/*
 * Checks where insert_error_box puts an error message in a page: as a table of its own ahead of
 * the main table, or as a bare block at the very front when the page lacks the expected layout.
 */
#include "server/message_box.h"

#include "support/helpers.h"

namespace ostrel {
namespace {

const std::string kTable = "<div style='overflow: auto'><center><table";
const std::string kEnd = "</body></html>";
const std::string kBlock = "<pre style=\"color: red\"><b>\n</pre>";
const std::string kBox =
    "<center><table width=95%><tr><td>" + kBlock + "</td></tr></table></center><br>";

TEST(MessageBox, GoesBeforeTheLastMainTableOfAPageOfAnySizeAndBytes) {
    std::string before = "a" + kTable + ">" + kEnd;
    while (before.size() < 5'000'000) before += everyByte();
    // The third table start has no end tags after it and the second touches them with nothing
    // between, so the first is the last that counts.
    const std::string after = kTable + "\n" + kTable + kEnd + kTable;
    EXPECT_TRUE(insert_error_box("<b>\n", before + after) == before + kBox + after);
}

// Each layout lacks something: a byte before the table, a byte between it and the end tags, or end
// tags after it.
TEST(MessageBox, GoesInFrontOfAnyOtherPage) {
    // T stands for the main table's start, E for the end tags.
    for (const std::string_view layout : {"", "E", "aT>", "T>E", "aTE", "aET>"}) {
        std::string page;
        for (const char part : layout) {
            page += part == 'T' ? kTable : part == 'E' ? kEnd : std::string(1, part);
        }
        EXPECT_EQ(insert_error_box("<b>\n", page), kBlock + page) << layout;
    }
}

}  // namespace
}  // namespace ostrel
