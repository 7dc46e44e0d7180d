/*
 * Checks that runtime errors keep their number and have a text, and that waiting on an installed
 * manual clock moves its time forward.
 */
#include "platform/Clock.h"
#include "platform/RtError.h"

#include <gtest/gtest.h>

TEST(RtError, CarriesNumberAndJapaneseDescription)
{
    for (int n : {9, 52, 53, 55, 57, 62, 68, 70, 75, 76, 380, 481}) {
        RtError e(n);
        EXPECT_EQ(e.number(), n);
        EXPECT_FALSE(e.description().isEmpty()) << n;
    }
    EXPECT_EQ(RtError(53).description(), QStringLiteral("ファイルが見つかりません。"));
}

TEST(Clock, ManualClockAdvancesInsteadOfSleeping)
{
    ManualClock clock;
    Clock::setInstance(&clock);
    const qint64 before = Clock::instance().monotonicMs();
    Clock::instance().waitExcludingInput(3000);
    EXPECT_EQ(Clock::instance().monotonicMs() - before, 3000);
    EXPECT_EQ(clock.waitedMs(), 3000);
    // The clock is local to this test, so it is uninstalled before it goes out of scope.
    Clock::setInstance(nullptr);
    EXPECT_NE(&Clock::instance(), &clock);
}
