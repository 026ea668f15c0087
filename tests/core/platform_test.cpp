/*
 * Checks the functions that touch the operating system: atomic file replacement, unpacking of
 * bzip2 logs and launching a browser. Each test works with real files in its own Sandbox, and real
 * tools or a fake browser script stand at the other end.
 */
#include "core/platform.h"

#include <fmt/core.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "base/files.h"
#include "base/os.h"
#include "base/thread_pool.h"
#include "support/helpers.h"
#include "support/sandbox.h"

namespace ostrel {
namespace {

TEST(Platform, AnAtomicWriteReplacesWholeOrLeavesNoTrace) {
    const Sandbox sandbox;
    // Carries this process's id, as a temporary file might; the write must neither reuse nor
    // remove it.
    const std::string leftover = fmt::format("temp-file{}.tmp", getpid());
    writeFile(leftover, "interrupted");
    writeFile("target", "old");

    write_file_atomically("target", ".", "abc");
    EXPECT_THAT(failureOf([] { write_file_atomically("missing/target", ".", "abc"); }),
                HasSubstr("missing/target"));

    EXPECT_EQ(readFile("target"), "abc\n");
    EXPECT_EQ(readFile(leftover), "interrupted");
    EXPECT_THAT(filesIn("."), ElementsAre("target", leftover));
}

TEST(Platform, ALogIsUnpackedForParsingUnlessItIsDamaged) {
    const Sandbox sandbox;
    const std::string log = everyByte() + std::string(1'000'000, 'x');
    writeFile("log", log);
    // Two bzip2 streams in one file must unpack to both contents, not just the first.
    ASSERT_EQ(std::system("bzip2 -k log && cat log.bz2 log.bz2 >twice.bz2"), 0);
    EXPECT_TRUE(readFile(prepare_log_for_parsing("twice.bz2", true)) == log + log);
    EXPECT_TRUE(readFile(prepare_log_for_parsing("log", false)) == log);

    const std::string whole = readFile("log.bz2");
    // Among the damaged inputs are a stream cut by one byte and one with a second header in front.
    for (const std::string& bad : {""s, whole.substr(0, whole.size() - 1), "BZh9" + whole}) {
        writeFile("bad.bz2", bad);
        EXPECT_THAT(failureOf([] { return prepare_log_for_parsing("bad.bz2", true); }),
                    StartsWith("bzip2: "));
    }
}

TEST(Platform, TheBrowserIsLaunchedAndLeavesNoZombie) {
    Sandbox sandbox;
    const std::string command(os::browserCommand());
    writeFile(command, "#!/bin/sh\necho \"$@\" >opened\n");
    ::chmod(command.c_str(), 0700);
    // With PATH reduced to the sandbox, the fake script is the browser that is found.
    sandbox.setEnv("PATH", sandbox.root());

    launch_browser(8080);
    waitForBackgroundTasks();
    EXPECT_EQ(readFile("opened"), "http://localhost:8080/\n");
    // -1 means that no child is left; an unreaped one would give its process id.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
}

}  // namespace
}  // namespace ostrel
