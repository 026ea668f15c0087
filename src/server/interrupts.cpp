/*
 * Turns the first interrupt into one byte on a pipe, so that ordinary code can react to it outside
 * the signal handler.
 */
#include "server/interrupts.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include "base/os.h"

namespace ostrel {
namespace {

std::atomic<int> pipeToWake = -1;

void onInterrupt(int signal) {
    constexpr int kEndedBySignal = 128;
    const int interruptedErrno = errno;
    // Taking the descriptor leaves -1 behind, so a second signal exits: SIGINT, which is 2, gives
    // status 130.
    const int fd = pipeToWake.exchange(-1);
    if (fd < 0 || ::write(fd, "!", 1) != 1) ::_exit(kEndedBySignal + signal);
    // The interrupted code may be about to read errno.
    errno = interruptedErrno;
}

}  // namespace

int catchInterrupts() {
    static const auto ends = os::openPipe();
    pipeToWake = ends.second.get();
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM}) ::sigaction(signal, &action, nullptr);
    return ends.first.get();
}

}  // namespace ostrel
