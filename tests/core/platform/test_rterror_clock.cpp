/*
 * Checks that a runtime error carries its number and a description, and that the shared clock can
 * be swapped for a manual one or, as the real one, cuts a wait short when the application ends.
 */
#include "core/platform/Clock.h"
#include "core/platform/RtError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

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
    // The instance is set by address, so the default goes back before the local clock is
    // destroyed; the next test needs the real one.
    Clock::setInstance(nullptr);
    EXPECT_NE(&Clock::instance(), &clock);
}

TEST(Clock, AWaitEndsWhenTheApplicationIsEnding)
{
    int argc = 1;
    char name[] = "clock_test";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // The application is told to end while a wait runs: the wait returns
    // soon instead of spinning through the rest of its time.
    QTimer::singleShot(20, &app, [] { QCoreApplication::exit(0); });
    // The bound of 2000 ms sits well above the 20 ms timer and below the full 3000.
    QElapsedTimer t;
    t.start();
    Clock::instance().waitExcludingInput(3000);
    EXPECT_LT(t.elapsed(), 2000);
}
