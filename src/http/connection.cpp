#include "http/connection.h"

#include <utility>

namespace ostrel {

std::string ConnFunctionsBundle::connGetBlock(size_t size) {
    std::string block;
    while (block.size() < size) {
        if (!fill()) throw EndOfStream();
        block += take(size - block.size());
    }
    return block;
}

std::string ConnFunctionsBundle::connGetLine(size_t limit) {
    if (!fill()) throw EndOfStream();
    std::string line;
    while (!line.ends_with('\n') && line.size() <= limit) {
        if (!fill()) return line + '\n';
        const size_t lineFeed = unread_.find('\n');
        line += take(lineFeed == unread_.npos ? unread_.size() : lineFeed + 1);
    }
    return line;
}

std::string ConnFunctionsBundle::connGetContents() {
    stream_.requireMeaningfulEnd();
    std::string contents;
    while (fill()) contents += take(unread_.size());
    return contents;
}

void ConnFunctionsBundle::connFlush() {
    stream_.write(std::exchange(unsent_, {}));
}

// Whether there is anything to take; waits for it if need be.
bool ConnFunctionsBundle::fill() {
    if (unread_.empty()) unread_ = {buffer_.data(), stream_.read(buffer_)};
    return !unread_.empty();
}

std::string_view ConnFunctionsBundle::take(size_t most) {
    const std::string_view taken = unread_.substr(0, most);
    unread_.remove_prefix(taken.size());
    return taken;
}

}  // namespace ostrel
