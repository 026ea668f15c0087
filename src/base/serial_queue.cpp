#include "base/serial_queue.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <utility>

namespace ostrel {

struct SerialQueue::State : std::enable_shared_from_this<State> {
    // A thread that is waiting in call().
    struct Caller {
        std::condition_variable bell;
        bool mayRun = false;
    };

    // A posted action or a caller.
    struct Entry {
        Task action;
        Caller* caller = nullptr;
    };

    // Gives the turn to the next caller, or up. False if a posted action is next instead.
    bool releaseTurn() {
        if (entries.empty()) {
            busy = false;
            return true;
        }
        Caller* caller = entries.front().caller;
        if (!caller) return false;
        entries.pop_front();
        caller->mayRun = true;
        caller->bell.notify_one();
        return true;
    }

    void runPostedInBackground() {
        runInBackground([self = shared_from_this()] { self->runPosted(); });
    }

    void runPosted() {
        std::unique_lock lock(mutex);
        while (!releaseTurn()) {
            Task action = std::move(entries.front().action);
            entries.pop_front();
            lock.unlock();
            runReportingFailure(action);
            action = nullptr;
            lock.lock();
        }
    }

    std::mutex mutex;
    std::deque<Entry> entries;
    bool busy = false;
};

SerialQueue::SerialQueue() : state_(std::make_shared<State>()) {}

void SerialQueue::post(Task action) {
    std::unique_lock lock(state_->mutex);
    state_->entries.push_back({std::move(action)});
    if (std::exchange(state_->busy, true)) return;
    lock.unlock();
    state_->runPostedInBackground();
}

bool SerialQueue::flushUntil(Deadline deadline) {
    if (const std::lock_guard lock(state_->mutex); !state_->busy) return true;
    const auto reached = std::make_shared<std::promise<void>>();
    const std::future<void> flushed = reached->get_future();
    post([reached] { reached->set_value(); });
    return flushed.wait_until(deadline) == std::future_status::ready;
}

SerialQueue::Turn::Turn(std::shared_ptr<State> state) : state_(std::move(state)) {
    std::unique_lock lock(state_->mutex);
    if (!std::exchange(state_->busy, true)) return;
    State::Caller self;
    state_->entries.push_back({nullptr, &self});
    self.bell.wait(lock, [&] { return self.mayRun; });
}

SerialQueue::Turn::~Turn() {
    std::unique_lock lock(state_->mutex);
    if (state_->releaseTurn()) return;
    lock.unlock();
    state_->runPostedInBackground();
}

}  // namespace ostrel
