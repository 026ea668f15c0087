#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/descriptor.h"

namespace ostrel {

/// A child process with this process's environment, killed if it outlives the object.
class Process {
public:
    /// The command is found on PATH. Its standard output and error are collected together.
    explicit Process(std::vector<std::string> command);
    ~Process();

    pid_t pid() const { return pid_; }
    std::string output();

    /// Waits until the output holds the text; false if it ends or a minute passes first.
    bool awaitOutput(const std::string& text);

    void signal(int number) const;

    /// Waits for the end. The exit status, or minus the signal that ended it.
    int wait();

private:
    void collect(const Descriptor& pipe);

    pid_t pid_ = 0;
    std::optional<int> status_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string output_;
    bool outputEnded_ = false;
    std::thread collector_;
};

}  // namespace ostrel
