/*
 * Gives a test its own working directory, environment and standard output by changing state of the
 * whole process in constructors and putting it back in destructors. Since that state is shared,
 * background tasks are waited for before it is restored. The free functions turn sockets, files
 * and query results into plain values that a test can compare.
 */
#include "support/sandbox.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <filesystem>

#include "base/database.h"
#include "base/environment.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/text.h"
#include "base/thread_pool.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

// The trailing X characters are a template that mkdtemp and mkostemp overwrite in place, so
// callers need a modifiable string.
std::string temporaryName() {
    return fs::temp_directory_path() / "ostrel-test-XXXXXX";
}

void applyEnv(const std::string& name, const std::optional<std::string>& value) {
    value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
}

}  // namespace

Sandbox::Sandbox() : root_(temporaryName()), previousDirectory_(fs::current_path()) {
    if (!::mkdtemp(root_.data())) throw SystemError("create", root_);
    fs::current_path(root_);
    setEnv("OSTREL_DIRECTORY", root_ + "/data");
    setEnv("OSTREL_USE_PROXY_SERVER", std::nullopt);
}

Sandbox::~Sandbox() {
    waitForBackgroundTasks();
    for (const auto& [name, value] : previousEnv_) applyEnv(name, value);
    // The overloads taking an error code report failure without throwing, as a destructor must not
    // throw here.
    std::error_code ignored;
    fs::current_path(previousDirectory_, ignored);
    fs::remove_all(root_, ignored);
}

void Sandbox::setEnv(const std::string& name, const std::optional<std::string>& value) {
    // Only the first call for a name records its value: going from "a" to "b" to "c" still
    // restores "a".
    previousEnv_.try_emplace(name, getEnvVar(name.c_str()));
    applyEnv(name, value);
}

ConsoleCapture::ConsoleCapture() : original_(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0)) {
    std::string path = temporaryName();
    file_ = Descriptor(::mkostemp(path.data(), O_APPEND | O_CLOEXEC));
    if (!file_) throw SystemError("create", path);
    removeFile(path);
    // Text buffered earlier must reach the original output before the descriptor is switched.
    std::fflush(stdout);
    ::dup2(file_.get(), STDOUT_FILENO);
}

ConsoleCapture::~ConsoleCapture() {
    // Reading flushes stdout, so it has to precede the switch back, or buffered text would escape
    // the capture.
    const std::string everything = readFrom(0);
    ::dup2(original_.get(), STDOUT_FILENO);
    if (testing::Test::HasFailure()) std::fwrite(everything.data(), 1, everything.size(), stdout);
}

std::string ConsoleCapture::take() {
    std::string text = readFrom(taken_);
    taken_ += text.size();
    return text;
}

std::string ConsoleCapture::readFrom(size_t offset) const {
    std::fflush(stdout);
    // With 10 bytes in the file and an offset of 4, this makes room for 6.
    std::string text(::lseek(file_.get(), 0, SEEK_END) - offset, '\0');
    text.resize(::pread(file_.get(), text.data(), text.size(), static_cast<off_t>(offset)));
    return text;
}

int portOf(const Descriptor& socket) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

void putFile(const std::string& path, const std::string& content) {
    // Making the path absolute gives even a bare file name a parent directory.
    createDirectories(fs::absolute(path).parent_path());
    writeFile(path, content);
}

std::vector<std::string> filesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename());
    }
    // Directory iteration has no specified order.
    std::ranges::sort(names);
    return names;
}

std::vector<std::string> linesOf(const std::string& path) {
    const std::string text = readFile(path);
    const auto lines = splitLines(text);
    return {lines.begin(), lines.end()};
}

std::vector<std::string> selectRows(const std::string& path, const std::string& sql) {
    std::vector<std::string> rows;
    for (const DbRow& row : Database(path, Database::IfMissing::Fail).run(sql)) {
        std::string& text = rows.emplace_back();
        // Columns 1, null and x build "1|NULL|x|", whose last bar is then dropped.
        for (const DbValue& value : row) text += value.text().value_or("NULL") + '|';
        text.pop_back();
    }
    return rows;
}

}  // namespace ostrel
