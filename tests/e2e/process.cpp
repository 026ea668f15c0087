/*
 * Runs a program as a child and gathers what it prints while the caller goes on. Both output
 * streams share one pipe, which a thread copies into a string guarded by the mutex, so readers can
 * look at it at any time or sleep until a text arrives. wait() reaps the child and joins the
 * thread, and the destructor relies on it to do both.
 */
#include "e2e/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>

#include "base/errors.h"
#include "base/os.h"
#include "base/text.h"

namespace ostrel {

Process::Process(std::vector<std::string> command) {
    auto ends = os::openPipe();
    // Clears O_NONBLOCK: collect() takes any failed read for the end, so an EAGAIN would stop it
    // early.
    for (const int fd : {ends.first.get(), ends.second.get()}) ::fcntl(fd, F_SETFL, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_adddup2(&actions, ends.second.get(), fd);
    }
    std::vector<char*> arguments;
    arguments.reserve(command.size() + 1);
    for (std::string& word : command) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    const int error =
        posix_spawnp(&pid_, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw SystemError("start", command[0], error);
    collector_ = std::thread([this, pipe = std::move(ends.first)] { collect(pipe); });
}

Process::~Process() {
    signal(SIGKILL);
    wait();
}

std::string Process::output() {
    const std::lock_guard lock(mutex_);
    return output_;
}

bool Process::awaitOutput(const std::string& text) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::minutes(1),
                      [&] { return outputEnded_ || contains(output_, text); });
    return contains(output_, text);
}

void Process::signal(int number) const {
    // A reaped child's pid may already belong to another process, so nothing is sent then.
    if (!status_) ::kill(pid_, number);
}

int Process::wait() {
    if (!status_) {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Exit code 3 gives 3, death by SIGKILL gives -9. The join that follows makes the output
        // complete on return.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        collector_.join();
    }
    return *status_;
}

void Process::collect(const Descriptor& pipe) {
    std::array<char, 4096> buffer;
    for (bool ended = false; !ended;) {
        const ssize_t count = ::read(pipe.get(), buffer.data(), buffer.size());
        // Locked only after read(), which may block for long, so that readers are not held up.
        const std::lock_guard lock(mutex_);
        ended = outputEnded_ = count <= 0;
        if (!ended) output_.append(buffer.data(), count);
        changed_.notify_all();
    }
}

}  // namespace ostrel
