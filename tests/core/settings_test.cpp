/*
 * Checks how the data directory is chosen and created, which file names are refused, and how a
 * session id is derived from the cookie header.
 */
#include "core/settings.h"

#include "base/files.h"
#include "core/session_id.h"
#include "support/helpers.h"
#include "support/sandbox.h"

namespace ostrel {
namespace {

TEST(Settings, TheDataDirectoryFollowsTheEnvironment) {
    Sandbox sandbox;
    sandbox.setEnv("OSTREL_DIRECTORY", "here/");
    EXPECT_EQ(getPath(kLogDirectory, "a b"), "here/logs/raw/a b");
    EXPECT_TRUE(fileExists("here/logs/raw"));

    // Without the override the directory lies under HOME, in .ostrel.
    sandbox.setEnv("OSTREL_DIRECTORY", std::nullopt);
    sandbox.setEnv("HOME", "home");
    EXPECT_EQ(getDirectory(kStateDirectory), "home/.ostrel/state/");
    // Kinds are case-sensitive: "Log" is rejected by name, while "log" below gets as far as
    // needing HOME.
    EXPECT_EQ(failureOf([] { return getDirectory("Log"); }),
              R"(InternalError "Invalid directory path type: Log")");

    sandbox.setEnv("HOME", std::nullopt);
    EXPECT_THAT(failureOf([] { return getDirectory("log"); }), HasSubstr("HOME"));
}

TEST(Settings, AFileNameCannotLeaveItsDirectory) {
    const Sandbox sandbox;
    // The s suffix keeps the NUL in the name; a C file call would stop there and open x instead.
    for (const auto& name : {"../x"s, "x\0.state"s}) {
        EXPECT_THAT(failureOf([&] { return getPath(kStateDirectory, name); }),
                    StartsWith("Not a plain file name"));
    }
}

TEST(SessionId, IsTheDigestOfTheOneSessionCookie) {
    const std::string digestOfAbc = "900150983cd24fb0d6963f7d28e17f72";
    EXPECT_EQ(sessionIdHash("a=1; PHPSESSID=abc; b=2"), digestOfAbc);
    // The match needs no boundary before the name, and the value ends at the capital X.
    EXPECT_EQ(sessionIdHash("xPHPSESSID=abcX"), digestOfAbc);
    // Two session cookies are ambiguous, even when they are equal.
    EXPECT_EQ(sessionIdHash("PHPSESSID=abc; PHPSESSID=abc"), std::nullopt);
    EXPECT_EQ(sessionIdHash("PHPSESSID=Abc"), std::nullopt);
    EXPECT_EQ(sessionIdHash(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace ostrel
