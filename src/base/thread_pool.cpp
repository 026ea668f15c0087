#include "base/thread_pool.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "base/console.h"
#include "base/errors.h"

namespace ostrel {
namespace {

constexpr std::chrono::seconds kIdleLimit{2};

// Scripts recurse on these stacks, and the default is only 512 KB on macOS.
constexpr size_t kStackSize = 8 * 1024 * 1024;

class ThreadPool {
public:
    void run(Task task) {
        std::unique_lock lock(mutex_);
        tasks_.push_back(std::move(task));
        ++unfinished_;
        if (sleepers_.empty()) {
            lock.unlock();
            startThread();
            return;
        }
        // The thread that slept last has the warmest cache, and the others get to time out.
        const std::shared_ptr<Sleeper> sleeper = std::move(sleepers_.back());
        sleepers_.pop_back();
        sleeper->woken = true;
        lock.unlock();
        sleeper->bell.notify_one();
    }

    void waitUntilIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return unfinished_ == 0; });
    }

private:
    struct Sleeper {
        std::condition_variable bell;
        bool woken = false;
    };

    void startThread() {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, kStackSize);
        pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
        const auto entry = [](void* pool) -> void* {
            static_cast<ThreadPool*>(pool)->work();
            return nullptr;
        };
        pthread_t thread;
        const int status = pthread_create(&thread, &attributes, entry, this);
        pthread_attr_destroy(&attributes);
        if (status != 0) printError("{}", SystemError("start a thread", status).what());
    }

    void work() {
        const auto self = std::make_shared<Sleeper>();
        std::unique_lock lock(mutex_);
        do {
            while (!tasks_.empty()) runNext(lock);
            self->woken = false;
            sleepers_.push_back(self);
        } while (self->bell.wait_for(lock, kIdleLimit, [&] { return self->woken; }));
        std::erase(sleepers_, self);
    }

    void runNext(std::unique_lock<std::mutex>& lock) {
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        runReportingFailure(task);
        task = nullptr;
        lock.lock();
        if (--unfinished_ == 0) idle_.notify_all();
    }

    std::mutex mutex_;
    std::deque<Task> tasks_;
    std::vector<std::shared_ptr<Sleeper>> sleepers_;
    size_t unfinished_ = 0;
    std::condition_variable idle_;
};

// Never destroyed: its threads may still be asleep when the process ends.
ThreadPool& pool() {
    static auto* const instance = new ThreadPool;
    return *instance;
}

}  // namespace

void runInBackground(Task task) {
    pool().run(std::move(task));
}

void waitForBackgroundTasks() {
    pool().waitUntilIdle();
}

void runReportingFailure(const Task& task) noexcept {
    try {
        task();
    } catch (...) {
        printError("{}", describe(std::current_exception()));
    }
}

}  // namespace ostrel
