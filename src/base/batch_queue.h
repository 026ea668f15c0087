#pragma once

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "base/cell.h"
#include "base/serial_queue.h"

namespace ostrel {

/// A serial queue for writers: the consumer gets all the items that have gathered, in order, so
/// the busier it is the less each item costs. Any thread may use it, and pushing never waits. The
/// consumer runs on a borrowed thread, one batch at a time; a failure that escapes it costs that
/// batch and is reported on standard error. Destruction waits for what was pushed.
template <class Item>
class BatchQueue {
public:
    using Consumer = std::function<void(std::vector<Item>&)>;

    /// Each batch gets `gatherTime` to fill, which spares the pushers a wake-up for every item.
    explicit BatchQueue(Consumer consume, std::chrono::milliseconds gatherTime = {})
        : consume_(std::move(consume)), gatherTime_(gatherTime) {}

    ~BatchQueue() { flush(); }

    void push(Item item) {
        const auto pending = pending_.lock();
        pending->push_back(std::move(item));
        if (pending->size() == 1) queue_.post([this] { consumePending(); });
    }

    /// Runs the action on this thread, after the items pushed so far and while none is consumed.
    template <class Action>
    auto call(Action&& action) {
        return queue_.call(action);
    }

    /// Waits until the items pushed so far are consumed.
    void flush() {
        call([] {});
    }

private:
    void consumePending() {
        std::this_thread::sleep_for(gatherTime_);
        std::vector<Item> batch = pending_.exchange({});
        consume_(batch);
    }

    Consumer consume_;
    std::chrono::milliseconds gatherTime_;
    Cell<std::vector<Item>> pending_;
    SerialQueue queue_;
};

}  // namespace ostrel
