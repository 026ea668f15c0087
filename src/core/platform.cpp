#include "core/platform.h"

#include <fmt/core.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <csignal>

#include "base/compression.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/os.h"
#include "base/thread_pool.h"

extern char** environ;  // NOLINT(readability-redundant-declaration): macOS declares it nowhere

namespace ostrel {
namespace {

pid_t startShell(std::string command) {
    // An ignored signal is inherited, and the browser should not inherit ours.
    sigset_t restored;
    sigemptyset(&restored);
    sigaddset(&restored, SIGPIPE);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigdefault(&attributes, &restored);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::string shell = "/bin/sh";
    std::string option = "-c";
    const std::array<char*, 4> arguments = {shell.data(), option.data(), command.data(), nullptr};
    pid_t child = 0;
    const int status =
        posix_spawn(&child, shell.c_str(), nullptr, &attributes, arguments.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (status != 0) throw SystemError("start", shell, status);
    return child;
}

}  // namespace

int platform_init(const std::function<int()>& mainAction) {
    std::signal(SIGPIPE, SIG_IGN);
    const std::string resources = os::programDirectory() + "/../Resources";
    if (::chdir(resources.c_str()) != 0) throw SystemError("enter", resources);
    return mainAction();
}

void launch_browser(int port) {
    const pid_t child =
        startShell(fmt::format("{} http://localhost:{}/", os::browserCommand(), port));
    runInBackground([child] {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    });
}

void write_file_atomically(const std::string& target, const std::string& directory,
                           std::string text) {
    TemporaryFile temporary(directory);
    temporary.file().write(text += '\n');
    temporary.commit(target);
}

std::string prepare_log_for_parsing(const std::string& path, bool compressed) {
    std::string name = "temp-logparse-file.sqlite3";
    if (compressed) {
        File copy = File::create(name);
        bzip2Decompress([&](const ByteSink& sink) { File::openForReading(path).readToEnd(sink); },
                        [&](std::string_view piece) { copy.write(piece); });
    } else {
        File log = File::openForReading(path);
        File copy = File::create(name);
        log.readToEnd([&](std::string_view piece) { copy.write(piece); });
    }
    return name;
}

}  // namespace ostrel
