// bzip2 in streams, for logs that are larger than memory should be, and gzip for uploads.
// Failures are IoErrors; whatever a sink throws passes through.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/files.h"

namespace ostrel {

/// Hands a whole stream, piece by piece, to the sink that it is given.
using ByteSource = std::function<void(const ByteSink&)>;

/// Writes one bzip2 stream.
void bzip2Compress(const ByteSource& plain, const ByteSink& compressed);

/// Reads one or more bzip2 streams in a row. Data that is damaged or cut short is a failure.
void bzip2Decompress(const ByteSource& compressed, const ByteSink& plain);

std::string gzip(std::string_view bytes);

}  // namespace ostrel
