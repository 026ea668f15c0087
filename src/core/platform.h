// What depends on how the program is installed: bin/ostrel beside Resources/, in which it works.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ostrel {

/// What the game server is told, on every system.
inline constexpr std::string_view platform_name = "macosx";

/// Makes a write to a closed connection an error in place of a signal, enters Resources/, and runs
/// the action. Every relative path of the program starts there.
int platform_init(const std::function<int()>& mainAction);

/// Opens the user's browser on this port of the local machine, without waiting for it.
void launch_browser(int port);

/// Replaces `target` with the text and a line break, through a temporary file in `directory`.
/// Whatever happens, the target holds either its old content or all of the new.
void write_file_atomically(const std::string& target, const std::string& directory,
                           std::string text);

/// Copies or unpacks a log to the one file that the log parser reads, and returns its name.
/// Calls must not overlap, and nothing may write to the log meanwhile.
std::string prepare_log_for_parsing(const std::string& path, bool compressed);

}  // namespace ostrel
