#include "base/printed.h"

#include <cmath>

#include "base/clock.h"
#include "base/pairs.h"
#include "base/printed_reader.h"
#include "base/uri.h"
#include "support/helpers.h"

namespace ostrel {
namespace {

using namespace std::chrono;
using TextMap = std::map<std::string, std::string>;

template <class T>
void expectForm(const T& value, const std::string& form) {
    EXPECT_EQ(printed(value), form);
    EXPECT_TRUE(tryRead<T>(form) == std::optional<T>(std::in_place, value)) << form;
}

TEST(Printed, EachKindHasItsExactFormAndReadsBack) {
    expectForm(
        "a\xC8"
        "1"s,
        R"("a\200\&1")");
    expectForm("\x0EH\x0EI\x01\x7F"s, R"("\SO\&H\SOI\SOH\DEL")");
    expectForm("\0\a\b\t\n\v\f\r\x1B\"\\'"s, R"("\NUL\a\b\t\n\v\f\r\ESC\"\\'")");
    expectForm('\'', R"('\'')");
    expectForm('"', "'\"'");
    expectForm(Integer("-123456789012345678901234567890"), "-123456789012345678901234567890");
    expectForm(std::vector{-1, -2}, "[-1,-2]");
    expectForm(std::tuple(-1, true, std::tuple<>()), "(-1,True,())");
    expectForm(std::optional(-7), "Just (-7)");
    expectForm(std::optional(-0.5), "Just (-0.5)");
    expectForm(std::optional(TextMap()), "Just (fromList [])");
    expectForm(TextMap{{"\xE9", "2"}, {"a", "1"}}, R"(fromList [("a","1"),("\233","2")])");
    expectForm(Params(), "Nothing");
    expectForm(Params(Pairs{{"a", "b"}}), R"(Just [("a","b")])");
    expectForm(Either<std::string, int>("no"s), R"(Left "no")");
    expectForm(std::optional(Either<std::string, int>(-1)), "Just (Right (-1))");
    EXPECT_EQ(printed(std::optional(mkuri("http://u:secret@h/p?q#f"))),
              "Just http://u:...@h/p?q#f");
}

TEST(Printed, FloatingNumbers) {
    for (const auto& [value, form] :
         std::vector<std::pair<double, std::string>>{{0, "0.0"},
                                                     {-0.0, "-0.0"},
                                                     {1, "1.0"},
                                                     {0.1, "0.1"},
                                                     {2.5, "2.5"},
                                                     {1200, "1200.0"},
                                                     {1234567, "1234567.0"},
                                                     {0.01, "1.0e-2"},
                                                     {1e7, "1.0e7"},
                                                     {12345678, "1.2345678e7"},
                                                     {-INFINITY, "-Infinity"}}) {
        expectForm(value, form);
    }
    EXPECT_EQ(printed(std::nan("")), "NaN");
    EXPECT_EQ(tryRead<double>("1e99999999999999999999"), INFINITY);
    EXPECT_EQ(tryRead<double>("1e-99999999999999999999"), 0);
}

TEST(Printed, Times) {
    const UtcTime time = sys_days(2012y / 3 / 2) + 13h + 4min + 5s;
    expectForm(std::pair("v"s, time + 250ms), R"(("v",2012-03-02 13:04:05.25 UTC))");
    expectForm(time + 1us, "2012-03-02 13:04:05.000001 UTC");
    EXPECT_EQ(printed(ZonedTime{time, 60min, "CET"}), "2012-03-02 14:04:05 CET");
    EXPECT_EQ(printed(ZonedTime{time, -210min, ""}), "2012-03-02 09:34:05 -0330");
    EXPECT_FALSE(tryRead<UtcTime>("2012-02-30 13:04:05 UTC"));

    EXPECT_EQ(formatSeconds(90061500ms), "90061.5s");
    EXPECT_EQ(formatSeconds(-500ms), "-0.5s");
    EXPECT_EQ(formatMilliseconds(12250us), "12.3");
    EXPECT_EQ(formatMilliseconds(-150us), "-0.2");
}

TEST(Printed, AnyBytesSurvive) {
    EXPECT_EQ(tryRead<std::string>(printed(everyByte())), everyByte());
}

TEST(PrintedReader, AcceptsMoreThanIsPrinted) {
    EXPECT_EQ(tryRead<std::string>("\"\\x41\\o101\\65\\SP\\^A\\ \n \\\\'\\8364\xE9\""),
              "AAA \x01'\xE2\x82\xAC\xE9");
    EXPECT_THAT(tryRead<std::vector<int>>(" ( [ 0x1F , (( - 0o17 )) ,007] )").value(),
                ElementsAre(31, -15, 7));
    EXPECT_EQ(tryRead<TextMap>(R"(fromList [("b","1"),((("a"),"2")),("b","3")])"),
              (TextMap{{"a", "2"}, {"b", "3"}}));
}

TEST(PrintedReader, WantsOneWholeValue) {
    for (const char* text : {"42", "42\n", " 42"}) EXPECT_EQ(tryRead<int>(text), 42) << text;
    for (const char* text : {"", "42 ", "42\n\n", "42\r\n", "42 1", "4.2", "(42", "99999999999"}) {
        EXPECT_FALSE(tryRead<int>(text)) << text;
    }
    for (const char* text : {"Just -1", "Just1", "Nothingx"}) {
        EXPECT_FALSE(tryRead<std::optional<int>>(text)) << text;
    }
    EXPECT_FALSE((tryRead<Either<std::string, int>>("Left Right 1")));
    for (const char* text : {"\"a", "\"\\", "\"\\q\"", "\"\\1114112\"", "\"\\ x\""}) {
        EXPECT_FALSE(tryRead<std::string>(text)) << text;
    }
    EXPECT_FALSE(tryRead<Pairs>(std::string(100'000, '(') + "[]" + std::string(100'000, ')')));
    EXPECT_EQ(failureOf([] { return read_e<Integer>("abc", "Integer"); }),
              R"(user error (read_e error: for type Integer: ("abc",Nothing)))");
}

}  // namespace
}  // namespace ostrel
