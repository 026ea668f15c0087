#include "base/secrets.h"

#include "base/console.h"
#include "base/pairs.h"
#include "base/printed.h"
#include "support/helpers.h"
#include "support/sandbox.h"

namespace ostrel {
namespace {

TEST(Secrets, OnlyTheValueIsMasked) {
    for (const auto& [line, masked] :
         Pairs{{"/a.php?pwd=abc&x=1&password=p%20!", "/a.php?pwd=***&x=1&password=***"},
               {R"("proxy:/a?x=1&pwd=abc"  Nothing)", R"("proxy:/a?x=1&pwd=***"  Nothing)"},
               {"page[/a?pwd=abc]: no", "page[/a?pwd=***]: no"},
               {"URL: /a?pwd=abc, received: /b", "URL: /a?pwd=***, received: /b"},
               {"user error (url /a?pwd=abc)", "user error (url /a?pwd=***)"},
               {"/a?password=x)", "/a?password=***"},
               {"<a href=x?a=1&amp;pwd=abc>", "<a href=x?a=1&amp;pwd=***>"},
               {R"([("pwd","a\"b\\"),("x","pwd")])", R"([("pwd","***"),("x","pwd")])"},
               {R"({"pwd": "abc","n":1)", R"({"pwd": "***","n":1)"},
               {"Cookie: PHPSESSID=abc; a=1", "Cookie: PHPSESSID=***; a=1"},
               {"Invalid pwd field /a?oldpwd=1&pwds=2", "Invalid pwd field /a?oldpwd=1&pwds=2"}}) {
        EXPECT_EQ(maskSecrets(line), masked);
    }
    EXPECT_EQ(maskSecrets(printed(printed(Pairs{{"pwd", "a\"b\\"}, {"x", "y"}}))),
              printed(printed(Pairs{{"pwd", "***"}, {"x", "y"}})));
    EXPECT_EQ(maskCookie("sid=a=b; path=/"), "sid=***; path=/");
    EXPECT_EQ(maskCookie("bare; path=/"), "***; path=/");
}

TEST(Secrets, TheConsoleMasks) {
    ConsoleCapture console;
    printLine("got {}", "/a?pwd=abc");
    EXPECT_EQ(console.take(), "got /a?pwd=***\n");
}

}  // namespace
}  // namespace ostrel
