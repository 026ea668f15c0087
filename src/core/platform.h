// What depends on how the program is installed: bin/ostrel beside Resources/, in which it works.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ostrel {

/// What the game server is told, on every system.
inline constexpr std::string_view platform_name = "macosx";

/// Makes a write to a closed connection an error in place of a signal, enters Resources/, and runs
/// the action. Every relative path of the program starts there. Throws SystemError, before the
/// action runs, if Resources/ cannot be entered.
int platform_init(const std::function<int()>& mainAction);

/// Opens the user's browser on this port of the local machine, and returns without waiting for it;
/// the child is reaped in the background. Throws SystemError only if the shell cannot be started:
/// whether a browser opens is not known.
void launch_browser(int port);

/// Replaces `target` with the text and a line break, through a temporary file in `directory`,
/// which must be on the target's file system. Whatever happens, the target holds either its old
/// content or all of the new. Throws SystemError, and then leaves no temporary file behind. Any
/// thread may call it, also for one target: the last to finish wins.
void write_file_atomically(const std::string& target, const std::string& directory,
                           std::string text);

/// Copies or unpacks a log to the one file that the log parser reads, and returns its name.
/// Calls must not overlap, and nothing may write to the log meanwhile. Throws IoError for a log
/// that cannot be read or whose bzip2 data is damaged; the copy may then be empty or partial.
std::string prepare_log_for_parsing(const std::string& path, bool compressed);

}  // namespace ostrel
