// Work at the lowest priority: it runs there and is waited for, and hurried it
// is done by a second copy at the normal priority however long the first is
// held up.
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
    work.wait();
    EXPECT_EQ(policy, SCHED_IDLE);
    EXPECT_EQ(sched_getscheduler(0), waitersPolicy); // the thread that made it keeps its own
    work.hurry();                                    // done already: no second copy
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(policy, SCHED_IDLE);

    const IdleWork normal([&] { policy = sched_getscheduler(0); }, false);
    normal.wait();
    EXPECT_EQ(policy, waitersPolicy);

    IdleWork().wait(); // no work: nothing to wait for
}

// The runnable count is the fourth field's first number; the caller is among
// the running, so a processor is left while they are fewer than there are.
TEST(IdleWork, AProcessorIsLeftWhileFewerRunThanThereAre)
{
    const struct
    {
        const char *loadAverage;
        int processors;
        bool left;
    } cases[] = {
        {"0.31 0.50 1.60 2/345 31493\n", 14, true},
        {"0.31 0.50 1.60 13/345 31493\n", 14, true},
        {"15.02 14.90 9.12 14/401 31493\n", 14, false},
        {"15.02 14.90 9.12 17/401 31493\n", 14, false},
        {"0.00 0.00 0.00 1/80 7\n", 1, false}, // one processor, the caller on it
        {"", 14, true},                        // unreadable: left
        {"0.31 0.50 1.60 x/345 1\n", 14, true},
        {"0.31 0.50 1.60 99999999999999999999/345 1\n", 14, true},
        {"0.31 0.50", 14, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IdleWork::processorLeft(c.loadAverage, c.processors), c.left) << c.loadAverage;
}

// A starved copy must never hold its waiter: hurried, the work is done by a
// copy at the normal priority, and the first copy, left to run on, finishes
// after its owner has gone.
TEST(IdleWork, HurriedItIsDoneByASecondCopyWhileTheFirstIsHeldUp)
{
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    // Shared with the first copy, which may still be inside it when the test ends.
    const auto firstFinished = std::make_shared<std::promise<void>>();
    std::future<void> firstFinishedLater = firstFinished->get_future();
    std::atomic<int> copies{0};
    std::atomic<int> secondPolicy{-1};
    {
        const IdleWork work([&, released, firstFinished] {
            if (copies++ == 0) {
                released.wait();
                firstFinished->set_value();
            } else {
                secondPolicy = sched_getscheduler(0);
            }
        });
        std::future<void> waited = std::async(std::launch::async, [&] { work.wait(); });
        EXPECT_EQ(waited.wait_for(50ms), std::future_status::timeout); // the first copy is held up
        work.hurry();
        work.hurry(); // once is enough
        ASSERT_EQ(waited.wait_for(5s), std::future_status::ready);
        EXPECT_NE(secondPolicy, SCHED_IDLE);
        EXPECT_EQ(copies, 2);
    }
    release.set_value();
    EXPECT_EQ(firstFinishedLater.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(copies, 2);
}

} // namespace
