#include "base/os.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <filesystem>

#ifdef __APPLE__
#include <mach-o/dyld.h>
#include <sys/param.h>
#else
#include <malloc.h>
#endif

#include "base/errors.h"

namespace ostrel::os {
namespace {

#ifdef __APPLE__

constexpr std::string_view kBrowserCommand = "open";

std::filesystem::path executablePath() {
    std::array<char, MAXPATHLEN> path{};
    uint32_t size = path.size();
    if (_NSGetExecutablePath(path.data(), &size) != 0) throw IoError("program path too long");
    return path.data();
}

int withFlags(int fd) {
    if (fd >= 0) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
    }
    return fd;
}

int rawSocket() {
    return withFlags(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
}
int rawAccept(int listener) {
    return withFlags(::accept(listener, nullptr, nullptr));
}

int rawPipe(int* ends) {
    if (::pipe(ends) != 0) return -1;
    withFlags(ends[0]);
    withFlags(ends[1]);
    return 0;
}

#else

constexpr std::string_view kBrowserCommand = "xdg-open";
constexpr int kSocketFlags = SOCK_CLOEXEC | SOCK_NONBLOCK;

std::filesystem::path executablePath() {
    return "/proc/self/exe";
}
int rawSocket() {
    return ::socket(AF_INET, SOCK_STREAM | kSocketFlags, IPPROTO_TCP);
}
int rawAccept(int listener) {
    return ::accept4(listener, nullptr, nullptr, kSocketFlags);
}
int rawPipe(int* ends) {
    return ::pipe2(ends, O_CLOEXEC | O_NONBLOCK);
}

#endif

}  // namespace

std::string programDirectory() {
    return canonical(executablePath()).parent_path();
}

std::string_view browserCommand() {
    return kBrowserCommand;
}

Descriptor openStreamSocket() {
    Descriptor socket(rawSocket());
    if (!socket) throw SystemError("socket");
    return socket;
}

Descriptor acceptConnection(const Descriptor& listener) {
    Descriptor socket(rawAccept(listener.get()));
    if (!socket && errno != EAGAIN) throw SystemError("accept");
    return socket;
}

std::pair<Descriptor, Descriptor> openPipe() {
    std::array<int, 2> ends{};
    if (rawPipe(ends.data()) != 0) throw SystemError("pipe");
    return {Descriptor(ends[0]), Descriptor(ends[1])};
}

void releaseFreeMemory() {
#ifdef __GLIBC__
    // glibc returns only the top of each heap by itself; what the burst left below stays resident.
    ::malloc_trim(0);
#endif
}

}  // namespace ostrel::os
