// Keeps a test's files, settings and console output to itself.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/descriptor.h"

namespace ostrel {

/// While it lives, the working directory is a new and empty one with the data directory "data"
/// in it. Afterwards the directory is removed and the environment restored.
class Sandbox {
public:
    Sandbox();
    Sandbox(const Sandbox&) = delete;
    ~Sandbox();

    const std::string& root() const { return root_; }

    /// Absent unsets the variable.
    void setEnv(const std::string& name, const std::optional<std::string>& value);

private:
    std::string root_;
    std::string previousDirectory_;
    std::map<std::string, std::optional<std::string>> previousEnv_;
};

/// Collects standard output while it lives, and shows it afterwards if the test has failed.
class ConsoleCapture {
public:
    ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ~ConsoleCapture();

    /// What was printed since the last call.
    std::string take();

private:
    std::string readFrom(size_t offset) const;

    Descriptor original_;
    Descriptor file_;
    size_t taken_ = 0;
};

/// The port that a socket is bound to.
int portOf(const Descriptor& socket);

/// writeFile, with the directories on the way.
void putFile(const std::string& path, const std::string& content);

/// The names in a directory, sorted.
std::vector<std::string> filesIn(const std::string& directory);

std::vector<std::string> linesOf(const std::string& path);

/// The rows of a query, each as its columns with "|" between them and "NULL" for none.
std::vector<std::string> selectRows(const std::string& path, const std::string& sql);

}  // namespace ostrel
