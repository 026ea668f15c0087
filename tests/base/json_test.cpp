#include "base/json.h"

#include <limits>

#include "base/pairs.h"
#include "support/helpers.h"

namespace ostrel {
namespace {

TEST(Json, LosesNothingOnItsWayThrough) {
    const std::string text = R"({"z":123456789012345678901234567890,"a":[-0.10e+2,1E-7,null,true],)"
                             "\"z\":\"\xE9\xC3\xA9\\n\\u0000\",\"\":{}}";
    EXPECT_EQ(writeJson(parseJson(" " + text + "\r\n").value()), text);
    EXPECT_EQ(*parseJson(writeJson({everyByte()})).value().as<std::string>(), everyByte());
    EXPECT_EQ(*parseJson(R"("\u00e9\ud83d\ude00")").value().as<std::string>(),
              "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(Json, RefusesWhatIsNotJson) {
    const std::string tooDeep = std::string(100'000, '[') + std::string(100'000, ']');
    const auto structure = {""s,    "{} x"s,  "{}\0x"s,     "[1,]"s,
                            "tru"s, "{1:2}"s, "{\"a\" 1}"s, tooDeep};
    const auto numbers = {"01"s, "[-01]"s, "1."s, ".5"s, "+1"s, "-"s, "1e"s, "1e+"s, "NaN"s};
    const auto strings = {"{'a':1}"s,   "\"\n\""s,           "\"\0\""s, "\"\\x\""s,
                          "\"\\u12\""s, "\"\\ud800\\u12\""s, "\"a"s};
    for (const auto& cases : {structure, numbers, strings}) {
        for (const std::string& text : cases) EXPECT_FALSE(parseJson(text)) << text.substr(0, 20);
    }
}

TEST(Json, NumbersOfAnySizeAreReadAndGoToTheNearestDouble) {
    const std::string nines(400, '9');
    const double huge = std::numeric_limits<double>::infinity();
    for (const auto& [text, nearest] :
         std::vector<std::pair<std::string, double>>{{"1e309", huge},
                                                     {"-1e309", -huge},
                                                     {"1E+99999999999999999999", huge},
                                                     {nines, huge},
                                                     {nines + "e-1", huge},
                                                     {"1e-400", 0},
                                                     {"-0.0000001e-99999999999999999999", 0},
                                                     {"0." + std::string(400, '0') + "1e401", 1},
                                                     {"12.5e1", 125}}) {
        const auto json = parseJson("[" + text + "]");
        ASSERT_TRUE(json) << text;
        const auto& number = *json->as<JsonArray>()->at(0).as<JsonNumber>();
        EXPECT_EQ(number.text, text);
        EXPECT_EQ(number.toDouble(), nearest) << text;
    }
}

TEST(Json, EveryLoneSurrogateIsReadAsTheReplacementCharacter) {
    const std::string replacement = "\xEF\xBF\xBD";
    for (const auto& [text, read] :
         Pairs{{R"("\ud800")", replacement},
               {R"("\udbff")", replacement},
               {R"("\udc00")", replacement},
               {R"("\uDFFF")", replacement},
               {R"("\ud800\ud800\udc00")", replacement + "\xF0\x90\x80\x80"},
               {R"("\udbff\u0041\udfffb")", replacement + "A" + replacement + "b"},
               {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"}}) {
        const auto json = parseJson(text);
        ASSERT_TRUE(json) << text;
        EXPECT_EQ(*json->as<std::string>(), read) << text;
    }
}

TEST(Json, NumbersConvertExactly) {
    for (const auto& [text, whole] :
         Pairs{{"2.5", "2"},
               {"3.5", "4"},
               {"-2.5", "-2"},
               {"2.5000000000000000000001", "3"},
               {"0.09", "0"},
               {"12E+1", "120"},
               {"1e-99999999999999999999", "0"},
               {"1e-400", "0"},
               {"1e4", "10000"},
               {"123456789012345678901234567890", "123456789012345678901234567890"}}) {
        EXPECT_EQ(JsonNumber{text}.rounded().get_str(), whole) << text;
    }
    EXPECT_THAT(failureOf([] { return JsonNumber{"1e9999999999"}.rounded(); }), HasSubstr("range"));
    EXPECT_EQ(JsonNumber::fromDouble(1e15).text, "1000000000000000");
    EXPECT_EQ(JsonNumber::fromDouble(-0.1).text, "-0.1");
}

}  // namespace
}  // namespace ostrel
