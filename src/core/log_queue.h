#pragma once

#include <string>

#include "base/batch_queue.h"
#include "base/files.h"

namespace ostrel {

/// One line to be written to a text log.
struct LogAction {
    File* handle;
    std::string line;
};

/// The one way into the text logs: lines are masked and written in the background, in the order
/// they were queued, within a few milliseconds. A failing write is reported on the console and
/// costs no later line. The files must outlive the queue.
class LogQueue : public BatchQueue<LogAction> {
public:
    LogQueue();
};

}  // namespace ostrel
