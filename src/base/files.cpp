#include "base/files.h"

#include <fcntl.h>
#include <fmt/core.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "base/errors.h"

namespace ostrel {
namespace {

File createNumbered(const std::string& directory) {
    for (long number = getpid();; ++number) {
        try {
            return File::createPrivate(fmt::format("{}/temp-file{}.tmp", directory, number));
        } catch (const SystemError& error) {
            if (error.code() != EEXIST) throw;
        }
    }
}

// A rename is on the disk only when its directory is. Not every file system can be asked, and
// the rename has happened either way, so a failure here is none of the write.
void syncDirectoryOf(const std::string& path) {
    const auto directory = std::filesystem::path(path).parent_path() / ".";
    const Descriptor descriptor(::open(directory.c_str(), O_RDONLY | O_CLOEXEC));
    if (descriptor) ::fsync(descriptor.get());
}

}  // namespace

File::File(const std::string& path, int flags, mode_t mode)
    : path_(path), descriptor_(::open(path.c_str(), flags | O_CLOEXEC, mode)) {
    if (!descriptor_) throw SystemError("open", path_);
}

File File::openForReading(const std::string& path) {
    return {path, O_RDONLY, 0};
}

File File::openForAppending(const std::string& path) {
    return {path, O_WRONLY | O_CREAT | O_APPEND, 0666};
}

File File::create(const std::string& path) {
    return {path, O_WRONLY | O_CREAT | O_TRUNC, 0666};
}

File File::createPrivate(const std::string& path) {
    return {path, O_WRONLY | O_CREAT | O_EXCL, 0600};
}

std::string_view File::read(std::span<char> buffer) {
    size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t count = ::read(descriptor_.get(), &buffer[filled], buffer.size() - filled);
        if (count == 0) break;
        if (count < 0 && errno != EINTR) throw SystemError("read", path_);
        if (count > 0) filled += count;
    }
    return {buffer.data(), filled};
}

void File::readToEnd(const ByteSink& sink) {
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        const std::string_view piece = read(buffer);
        sink(piece);
        if (piece.size() < buffer.size()) return;
    }
}

void File::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor_.get(), bytes.data(), bytes.size());
        if (count < 0 && errno != EINTR) throw SystemError("write", path_);
        if (count > 0) bytes.remove_prefix(count);
    }
}

void File::sync() {
    if (::fsync(descriptor_.get()) != 0) throw SystemError("sync", path_);
}

TemporaryFile::TemporaryFile(const std::string& directory) : file_(createNumbered(directory)) {}

TemporaryFile::~TemporaryFile() {
    if (!committed_) ::unlink(file_.path().c_str());
}

void TemporaryFile::commit(const std::string& target) {
    file_.sync();
    if (std::rename(file_.path().c_str(), target.c_str()) != 0) {
        throw SystemError("rename onto", target);
    }
    committed_ = true;
    syncDirectoryOf(target);
}

bool fileExists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

std::string readFile(const std::string& path) {
    std::string bytes;
    File::openForReading(path).readToEnd([&](std::string_view piece) { bytes += piece; });
    return bytes;
}

std::optional<std::string> readFileIfExists(const std::string& path) {
    try {
        return readFile(path);
    } catch (const SystemError& error) {
        if (error.code() != ENOENT) throw;
        return std::nullopt;
    }
}

void writeFile(const std::string& path, std::string_view bytes) {
    File::create(path).write(bytes);
}

void removeFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) throw SystemError("remove", path);
}

void createDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) throw SystemError("create directory", path, error.value());
}

}  // namespace ostrel
