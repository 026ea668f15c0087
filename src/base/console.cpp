#include "base/console.h"

#include "base/secrets.h"

namespace ostrel {

void writeConsoleLine(std::FILE* stream, std::string line) {
    line = maskSecrets(std::move(line)) + '\n';
    // Through stdio, so that the lines stay in order with what scripts print.
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

}  // namespace ostrel
