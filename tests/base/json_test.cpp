#include "base/json.h"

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
    for (const auto& text :
         {""s, "{} x"s, "{}\0x"s, "[1,]"s, "01"s, "1."s, "NaN"s, "{'a':1}"s, "\"\n\""s,
          "1e99999999999"s, std::string(100'000, '[') + std::string(100'000, ']')}) {
        EXPECT_FALSE(parseJson(text)) << text.substr(0, 20);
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
               {"123456789012345678901234567890", "123456789012345678901234567890"}}) {
        EXPECT_EQ(JsonNumber{text}.rounded().get_str(), whole) << text;
    }
    EXPECT_THAT(failureOf([] { return JsonNumber{"1e9999999999"}.rounded(); }), HasSubstr("range"));
    EXPECT_EQ(JsonNumber::fromDouble(1e15).text, "1000000000000000");
    EXPECT_EQ(JsonNumber::fromDouble(-0.1).text, "-0.1");
}

}  // namespace
}  // namespace ostrel
