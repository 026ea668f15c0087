#include "base/uri.h"

#include "base/form.h"
#include "support/helpers.h"

namespace ostrel {
namespace {

TEST(Uri, ResolvesTheExamplesOfRfc3986) {
    const Uri base = mkuri("http://a/b/c/d;p?q");
    for (const auto& [reference, target] : Pairs{{"g:h", "g:h"},
                                                 {"g", "http://a/b/c/g"},
                                                 {"./g", "http://a/b/c/g"},
                                                 {"g/", "http://a/b/c/g/"},
                                                 {"/g", "http://a/g"},
                                                 {"//g", "http://g"},
                                                 {"?y", "http://a/b/c/d;p?y"},
                                                 {"g?y", "http://a/b/c/g?y"},
                                                 {"#s", "http://a/b/c/d;p?q#s"},
                                                 {"g#s", "http://a/b/c/g#s"},
                                                 {"g?y#s", "http://a/b/c/g?y#s"},
                                                 {";x", "http://a/b/c/;x"},
                                                 {"g;x", "http://a/b/c/g;x"},
                                                 {"g;x?y#s", "http://a/b/c/g;x?y#s"},
                                                 {"", "http://a/b/c/d;p?q"},
                                                 {".", "http://a/b/c/"},
                                                 {"./", "http://a/b/c/"},
                                                 {"..", "http://a/b/"},
                                                 {"../", "http://a/b/"},
                                                 {"../g", "http://a/b/g"},
                                                 {"../..", "http://a/"},
                                                 {"../../", "http://a/"},
                                                 {"../../g", "http://a/g"},
                                                 {"../../../g", "http://a/g"},
                                                 {"../../../../g", "http://a/g"},
                                                 {"/./g", "http://a/g"},
                                                 {"/../g", "http://a/g"},
                                                 {"g.", "http://a/b/c/g."},
                                                 {".g", "http://a/b/c/.g"},
                                                 {"g..", "http://a/b/c/g.."},
                                                 {"..g", "http://a/b/c/..g"},
                                                 {"./../g", "http://a/b/g"},
                                                 {"./g/.", "http://a/b/c/g/"},
                                                 {"g/./h", "http://a/b/c/g/h"},
                                                 {"g/../h", "http://a/b/c/h"},
                                                 {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
                                                 {"g;x=1/../y", "http://a/b/c/y"},
                                                 {"g?y/./x", "http://a/b/c/g?y/./x"},
                                                 {"g?y/../x", "http://a/b/c/g?y/../x"},
                                                 {"g#s/./x", "http://a/b/c/g#s/./x"},
                                                 {"g#s/../x", "http://a/b/c/g#s/../x"},
                                                 {"http:g", "http:g"}}) {
        EXPECT_EQ(resolve(mkuri(reference), base).text(), target) << reference;
    }
    EXPECT_EQ(resolve(mkuri("g"), mkuri("http://a")).text(), "http://a/g");
}

TEST(Uri, ParsesStrictly) {
    EXPECT_EQ(mkuri("http://u@h:8/p%20?q#f"), (Uri{"http:", "//u@h:8", "/p%20", "?q", "#f"}));
    EXPECT_EQ(mkuri("http://u@h:8/").hostAndPort(), "h:8");
    for (const auto& text : {"/a b"s, "/a?[0]"s, "/a#b#c"s, "/%zz"s, "/\xE9"s, "/a\0b"s, "1:x"s}) {
        EXPECT_FALSE(parseUriReference(text)) << text;
    }
    EXPECT_FALSE(parseAbsoluteUri("/main.php"));
}

TEST(Uri, LengthDoesNotSizeTheStack) {
    for (const std::string unit : {"a", ",", "a/", "%41", ":", "@", "?", "1."}) {
        std::string run;
        while (run.size() < 1'000'000) run += unit;
        for (const std::string start : {"", "/", "/?", "/#", "//", "a:"}) {
            const auto uri = parseUriReference(start + run);
            EXPECT_TRUE(!uri || uri->text().starts_with(start)) << start << unit;
        }
        EXPECT_TRUE(parseUriReference("/?" + run));
    }
}

TEST(Form, DecodesLeniently) {
    EXPECT_EQ(uriQueryParams(mkuri("/p")), std::nullopt);
    EXPECT_EQ(uriQueryParams(mkuri("/p?")), Pairs());
    EXPECT_EQ(formDecode("a=1&b&&x=%41+b=%2b&y=%4&z=%zz&"),
              (Pairs{{"a", "1"}, {"b", ""}, {"", ""}, {"x", "A b=+"}, {"y", "%4"}, {"z", "%zz"}}));
}

TEST(Form, EncodesOneEscapeToAByte) {
    EXPECT_EQ(formEncode({{"a", "x y"}, {"b[]", "1&2#\xC3\xA9"}}), "a=x+y&b[]=1%262#%C3%A9");
    EXPECT_EQ(queryEncode({{"b[]", "/#"}}), "b%5B%5D=/%23");
    const Pairs fields = {{everyByte(), everyByte()}, {"", ""}};
    EXPECT_EQ(formDecode(formEncode(fields)), fields);
    EXPECT_EQ(uriQueryParams(mkuri("/p?" + queryEncode(fields))), fields);
}

}  // namespace
}  // namespace ostrel
