#pragma once

namespace ostrel {

/// Fetches each source, from the mirror where it fails, and replaces the cache files one by one.
/// A list that lacks a well-known name is reported and not written. Any other failure is thrown,
/// and leaves that file and the later ones as they were. The cache directory must exist. It blocks
/// until the last download has ended, and prints what went wrong on standard output.
void download_data_files();

}  // namespace ostrel
