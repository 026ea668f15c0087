#include "base/waiter.h"

#include <utility>

#include "base/errors.h"

namespace ostrel::detail {

void Outcome::wait() {
    runUnlessClaimed();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return settled_; });
    if (failure_) std::rethrow_exception(failure_);
}

void Outcome::settle(std::exception_ptr failure) {
    std::unique_lock lock(mutex_);
    settled_ = true;
    failure_ = std::move(failure);
    const auto successors = std::exchange(successors_, {});
    lock.unlock();
    changed_.notify_all();
    for (const auto& next : successors) startUnlessClaimed(next);
}

bool Outcome::isSettled() {
    const std::lock_guard lock(mutex_);
    return settled_;
}

void Outcome::precede(const std::shared_ptr<Outcome>& next, Task work) {
    next->unclaimedWork_ = std::move(work);
    std::unique_lock lock(mutex_);
    if (!settled_) {
        successors_.push_back(next);
        return;
    }
    lock.unlock();
    startUnlessClaimed(next);
}

void Outcome::startUnlessClaimed(const std::shared_ptr<Outcome>& outcome) {
    std::unique_lock lock(outcome->mutex_);
    if (!outcome->unclaimedWork_) return;
    lock.unlock();
    runInBackground([outcome] { outcome->runUnlessClaimed(); });
}

void Outcome::runUnlessClaimed() {
    std::unique_lock lock(mutex_);
    const Task work = std::exchange(unclaimedWork_, nullptr);
    lock.unlock();
    if (work) work();
}

std::exception_ptr brokenPromise() {
    return std::make_exception_ptr(InternalError("The work was abandoned before it had a result"));
}

}  // namespace ostrel::detail
