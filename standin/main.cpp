// ostrel-standin [delay in milliseconds]
//
// Runs the stand-in on a free port until it is interrupted. It prints the settings that point
// Ostrel at it, one NAME=value to a line, and then an empty line.
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "standin/standin.h"

int main(int argc, char** argv) try {
    std::signal(SIGPIPE, SIG_IGN);
    standin::StandIn server(
        {.delay = std::chrono::milliseconds(argc > 1 ? std::stoi(argv[1]) : 0)});
    server.stopRecording();
    for (const auto& [name, value] : server.settings()) std::cout << name << '=' << value << '\n';
    std::cout << std::endl;
    for (;;) ::pause();
} catch (const std::exception& failure) {
    std::cerr << "ostrel-standin [delay in milliseconds]: " << failure.what() << '\n';
    return 1;
}
