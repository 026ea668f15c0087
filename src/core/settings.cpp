#include "core/settings.h"

#include "base/environment.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/printed.h"

namespace ostrel {
namespace {

std::string baseDirectory() {
    if (auto directory = getEnvVar("OSTREL_DIRECTORY")) return std::move(*directory);
    if (const auto home = getEnvVar("HOME")) return *home + "/.ostrel";
    throw IoError("No data directory: neither OSTREL_DIRECTORY nor HOME is set");
}

std::string_view subdirectory(std::string_view kind) {
    if (kind == "detailed log") return "logs/detailed/";
    if (kind == "log") return "logs/";
    if (kind == kLogDirectory) return "logs/raw/";
    if (kind == kStateDirectory) return "state/";
    throw InternalError("Invalid directory path type: " + std::string(kind));
}

}  // namespace

std::string AddressSetting::value() const {
    return getEnvVar(variable).value_or(fallback);
}

std::string getDirectory(std::string_view kind) {
    std::string path = baseDirectory();
    if (!path.ends_with('/')) path += '/';
    path += subdirectory(kind);
    createDirectories(path);
    return path;
}

std::string getPath(std::string_view kind, const std::string& fileName) {
    if (fileName.find('/') != fileName.npos || fileName.find('\0') != fileName.npos) {
        throw IoError("Not a plain file name: " + printed(fileName));
    }
    return getDirectory(kind) + fileName;
}

Database openDatabase(std::string_view kind, const std::string& fileName) {
    return Database(getPath(kind, fileName));
}

}  // namespace ostrel
