// Work at the lowest priority: it runs there, its waiter waits for it, and an
// overtaken wait ends at once however long the work is held up.
#include "core/platform/IdleWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <sched.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(IdleWork, RunsAtTheLowestPriorityAndIsWaitedFor)
{
    const int waitersPolicy = sched_getscheduler(0);
    std::atomic<int> policy{-1};
    const IdleWork work([&] {
        std::this_thread::sleep_for(20ms); // still running when waited for
        policy = sched_getscheduler(0);
    });
    EXPECT_TRUE(work.waitUntilDoneOrOvertaken());
    EXPECT_EQ(policy, SCHED_IDLE);
    EXPECT_EQ(sched_getscheduler(0), waitersPolicy); // the thread that made it keeps its own

    EXPECT_TRUE(IdleWork().waitUntilDoneOrOvertaken()); // no work: nothing to wait for
}

// A starved reading must never hold its waiter: overtaken, the wait ends at
// once, and the work, left to run on, finishes after its owner has gone.
TEST(IdleWork, AnOvertakenWaitEndsAtOnceAndTheWorkRunsOn)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> finished;
    std::future<void> finishedLater = finished.get_future();
    {
        const IdleWork work([released, &finished] {
            released.wait();
            finished.set_value();
        });
        std::future<bool> waited = std::async(std::launch::async, [&] { return work.waitUntilDoneOrOvertaken(); });
        EXPECT_EQ(waited.wait_for(50ms), std::future_status::timeout); // still waiting for the work
        work.overtake();
        ASSERT_EQ(waited.wait_for(5s), std::future_status::ready);
        EXPECT_FALSE(waited.get());
        EXPECT_FALSE(work.waitUntilDoneOrOvertaken()); // and stays overtaken
    }
    release.set_value();
    EXPECT_EQ(finishedLater.wait_for(5s), std::future_status::ready);
}

} // namespace
