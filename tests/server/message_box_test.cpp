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
    const std::string after = kTable + "\n" + kTable + kEnd + kTable;
    EXPECT_TRUE(insert_error_box("<b>\n", before + after) == before + kBox + after);
}

TEST(MessageBox, GoesInFrontOfAnyOtherPage) {
    for (const std::string& page : {""s, kEnd, "a" + kTable + ">", kTable + ">" + kEnd,
                                    "a" + kTable + kEnd, "a" + kEnd + kTable + ">"}) {
        EXPECT_EQ(insert_error_box("<b>\n", page), kBlock + page);
    }
}

}  // namespace
}  // namespace ostrel
