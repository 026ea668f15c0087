#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "http/byte_stream.h"

namespace ostrel {

/// The peer closed the connection while more was expected.
class EndOfStream : public IoError {
public:
    EndOfStream() : IoError("end of file") {}
};

/// Lines and blocks over a stream, which must outlive it. Memory follows the bytes that have
/// arrived, never a length that was announced. For one thread at a time.
class ConnFunctionsBundle {
public:
    explicit ConnFunctionsBundle(ByteStream& stream) : stream_(stream) {}
    ConnFunctionsBundle(const ConnFunctionsBundle&) = delete;

    /// Exactly `size` bytes, or EndOfStream.
    std::string connGetBlock(size_t size);

    /// Up to and including the next line feed, which a last line gets if it lacks one. Throws
    /// EndOfStream if nothing is left. Gives up on a line once it is longer than `limit`, and
    /// returns what it has.
    std::string connGetLine(size_t limit);

    /// Everything up to the end of the stream.
    std::string connGetContents();

    /// Holds the bytes back until connFlush sends all of them in one write.
    void connPut(std::string_view bytes) { unsent_ += bytes; }
    void connFlush();

    bool hasBufferedInput() const { return !unread_.empty(); }

private:
    bool fill();
    std::string_view take(size_t most);

    ByteStream& stream_;
    std::string unsent_;
    std::string_view unread_;
    std::array<char, 32 * 1024> buffer_;
};

}  // namespace ostrel
