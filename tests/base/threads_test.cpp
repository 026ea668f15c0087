#include <latch>
#include <numeric>
#include <thread>

#include "base/batch_queue.h"
#include "base/serial_queue.h"
#include "base/thread_pool.h"
#include "base/waiter.h"
#include "support/helpers.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;

TEST(ThreadPool, GrowsRatherThanMakeATaskWait) {
    constexpr int kTasks = 50;
    for (int round = 0; round < 3; ++round) {
        std::latch allRunning(kTasks);
        for (int i = 0; i < kTasks; ++i) runInBackground([&] { allRunning.arrive_and_wait(); });
        waitForBackgroundTasks();
        EXPECT_TRUE(allRunning.try_wait());
    }
}

TEST(SerialQueue, KeepsEachThreadsOrderAndNeverOverlaps) {
    constexpr int kActions = 500;
    SerialQueue queue;
    std::vector<std::vector<int>> seen(4);
    int total = 0;  // unguarded: the queue alone protects it
    for (auto& mine : seen) {
        runInBackground([&] {
            for (int i = 0; i < kActions; ++i) {
                const auto action = [&, i] {
                    mine.push_back(i);
                    ++total;
                };
                i % 3 == 0 ? queue.call(action) : queue.post(action);
            }
        });
    }
    waitForBackgroundTasks();
    std::vector<int> inOrder(kActions);
    std::iota(inOrder.begin(), inOrder.end(), 0);
    EXPECT_THAT(seen, Each(inOrder));
    EXPECT_EQ(total, 4 * kActions);
}

TEST(SerialQueue, OutlivesFailuresAndHonoursADeadline) {
    SerialQueue queue;
    std::latch release(1);
    queue.post([] { throw std::runtime_error("an expected failure"); });
    EXPECT_EQ(failureOf([&] { queue.call([] { throw std::runtime_error("mine"); }); }), "mine");
    queue.post([&] { release.wait(); });
    EXPECT_FALSE(queue.flushUntil(std::chrono::steady_clock::now()));
    release.count_down();
    EXPECT_TRUE(queue.flushUntil(std::chrono::steady_clock::now() + 1h));
}

TEST(BatchQueue, HandsOverAllThatGathered) {
    std::vector<std::vector<int>> batches;
    BatchQueue<int> queue([&](std::vector<int>& batch) { batches.push_back(batch); });
    queue.call([&] {
        for (const int item : {1, 2, 3}) queue.push(item);
    });
    queue.flush();
    EXPECT_THAT(batches, ElementsAre(ElementsAre(1, 2, 3)));
}

TEST(Waiter, StepsRunOnceWhetherOrNotAnyoneWaits) {
    for (int waiting = 0; waiting < 200; ++waiting) {
        std::atomic<int> runs = 0;
        Promise<int> promise;
        const auto step = [&](const Waiter<int>& before) { return ++runs, before.wait() + 1; };
        const Waiter<int> result = promise.waiter().then(step).then(step);
        for (int i = 0; i < waiting % 3; ++i) runInBackground([&] { EXPECT_EQ(result.wait(), 3); });
        promise.set(1);
        waitForBackgroundTasks();
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(result.wait(), 3);
    }
}

TEST(Waiter, FailsWhenItsProducerGoesAway) {
    const Waiter<int> orphan =
        Promise<int>().waiter().then([](const Waiter<int>& before) { return before.wait(); });
    for (int i = 0; i < 2; ++i) {
        EXPECT_THAT(failureOf([&] { return orphan.wait(); }), HasSubstr("abandoned"));
    }
    waitForBackgroundTasks();
}

}  // namespace
}  // namespace ostrel
