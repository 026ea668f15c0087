#include "core/log_queue.h"

#include <map>

#include "base/console.h"
#include "base/secrets.h"

namespace ostrel {
namespace {

// Longer than a page takes, so that its fifty lines cost one wake-up and one write to a file.
constexpr std::chrono::milliseconds kGatherTime{5};

void writeLines(std::vector<LogAction>& actions) {
    std::map<File*, std::string> texts;
    for (LogAction& action : actions) {
        texts[action.handle].append(maskSecrets(std::move(action.line))) += '\n';
    }
    for (const auto& [handle, text] : texts) {
        try {
            handle->write(text);
        } catch (const std::exception& failure) {
            printLine("writelog error: {}", failure.what());
        }
    }
}

}  // namespace

LogQueue::LogQueue() : BatchQueue(writeLines, kGatherTime) {}

}  // namespace ostrel
