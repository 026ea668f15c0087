#pragma once

#include <span>
#include <string_view>

namespace ostrel {

/// Bytes to and from a peer: the seam between the network and all that understands HTTP.
/// Failures are IoErrors.
class ByteStream {
public:
    virtual ~ByteStream() = default;

    /// Waits for at least one byte, and says how many it put into the buffer: 0 at the end.
    virtual size_t read(std::span<char> buffer) = 0;

    /// Sends all of the bytes.
    virtual void write(std::string_view bytes) = 0;

    /// Throws if the end of this kind of stream may not stand for the end of a message.
    virtual void requireMeaningfulEnd() const {}
};

}  // namespace ostrel
