// Files of bytes. Every failure is a SystemError that names the operation and the path.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/descriptor.h"

namespace ostrel {

/// Receives a stream piece by piece; a piece is valid only during the call.
using ByteSink = std::function<void(std::string_view)>;

/// An open file, unbuffered.
class File {
public:
    static File openForReading(const std::string& path);
    static File openForAppending(const std::string& path);  ///< created if missing
    static File create(const std::string& path);            ///< emptied if it exists
    static File createPrivate(const std::string& path);     ///< mode 0600; fails if it exists

    /// Fills the buffer, or what there is of the file; the piece is empty at the end.
    std::string_view read(std::span<char> buffer);
    void readToEnd(const ByteSink& sink);
    void write(std::string_view bytes);

    /// Returns when what was written is on the disk.
    void sync();

    const std::string& path() const { return path_; }

private:
    File(const std::string& path, int flags, mode_t mode);

    std::string path_;
    Descriptor descriptor_;
};

/// A file that nobody sees under its real name until it is whole. It is removed unless committed.
class TemporaryFile {
public:
    /// Creates "temp-file<number>.tmp", which must end up on the file system of `directory`.
    explicit TemporaryFile(const std::string& directory);
    explicit TemporaryFile(File file) : file_(std::move(file)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    ~TemporaryFile();

    File& file() { return file_; }

    /// Syncs the file and moves it onto `target`. From then on it survives a power cut.
    void commit(const std::string& target);

private:
    File file_;
    bool committed_ = false;
};

bool fileExists(const std::string& path);
std::string readFile(const std::string& path);

/// Absent only if there is no such file; other failures throw.
std::optional<std::string> readFileIfExists(const std::string& path);

void writeFile(const std::string& path, std::string_view bytes);
void removeFile(const std::string& path);

/// With all missing parents.
void createDirectories(const std::string& path);

}  // namespace ostrel
