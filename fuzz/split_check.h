// What the framing targets share: a peer's bytes must give the same outcomes however they are split
// into reads.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/pairs.h"
#include "http/connection.h"
#include "support/text_stream.h"

namespace ostrel {

/// Ends the process unless `text`, which a message holds, could be sent on as it is without
/// breaking the line that it is written in.
inline void expectOneLine(std::string_view text, std::string_view bytesItMustNotHold = "\r\n") {
    if (text.find_first_of(bytesItMustNotHold) != text.npos) {
        std::fprintf(stderr, "A part of a message breaks its line: %.*s\n", int(text.size()),
                     text.data());
        std::abort();
    }
}

inline void expectOneLineEach(const Pairs& headers) {
    for (const auto& [name, value] : headers) {
        expectOneLine(name);
        expectOneLine(value);
    }
}

/// Runs `describe` over the input in reads as large as the reader asks for, and again a byte at a
/// time, and ends the process if the two descriptions differ.
template <class Describe>
void expectSameForAnySplit(std::string_view input, Describe describe) {
    const auto run = [&](size_t step) {
        TextStream stream(input, step);
        ConnFunctionsBundle conn(stream);
        return describe(conn);
    };
    const std::string whole = run(input.size() + 1);
    const std::string byByte = run(1);
    if (whole != byByte) {
        std::fprintf(stderr, "In large reads:\n%s\nA byte at a time:\n%s\n", whole.c_str(),
                     byByte.c_str());
        std::abort();
    }
}

}  // namespace ostrel
