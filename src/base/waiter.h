// One outcome, a value or a failure, that is produced once and read any number of times.
#pragma once

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

#include "base/thread_pool.h"

namespace ostrel {
namespace detail {

// What a Waiter shares with its producer, apart from the value.
class Outcome {
public:
    void wait();
    void settle(std::exception_ptr failure);
    bool isSettled();

    // Makes `work`, which settles `next`, due once this outcome is settled.
    void precede(const std::shared_ptr<Outcome>& next, Task work);

private:
    static void startUnlessClaimed(const std::shared_ptr<Outcome>& outcome);
    void runUnlessClaimed();

    std::mutex mutex_;
    std::condition_variable changed_;
    bool settled_ = false;
    std::exception_ptr failure_;
    Task unclaimedWork_;
    std::vector<std::shared_ptr<Outcome>> successors_;
};

template <class T>
struct OutcomeOf : Outcome {
    template <class Produce>
    void settleWith(Produce&& produce) {
        std::exception_ptr failure;
        try {
            value.emplace(produce());
        } catch (...) {
            failure = std::current_exception();
        }
        settle(std::move(failure));
    }

    std::optional<T> value;
};

std::exception_ptr brokenPromise();

}  // namespace detail

/// The reading side. Copies share the outcome, and any thread may use them.
template <class T>
class Waiter {
public:
    explicit Waiter(std::shared_ptr<detail::OutcomeOf<T>> outcome) : outcome_(std::move(outcome)) {}

    /// Blocks until there is an outcome; then gives the value or throws the failure.
    const T& wait() const& {
        outcome_->wait();
        return *outcome_->value;
    }
    T wait() && { return wait(); }

    /// A waiter for the outcome of `step(*this)`. The step runs exactly once, whether or not
    /// anyone waits for it: on the first thread that does, which saves a hand-over, or else in the
    /// background as soon as this waiter has its outcome. It may block.
    template <class Step, class Result = std::invoke_result_t<Step, const Waiter&>>
    Waiter<Result> then(Step step) const {
        auto next = std::make_shared<detail::OutcomeOf<Result>>();
        outcome_->precede(next, [result = next.get(), self = *this, step = std::move(step)] {
            result->settleWith([&] { return step(self); });
        });
        return Waiter<Result>(std::move(next));
    }

private:
    std::shared_ptr<detail::OutcomeOf<T>> outcome_;
};

/// The producing side; settle it once. If it goes away unsettled, the waiter fails and never hangs.
template <class T>
class Promise {
public:
    Promise() = default;
    Promise(Promise&&) noexcept = default;

    ~Promise() {
        if (outcome_ && !outcome_->isSettled()) fail(detail::brokenPromise());
    }

    Waiter<T> waiter() const { return Waiter<T>(outcome_); }

    /// Settles with what `produce` returns or throws.
    template <class Produce>
    void settleWith(Produce&& produce) {
        outcome_->settleWith(produce);
    }

    void set(T value) {
        settleWith([&] { return std::move(value); });
    }

    void fail(std::exception_ptr failure) { outcome_->settle(std::move(failure)); }

private:
    std::shared_ptr<detail::OutcomeOf<T>> outcome_ = std::make_shared<detail::OutcomeOf<T>>();
};

}  // namespace ostrel
