// ostrel-standin [delay in milliseconds]
//
// Runs the stand-in on a free port until it is interrupted. It prints the settings that point
// Ostrel at it, one NAME=value to a line, and then an empty line. SIGUSR1 makes it hang up on every
// client, as a server does whose keep-alive time is over.
#include <pthread.h>

#include <csignal>
#include <iostream>

#include "standin/standin.h"

int main(int argc, char** argv) try {
    std::signal(SIGPIPE, SIG_IGN);
    // Blocked before any thread starts, so that only sigwait takes it.
    sigset_t hangUp;
    sigemptyset(&hangUp);
    sigaddset(&hangUp, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &hangUp, nullptr);
    standin::StandIn server(
        {.delay = std::chrono::milliseconds(argc > 1 ? std::stoi(argv[1]) : 0)});
    server.stopRecording();
    for (const auto& [name, value] : server.settings()) std::cout << name << '=' << value << '\n';
    std::cout << std::endl;
    for (int signal = 0;;) {
        if (sigwait(&hangUp, &signal) == 0) server.closeConnections();
    }
} catch (const std::exception& failure) {
    std::cerr << "ostrel-standin [delay in milliseconds]: " << failure.what() << '\n';
    return 1;
}
