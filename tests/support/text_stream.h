#pragma once

#include <string>

#include "http/byte_stream.h"

namespace ostrel {

/// A peer that sends a fixed text, at most `step` bytes at a time, and then hangs up.
class TextStream : public ByteStream {
public:
    TextStream(std::string_view input, size_t step) : input_(input), step_(step) {}

    size_t read(std::span<char> buffer) override {
        const size_t count = input_.copy(buffer.data(), std::min(buffer.size(), step_));
        input_.remove_prefix(count);
        return count;
    }

    void write(std::string_view bytes) override { written += bytes; }

    std::string written;

private:
    std::string_view input_;
    size_t step_;
};

}  // namespace ostrel
