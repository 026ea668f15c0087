#include "base/compression.h"

#include <bzlib.h>
#include <fmt/core.h>
#define ZLIB_CONST
#include <zlib.h>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "base/errors.h"

namespace ostrel {
namespace {

int checkBzip2(int status) {
    if (status == BZ_DATA_ERROR || status == BZ_DATA_ERROR_MAGIC) {
        throw IoError("bzip2: the data is damaged");
    }
    if (status < 0) throw IoError(fmt::format("bzip2: failure {}", status));
    return status;
}

// One stream of the library, in either direction.
class Bzip2Stream {
public:
    enum Direction { Compress, Decompress };

    explicit Bzip2Stream(Direction direction) : direction_(direction) {
        constexpr int kLargestBlocks = 9;
        checkBzip2(direction == Compress ? BZ2_bzCompressInit(&stream_, kLargestBlocks, 0, 0)
                                         : BZ2_bzDecompressInit(&stream_, 0, 0));
    }

    Bzip2Stream(const Bzip2Stream&) = delete;

    ~Bzip2Stream() {
        direction_ == Compress ? BZ2_bzCompressEnd(&stream_) : BZ2_bzDecompressEnd(&stream_);
    }

    // Takes what it can off the front of `input` and passes one buffer of output on.
    // Returns whether the stream has ended.
    bool step(std::string_view& input, const ByteSink& sink, int action = BZ_RUN) {
        const auto offered = static_cast<unsigned>(std::min(input.size(), buffer_.size()));
        stream_.next_in = const_cast<char*>(input.data());
        stream_.avail_in = offered;
        stream_.next_out = buffer_.data();
        stream_.avail_out = static_cast<unsigned>(buffer_.size());
        const int status = checkBzip2(direction_ == Compress ? BZ2_bzCompress(&stream_, action)
                                                             : BZ2_bzDecompress(&stream_));
        input.remove_prefix(offered - stream_.avail_in);
        if (stream_.next_out != buffer_.data()) sink({buffer_.data(), stream_.next_out});
        return status == BZ_STREAM_END;
    }

    bool mayHaveMoreOutput() const { return stream_.avail_out == 0; }

private:
    Direction direction_;
    bz_stream stream_{};
    std::vector<char> buffer_ = std::vector<char>(256 * 1024);
};

}  // namespace

void bzip2Compress(const ByteSource& plain, const ByteSink& compressed) {
    Bzip2Stream stream(Bzip2Stream::Compress);
    plain([&](std::string_view piece) {
        while (!piece.empty()) stream.step(piece, compressed);
    });
    for (std::string_view nothing; !stream.step(nothing, compressed, BZ_FINISH);) {
    }
}

void bzip2Decompress(const ByteSource& compressed, const ByteSink& plain) {
    std::optional<Bzip2Stream> unfinished(Bzip2Stream::Decompress);
    compressed([&](std::string_view piece) {
        while (!piece.empty() || (unfinished && unfinished->mayHaveMoreOutput())) {
            if (!unfinished) unfinished.emplace(Bzip2Stream::Decompress);
            if (unfinished->step(piece, plain)) unfinished.reset();
        }
    });
    if (unfinished) throw IoError("bzip2: the data ends too early");
}

std::string gzip(std::string_view bytes) {
    constexpr int kGzipFraming = 16;
    constexpr int kDefaultMemoryLevel = 8;
    if (bytes.size() > std::numeric_limits<int>::max()) throw IoError("gzip: too much data");

    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, MAX_WBITS + kGzipFraming,
                     kDefaultMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw IoError("gzip: out of memory");
    }
    const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&stream, deflateEnd);

    std::string compressed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = static_cast<uInt>(compressed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw IoError("gzip: compression failed");
    compressed.resize(stream.total_out);
    return compressed;
}

}  // namespace ostrel
