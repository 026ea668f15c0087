// The console. Any thread may print; a message leaves whole and at once, with secrets masked.
#pragma once

#include <fmt/core.h>

#include <cstdio>
#include <string>
#include <utility>

namespace ostrel {

void writeConsoleLine(std::FILE* stream, std::string line);

/// One message and a line break on standard output.
template <class... Args>
void printLine(fmt::format_string<Args...> format, Args&&... args) {
    writeConsoleLine(stdout, fmt::format(format, std::forward<Args>(args)...));
}

/// The same on standard error, for failures that nothing else reports.
template <class... Args>
void printError(fmt::format_string<Args...> format, Args&&... args) {
    writeConsoleLine(stderr, "ostrel: " + fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace ostrel
