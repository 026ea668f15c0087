// What requests and responses have in common on the wire. No sockets here.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "http/connection.h"
#include "http/message.h"

namespace ostrel {

/// The most that a head, a trailer or a line between chunks may take up.
inline constexpr size_t kMaxHeadSize = 1024 * 1024;

/// Hands out the lines of one head, and refuses it when it grows beyond kMaxHeadSize.
class HeadLines {
public:
    explicit HeadLines(ConnFunctionsBundle& conn) : conn_(conn) {}
    Framed<std::string> next();

private:
    ConnFunctionsBundle& conn_;
    size_t room_ = kMaxHeadSize;
};

/// The lines up to and including the one that is only CR LF.
Framed<std::vector<std::string>> readHeaderLines(ConnFunctionsBundle& conn);

/// Joins continuation lines, trims values, and drops lines without a colon.
Pairs parseHeaders(std::span<const std::string> lines);

/// Records a version other than HTTP/1.1 as a first header, "X-HTTP-Version".
Pairs withVersion(std::string_view version, Pairs headers);

/// The start line, the headers but for "X-HTTP-Version", and the empty line.
std::string headText(std::string startLine, const Pairs& headers);

/// Reads a chunked body of at most `limit` bytes into `body`, and returns the trailer's headers.
Framed<Pairs> readChunked(ConnFunctionsBundle& conn, std::string& body, size_t limit);

FramingError bodyTooLarge();

/// Runs a reader, and gives a connection that was closed or reset under it as a value.
template <class Read>
auto hangUpAsValue(Read read) -> decltype(read()) {
    try {
        return read();
    } catch (const EndOfStream&) {
        return FramingError{FramingError::ErrorClosed};
    } catch (const SystemError& error) {
        if (error.code() != ECONNRESET) throw;
        return FramingError{FramingError::ErrorReset};
    }
}

}  // namespace ostrel
