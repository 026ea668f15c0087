// Who the program is, and where its peers and its data are. Settings are environment variables,
// read at every use.
#pragma once

#include <string>
#include <string_view>

#include "base/database.h"

namespace ostrel {

inline const std::string programVersion = "3.0-release-candidate-2-alpha";
inline const std::string clientPrefix = "ostrel/";
inline const std::string clientString = clientPrefix + programVersion;

/// An address that the environment may override.
struct AddressSetting {
    const char* variable;
    const char* fallback;

    std::string value() const;
};

// The real hosts are not known, so each default lies under the reserved domain ".invalid".
inline constexpr AddressSetting kGameServer{"OSTREL_SERVER", "http://game.invalid/"};
inline constexpr AddressSetting kWebEndpoint{"OSTREL_WEB_ENDPOINT", "http://ostrel.invalid"};
inline constexpr AddressSetting kDataRepository{"OSTREL_DATA_REPOSITORY",
                                                "http://repository.invalid/data/"};
inline constexpr AddressSetting kUserscriptSite{"OSTREL_USERSCRIPT_SITE",
                                                "http://userscripts.invalid"};
inline constexpr AddressSetting kSemirareSource{"OSTREL_SEMIRARE_SOURCE",
                                                "http://semirares.invalid/encounters.txt"};
inline constexpr AddressSetting kFaxbotList{"OSTREL_FAXBOT_LIST",
                                            "http://faxbot.invalid/faxbot.xml"};

// The kinds of directory that are in use; "log" and "detailed log" exist as well.
inline constexpr std::string_view kLogDirectory = "sqlite3 log";
inline constexpr std::string_view kStateDirectory = "state";

/// The data directory's folder for this kind of file, created if missing and ending in "/". The
/// environment is read at every call. Throws InternalError for an unknown kind, IoError when
/// neither OSTREL_DIRECTORY nor HOME is set, and SystemError when the folder cannot be made.
std::string getDirectory(std::string_view kind);

/// A file in that folder. The name may come from outside: one that holds "/" or NUL is refused
/// with an IoError.
std::string getPath(std::string_view kind, const std::string& fileName);

/// Creates the file if it is missing. Throws as getPath does, and DatabaseError.
Database openDatabase(std::string_view kind, const std::string& fileName);

}  // namespace ostrel
