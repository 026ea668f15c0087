/*
 * Replaces a character's finished logs by bzip2 copies, one ascension after another.
 * compress_old_logs picks the ascensions, and compressLog compresses each log into a temporary
 * file, reads that file back and compares it with the log before the log goes. The log is held
 * only for the comparison and the swap, so the slow, paced steps do not keep it from its other
 * users.
 */
#include "archive/compress.h"

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "archive/stored_logs.h"
#include "base/compression.h"
#include "base/console.h"
#include "base/printed.h"
#include "core/page_load_log.h"
#include "core/settings.h"

namespace ostrel {
namespace {

// Spreads the work over time, so that the player does not notice it.
ByteSink read_chunks_slowly(ByteSink sink) {
    return [sink = std::move(sink)](std::string_view chunk) {
        if (!chunk.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sink(chunk);
    };
}

bool unpacksTo(std::string_view compressed, const std::string& path) {
    File original = File::openForReading(path);
    std::string buffer;
    bool same = true;
    bzip2Decompress([&](const ByteSink& sink) { sink(compressed); },
                    [&](std::string_view piece) {
                        buffer.resize(piece.size());
                        // A log that ends early gives a shorter read, which differs from the
                        // piece. After the first difference the log is not read again.
                        same = same && original.read(buffer) == piece;
                    });
    // A log that has grown still matches as far as the copy goes, so one more read must find its
    // end.
    buffer.resize(1);
    return same && original.read(buffer).empty();
}

void compressLog(DatabaseOwners& logs, const std::string& fileName) {
    const std::string path = getPath(kLogDirectory, fileName);
    const std::string target = path + kCompressedSuffix;
    // An ascension that is stored only in compressed form also gets here, because the caller does
    // not look at log.compressed.
    if (!fileExists(path)) return;
    if (fileExists(target)) {
        printLine("Error: {} already exists.", printed(target));
        return;
    }

    printLine("compressing {}", path);
    logs.withFileAtRest(fileName, [] {});
    // Always the same name, so that what a crash leaves behind is replaced by the next attempt.
    TemporaryFile temporary(File::create(target + ".tmp"));
    File& output = temporary.file();
    bzip2Compress([&](const ByteSink& sink) { File::openForReading(path).readToEnd(sink); },
                  read_chunks_slowly([&](std::string_view chunk) { output.write(chunk); }));
    output.sync();
    printLine("compressed {}", path);

    // The copy is read back before the log is held, so that the pauses between chunks fall outside
    // that time.
    std::string written;
    File::openForReading(output.path()).readToEnd(read_chunks_slowly([&](std::string_view chunk) {
        written += chunk;
    }));
    // The log was not held while it was compressed. A row that came meanwhile shows up here.
    logs.withFileAtRest(fileName, [&] {
        if (!unpacksTo(written, path)) {
            printLine("Error: compressed file is different from the original.");
            return;
        }
        // The copy gets its final name before the log is removed, so one of the two is there at
        // each moment.
        temporary.commit(target);
        printLine("compression ok, removing file {}", path);
        removeFile(path);
    });
}

}  // namespace

void compress_old_logs(DatabaseOwners& logs, const std::string& character, const Integer& current) {
    static std::mutex oneRunAtATime;
    const std::lock_guard lock(oneRunAtATime);
    // The set sorts the ascensions and merges one that is listed twice, as plain and as
    // compressed. With current at 5, it can hold 1 to 4.
    std::set<Integer> earlier;
    for (const StoredLog& log : storedLogs()) {
        if (log.character == character && log.ascension >= 1 && log.ascension < current) {
            earlier.insert(log.ascension);
        }
    }
    for (const Integer& ascension : earlier) compressLog(logs, logFileName(character, ascension));
}

}  // namespace ostrel
