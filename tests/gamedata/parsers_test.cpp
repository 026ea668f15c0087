/*
 * Tests the game data parsers on small texts. expectEach() prints each parsed value and compares
 * it with one expected string, so results and error messages can share a table. Many sources mix
 * lines that are read with near misses that are skipped without an error, which pins down how
 * strict each parser is.
 */
#include "gamedata/parsers.h"

#include "base/printed.h"
#include "support/helpers.h"

namespace ostrel {
namespace {

// Each case is a source text and the printed result, or the failure.
template <class Parse>
void expectEach(Parse parse, const Pairs& cases) {
    for (const auto& [source, expected] : cases) {
        const std::string_view text = source;
        std::string result;
        const std::string failure = failureOf([&] { result = printed(parse(text)); });
        // An empty list still prints as [], so an empty result means that parsing threw.
        EXPECT_EQ(result.empty() ? failure : result, expected) << source;
    }
}

TEST(Parsers, TabSeparatedRows) {
    // The first line, empty lines and lines starting with # are dropped; " #d" stays because of
    // its space. A carriage return counts as text, so a line of nothing else is a row.
    expectEach(tsvRows, {{"a\tb\n\n#c\n #d\n\te\t\r\n\r", R"([[" #d"],["","e","\r"],["\r"]])"},
                         {"only the first line", "[]"},
                         {"", R"(InternalError "A tab-separated data file is empty")"}});
}

TEST(Parsers, ItemsAreJoinedByNameAndTheFirstLineWins) {
    // Names match in any case, E9 and C9 included. "many" is no number, so the first readable line
    // gives 3 and the later 5 is ignored.
    const auto amounts =
        parseTsv("\npie \xE9\tmany\nPie \xC9\t3\npie \xE9\t5\nbun", parse_consumption_line);
    const auto items = parseTsv("\n7\ta\tb\tPIE \xC9\tc\n-8\ta\tb\tbun\n9\ta\tb\nx\ta\tb\tc",
                                parse_itemdescs_line);
    EXPECT_EQ(printed(item_records({items, {}, amounts, amounts})),
              R"([[("name","PIE \201"),("id","7"),("drunkenness","3"),("spleen","3")],)"
              R"([("name","bun"),("id","-8")]])");
}

TEST(Parsers, Recipes) {
    // A trailing tab adds an empty ingredient. A still needs exactly one, so rows with none or two
    // are skipped, as is the lower-case acock.
    expectEach([](std::string_view text) { return parseTsv(text, parse_concoction_line); },
               {{"\nx\tSCOCK\ta\t",
                 R"([("x",[("type","cocktailcrafting"),("ingredients","[(1,\"a\"),(2,\"\")]")])])"},
                {"\nx\tACOCK", R"([("x",[("type","cocktailcrafting"),("ingredients","[]")])])"},
                {"\nx\tMSTILL\ta", R"([("x",[("type","still"),("ingredient","\"a\"")])])"},
                {"\nx\nx\tacock\nx\tBSTILL\nx\tBSTILL\ta\tb", "[]"}});
}

TEST(Parsers, Semirares) {
    // The quote must directly follow the brace, and // does not matter. A name runs to the last
    // fitting quote on its line, so two entries there become one.
    expectEach(parse_semirare_encounters,
               {{"// {\"a\",SEMIRARE}\n{ \"b\",\tSEMIRARE }", R"(["a"])"},
                {R"({"a", SEMIRARE}, {"b", SEMIRARE})", R"(["a\", SEMIRARE}, {\"b"])"}});
}

TEST(Parsers, ChoiceSpoilers) {
    // Entries before the opening line or after the closing brace are left out, and 007 stays text.
    // The second source has only near misses: two entries on a line, single quotes, an empty list,
    // no final comma.
    expectEach(parse_choice_spoilers,
               {{"0:[\"x\"],\nvar advOptions = {007:[\"x\"],\n};\n1:[\"x\"],",
                 R"([[("choice number","007"),("spoilers","[]")]])"},
                {"var advOptions\n1:[\"a\"],2:[\"b\"],\n3:['a'],\n4:[],\n5:[\"a\"]", "[]"},
                {"var advOptions = {};\n1:[\"x\"],", "[]"}});
}

TEST(Parsers, PulverizeGroups) {
    const std::string names = "var groupNames = [\"Sword\",\"Worthless\"];\n";
    const std::string noNames = R"(InternalError "Pulverize data needs one line of group names")";
    // Item 13 goes only to its first group, 0, and 14 names a group that does not exist. In the
    // worthless list the line break vanishes, so 12 and 3 join to 123, and 010 becomes 10. Without
    // names, the broken list goes unread.
    expectEach(
        parse_pulverize_groups,
        {{names + "var groupList = {11:[0],12:[1],13:[0,1],14:[99999999999999999999]\n});\n"
                  "var worthless = {010:1,7:12,12\n3:1\n});5:1",
          R"([("Sword",[11,13]),("Worthless",[12,10,7,123])])"},
         {R"(var groupNames = ["A","","B"])", R"([("A",[]),(",",[])])"},
         {names + "var groupList 14:[,3]", R"(InternalError "Error parsing pulverize data")"},
         {"var groupNames\nvar groupList 14:[,3]", "[]"},
         {names + names, noNames},
         {"", noNames}});
}

TEST(Parsers, FaxbotMonsters) {
    const std::string rest = "<command>c</command><category>k</category><name>&amp;</name>\n";
    const std::string monster = "<actual_name>a\nb</actual_name>" + rest;
    // The line break in the name is removed, giving ab, and the entity stays undecoded. A carriage
    // return after the opening tag leaves nothing to read. The last source has two commands, one
    // ahead of its indented tag.
    expectEach(parse_faxbot_monsterlist,
               {{rest + "<monsterdata>\n" + monster + "</monsterdata>\n" + rest,
                 R"([[("name","ab"),("command","c"),("category","k"),("description","&amp;")]])"},
                {"<monsterdata>\r\n" + monster + "</monsterdata>\r\n", "[]"},
                {rest + " <monsterdata>\n" + monster + "</monsterdata>",
                 R"(InternalError "A fax bot monster needs exactly one command")"}});
}

}  // namespace
}  // namespace ostrel
