#pragma once

#include <chrono>
#include <memory>

#include "base/thread_pool.h"

namespace ostrel {

/// Runs actions one at a time, in the order they came, on borrowed threads: an idle queue holds
/// none. Any thread may use it. Actions that are still queued when it is destroyed run all the
/// same.
class SerialQueue {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    SerialQueue();

    /// Returns at once. A failure that escapes the action is reported on standard error.
    void post(Task action);

    /// Waits for the action's turn and runs it on this thread, passing on its result or failure.
    /// An action must not call this on its own queue.
    template <class Action>
    auto call(Action&& action) {
        const Turn turn(state_);
        return action();
    }

    /// Waits until the actions queued so far have run. False if the deadline came first.
    bool flushUntil(Deadline deadline);

private:
    struct State;

    // The right to run, held by a caller of call().
    class Turn {
    public:
        explicit Turn(std::shared_ptr<State> state);
        Turn(const Turn&) = delete;
        ~Turn();

    private:
        std::shared_ptr<State> state_;
    };

    std::shared_ptr<State> state_;
};

}  // namespace ostrel
