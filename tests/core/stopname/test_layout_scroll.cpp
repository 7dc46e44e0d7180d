// The layout of a name in the column and the scroll over time, as data.
#include "core/platform/ByteString.h"
#include "core/stopname/StopNameLayout.h"
#include "core/stopname/StopNameScroll.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace stopname;

namespace {
using testsupport::u;

std::vector<qint64> rows(const StopNameLayout &l)
{
    std::vector<qint64> out;
    for (const StopNameSlice &s : l.slices)
        out.push_back(s.y);
    return out;
}
} // namespace

TEST(StopNameLayout, RowsByNumberOfCells)
{
    struct Case
    {
        const char16_t *name;
        qint16 mode;
        int cells;
        std::vector<qint64> rows;
        qint64 height;
        bool scrolls;
    };
    const Case cases[] = {
        {u"A", 2, 0, {0}, 192, false}, // one byte: row 0, not centred
        {u"駅", 2, 1, {80}, 192, false},
        {u"AB", 2, 1, {80}, 192, false},        // two half-width characters: one cell
        {u"駅前", 2, 2, {48, 112}, 192, false}, // close pair
        {u"駅前", 0, 2, {32, 128}, 192, false}, // spread pair
        {u"駅前", 7, 2, {32, 128}, 192, false},
        {u"市役所", 2, 3, {16, 80, 144}, 192, false},
        {u"中央病院", 2, 4, {8, 56, 104, 152}, 192, false},
        {u"中央図書館", 2, 5, {4, 42, 80, 118, 156}, 192, false},
        {u"系統選別中前", 2, 6, {0, 32, 64, 96, 128, 160}, 192, false},
        {u"駅前（北口）", 0, 6, {0, 32, 64, 96, 128, 160}, 192, false},
        {u"市立中央病院前", 2, 7, {0, 32, 64, 96, 128, 160, 192}, 224, true},
        {u"市立中央病院前北", 2, 8, {0, 32, 64, 96, 128, 160, 192, 224}, 256, true},
        {u"市立中央病院A", 2, 6, {0, 32, 64, 96, 128, 160, 192}, 192, false}, // 13 bytes: slice 7 at row 192
        {u"駅A", 2, 1, {80, 80}, 192, false},                                 // 3 bytes: both slices at row 80
        {u"", 2, 0, {}, 192, false},
    };
    for (const Case &c : cases) {
        const StopNameLayout l = layoutStopName(u(c.name), c.mode);
        const std::string name = u(c.name).toStdString() + " mode " + std::to_string(c.mode);
        EXPECT_EQ(l.bytes, byteLength(u(c.name))) << name;
        EXPECT_EQ(l.cells, c.cells) << name;
        EXPECT_EQ(rows(l), c.rows) << name;
        EXPECT_EQ(l.stripHeight, c.height) << name;
        EXPECT_EQ(l.scrolls, c.scrolls) << name;
    }
}

TEST(StopNameLayout, SlicesAreTheTwoByteSlicesOfTheShiftJisForm)
{
    // Half-width characters out of step with the pairs give broken slices.
    for (const char16_t *name : {u"A駅前B", u"ｱ駅前", u"駅前A北口", u"市立中央病院前北口A", u"A"}) {
        const QString t = u(name);
        const StopNameLayout l = layoutStopName(t, 2);
        ASSERT_EQ(l.slices.size(), (byteLength(t) + 1) / 2) << t.toStdString();
        for (qsizetype i = 0; i < l.slices.size(); ++i)
            EXPECT_EQ(l.slices[i].text, byteMid(t, qint32(2 * i + 1), 2)) << t.toStdString() << " slice " << i;
    }
    const StopNameLayout broken = layoutStopName(u(u"A駅B"), 2); // 41 89 77 42
    ASSERT_EQ(broken.slices.size(), 2);
    EXPECT_TRUE(broken.slices[0].text.startsWith(QLatin1Char('A')));
    EXPECT_NE(broken.slices[0].text, u(u"A"));
    EXPECT_EQ(broken.cells, 2);
}

// The speed bar's positions as speeds: the slowest as Speed 1 (20 pixels a
// second), every step the same ratio faster, every position a speed of its
// own, and the fastest 8 pixels a frame at 60 Hz.
TEST(ScrollSpeed, EveryPositionOfTheBarIsASpeedOfItsOwnThatTheEyeCanFollow)
{
    const struct
    {
        qint32 bar;
        qint32 speed; // thousandths of Speed
    } table[] = {
        {1, 1000},   {2, 1002},    {3, 1003},     {10, 1014},      {11, 1016},    {101, 1172},
        {500, 2211}, {1000, 4895}, {1449, 9995},  {1500, 10839},   {1999, 23962}, {2000, 24000},
        {0, 1000},   {-7, 1000},   {2001, 24000}, {100000, 24000}, // beyond the bar: its ends
    };
    for (const auto &c : table)
        EXPECT_EQ(speedForBar(c.bar), c.speed) << c.bar;

    const auto pixelsPerSecond = [](qint32 speed) {
        return double(speed) * StopNameScroll::kPassesPerSecond / double(StopNameScroll::kUnitsPerPixel);
    };
    EXPECT_DOUBLE_EQ(pixelsPerSecond(speedForBar(kSlowestSpeedBar)), 20.0);
    EXPECT_LE(pixelsPerSecond(speedForBar(kFastestSpeedBar)) / 60.0, 8.0) << "pixels a 60 Hz frame";
    double widestStep = 0;
    for (qint32 bar = kSlowestSpeedBar + 1; bar <= kFastestSpeedBar; ++bar) {
        const qint32 before = speedForBar(bar - 1), speed = speedForBar(bar);
        ASSERT_GT(speed, before) << bar;
        widestStep = qMax(widestStep, double(speed) / double(before));
    }
    EXPECT_LT(widestStep, 1.005) << "no step of the bar jumps";
}

// The scroll with a viewport of 192 and a strip of seven cells (224 rows): a
// cycle moves 224 + 2 × 192 = 608 pixels. Speeds are in thousandths of Speed.
class ScrollTest : public ::testing::Test
{
protected:
    static constexpr int kView = 192;
    static constexpr qint64 kStrip = 224;

    void run(qint64 ms) { scroll.advance(ms, speed, wait, kView, kStrip); }
    // Frames every frameMs from the last time run up to untilMs, and one at untilMs.
    void runFrames(qint64 untilMs, qint64 frameMs = 16)
    {
        for (; at + frameMs < untilMs; at += frameMs)
            run(at + frameMs);
        at = untilMs;
        run(untilMs);
    }

    StopNameScroll scroll;
    qint32 speed = 5 * kSpeedFraction;
    qint32 wait = 1500;
    qint64 at = 0; // the last frame of runFrames
};

TEST_F(ScrollTest, RestsThenMovesFourThousandPassesASecond)
{
    scroll.start(1000, wait, kView);
    EXPECT_EQ(scroll.phase(), StopNameScroll::Phase::Resting);
    EXPECT_EQ(scroll.top(), 192.0);
    EXPECT_EQ(scroll.restEndMs(), 2500);
    run(2499);
    EXPECT_EQ(scroll.top(), 192.0);
    EXPECT_EQ(scroll.passes(), 0);
    run(2500);
    EXPECT_EQ(scroll.phase(), StopNameScroll::Phase::Moving);
    EXPECT_EQ(scroll.passes(), 0);
    run(2501);
    EXPECT_EQ(scroll.passes(), 4);
    EXPECT_DOUBLE_EQ(scroll.top(), 192.0 - 4 * 5 / 200.0);
    at = 2501;
    runFrames(3500); // one second: 4000 passes of 0.025 px = 100 px
    EXPECT_EQ(scroll.passes(), 4000);
    EXPECT_DOUBLE_EQ(scroll.top(), 92.0);
}

TEST_F(ScrollTest, ASpeedInThousandthsMovesByItsFraction)
{
    speed = 1002; // the speed bar's second position: 20.04 px a second
    scroll.start(0, 0, kView);
    run(0);
    runFrames(1000);
    EXPECT_EQ(scroll.passes(), 4000);
    EXPECT_EQ(scroll.position(), 192 * StopNameScroll::kUnitsPerPixel - 4000 * 1002);
    EXPECT_DOUBLE_EQ(scroll.top(), 192.0 - 20.04);
}

TEST_F(ScrollTest, WrapsWhenTheBottomEdgeIsAViewportHeightAboveAndRestsAgain)
{
    speed = 200 * kSpeedFraction; // one pixel a pass: 608 passes a cycle
    scroll.start(0, wait, kView);
    run(1500);
    run(1500 + 76);
    run(1500 + 151); // 604 passes
    EXPECT_DOUBLE_EQ(scroll.top(), 192.0 - 604);
    EXPECT_EQ(scroll.wraps(), 0);
    run(1500 + 152); // pass 608 reaches -416: the bottom edge at -192
    EXPECT_EQ(scroll.wraps(), 1);
    EXPECT_EQ(scroll.passes(), 608);
    EXPECT_EQ(scroll.top(), 192.0);
    EXPECT_EQ(scroll.phase(), StopNameScroll::Phase::Resting);
    EXPECT_EQ(scroll.restEndMs(), 1652 + 1500);
    run(3152);
    EXPECT_EQ(scroll.top(), 192.0);
    run(3154);
    EXPECT_DOUBLE_EQ(scroll.top(), 184.0);
}

TEST_F(ScrollTest, WrapPassFallsBetweenFrames)
{
    speed = 600 * kSpeedFraction; // 3 px a pass: 608 / 3 → the wrap at pass 203, between two whole milliseconds
    wait = 10;
    scroll.start(0, wait, kView);
    run(10);
    run(10 + 51); // 204 passes due: the wrap at 203, then the rest begins at tick 40 + 203
    EXPECT_EQ(scroll.wraps(), 1);
    EXPECT_EQ(scroll.passes(), 203);
    EXPECT_EQ(scroll.restEndMs(), (40 + 203 + 40 + 3) / 4);
}

TEST_F(ScrollTest, FramesOfAnyLengthUpToAHoldUpTakeTheSamePath)
{
    for (qint32 w : {0, 7, 1500})
        for (qint32 s : {1000, 1002, 5000, 37000, 24000, 2000000}) {
            StopNameScroll a, b;
            qint32 sa = s, sb = s;
            a.start(0, w, kView);
            b.start(0, w, kView);
            for (qint64 t = 1; t <= 34000; ++t) {
                if (t % 17 == 0)
                    a.advance(t, sa, w, kView, kStrip);
                if (t % 100 == 0) // frames of 100 ms, the longest that is no hold-up
                    b.advance(t, sb, w, kView, kStrip);
                if (t % 1700 == 0) {
                    ASSERT_EQ(a.position(), b.position()) << w << ' ' << s << ' ' << t;
                    ASSERT_EQ(a.passes(), b.passes()) << w << ' ' << s << ' ' << t;
                    ASSERT_EQ(a.wraps(), b.wraps()) << w << ' ' << s << ' ' << t;
                    ASSERT_EQ(a.phase(), b.phase()) << w << ' ' << s << ' ' << t;
                }
            }
        }
}

TEST_F(ScrollTest, CycleCountMatchesTheDistance)
{
    speed = 5 * kSpeedFraction;
    wait = 1500;
    scroll.start(0, wait, kView);
    // A cycle: 608 px at 0.025 px a pass = 24320 passes (6080 ms), then a rest of 1500 ms.
    const qint64 cycleMs = 6080 + 1500;
    // The first rest and the cycle's own rest add up to one cycle: wrap n comes at n cycles.
    runFrames(10 * cycleMs - 1);
    EXPECT_EQ(scroll.wraps(), 9);
    runFrames(10 * cycleMs);
    EXPECT_EQ(scroll.wraps(), 10);
    EXPECT_EQ(scroll.passes(), 10 * 24320);
    runFrames(101 * cycleMs - 1);
    EXPECT_EQ(scroll.wraps(), 100);
    EXPECT_DOUBLE_EQ(scroll.top(), -416.0 + 4 * 5 / 200.0);
    runFrames(101 * cycleMs);
    EXPECT_EQ(scroll.wraps(), 101);
    EXPECT_EQ(scroll.passes(), 101 * 24320);
}

// The thread held up (a blocking call, a debugger, a machine that sleeps):
// the strip goes on from where it stood and does not jump to where the
// clock would have it; a frame merely late catches up.
TEST_F(ScrollTest, AHoldUpResumesWhereTheStripStood)
{
    speed = 10 * kSpeedFraction; // 200 px a second: 3.2 px a 16 ms frame
    wait = 500;
    scroll.start(0, wait, kView);
    runFrames(1000); // 500 ms of passes: 100 px
    EXPECT_DOUBLE_EQ(scroll.top(), 92.0);

    // Late by 90 ms: no hold-up, the passes due run.
    at = 1090;
    run(at);
    EXPECT_DOUBLE_EQ(scroll.top(), 92.0 - 18.0);
    // Held up for 5 s while moving: the frame after shows the strip where it stood.
    at = 6090;
    run(at);
    EXPECT_DOUBLE_EQ(scroll.top(), 74.0);
    EXPECT_EQ(scroll.phase(), StopNameScroll::Phase::Moving);
    runFrames(6090 + 16);
    EXPECT_DOUBLE_EQ(scroll.top(), 74.0 - 3.2);
    const qint64 passes = scroll.passes();
    EXPECT_EQ(passes, 4 * (500 + 90 + 16));

    // Held up through a rest's end: the rest ends at the frame that comes, and
    // the passes start from there.
    scroll.start(at, wait, kView);
    at += 3000;
    run(at);
    EXPECT_EQ(scroll.phase(), StopNameScroll::Phase::Moving);
    EXPECT_EQ(scroll.top(), 192.0);
    runFrames(at + 16);
    EXPECT_DOUBLE_EQ(scroll.top(), 192.0 - 3.2);
    // Held up across where the wrap would have been: no wrap, the strip goes on.
    at += 10000;
    run(at);
    EXPECT_EQ(scroll.wraps(), 0);
    EXPECT_DOUBLE_EQ(scroll.top(), 192.0 - 3.2);
}

// The display wakes only when there is something new to show: the first
// millisecond at which the shown pixel changes or the strip wraps, found here
// by stepping a copy of the scroll a millisecond at a time.
TEST_F(ScrollTest, TheNextChangeIsTheFirstMillisecondThatShowsSomethingNew)
{
    for (qint32 s : {1000, 1002, 4895, 10000, 24000, 200000, 600000}) {
        speed = s;
        wait = 30;
        scroll.start(0, wait, kView);
        EXPECT_EQ(scroll.nextChangeMs(speed, kView, kStrip), 30) << "the rest's end";
        at = 0;
        int checked = 0;
        for (qint64 t = 30; t < 20000 && checked < 400; t += 7, ++checked) {
            runFrames(t, 7);
            if (scroll.phase() != StopNameScroll::Phase::Moving)
                continue;
            const qint64 next = scroll.nextChangeMs(speed, kView, kStrip);
            StopNameScroll ahead = scroll;
            qint32 aheadSpeed = speed;
            qint64 ms = t;
            while (ahead.shownTop() == scroll.shownTop() && ahead.wraps() == scroll.wraps())
                ahead.advance(++ms, aheadSpeed, wait, kView, kStrip);
            ASSERT_EQ(next, ms) << "speed " << s << " at " << t << " top " << scroll.top();
        }
        EXPECT_EQ(checked, 400) << s;
    }
    // At 20 px a second a pixel every 50 ms; at 480, two a millisecond or so.
    speed = 1000;
    scroll.start(0, 0, kView);
    run(0);
    run(26);
    EXPECT_EQ(scroll.shownTop(), 191);
    EXPECT_EQ(scroll.nextChangeMs(speed, kView, kStrip), 76);
    // Standing or sinking, there is no next change to wait for.
    EXPECT_EQ(scroll.nextChangeMs(0, kView, kStrip), -1);
    EXPECT_EQ(scroll.nextChangeMs(-1000, kView, kStrip), -1);
    scroll.setScrollStop(true);
    EXPECT_EQ(scroll.nextChangeMs(1000, kView, kStrip), -1);
}

TEST_F(ScrollTest, TheShownTopIsTheNearestWholePixelHalvesAwayFromZero)
{
    speed = 25 * kSpeedFraction; // half a pixel a millisecond
    const struct
    {
        qint64 ms;
        double top;
        qint64 shown;
    } cases[] = {{1, 191.5, 192}, {2, 191.0, 191}, {383, 0.5, 1},  {384, 0.0, 0},
                 {385, -0.5, -1}, {386, -1.0, -1}, {387, -1.5, -2}};
    for (const auto &c : cases) {
        StopNameScroll s;
        qint32 sp = speed;
        s.start(0, 0, kView);
        for (qint64 t = 0; t <= c.ms; ++t)
            s.advance(t, sp, 0, kView, 10000);
        EXPECT_DOUBLE_EQ(s.top(), c.top) << c.ms;
        EXPECT_EQ(s.shownTop(), c.shown) << c.ms;
        EXPECT_EQ(s.shownTop(), std::lround(s.top())) << c.ms;
    }
}

TEST_F(ScrollTest, SpeedZeroBecomesOneWhenTheFirstRestEnds)
{
    speed = 0;
    scroll.start(0, wait, kView);
    run(1000);
    EXPECT_EQ(speed, 0);
    run(1500);
    EXPECT_EQ(speed, kSpeedFraction);
    run(1510);
    EXPECT_DOUBLE_EQ(scroll.top(), 192.0 - 40 / 200.0);
    // Set to 0 later, the strip stands.
    speed = 0;
    at = 1510;
    runFrames(5000);
    EXPECT_DOUBLE_EQ(scroll.top(), 192.0 - 40 / 200.0);
    EXPECT_EQ(speed, 0);
}

TEST_F(ScrollTest, SpeedAndWaitAreReadWhenUsed)
{
    speed = 200 * kSpeedFraction;
    wait = 100;
    scroll.start(0, wait, kView);
    wait = 50; // the running rest keeps its length
    run(99);
    EXPECT_EQ(scroll.phase(), StopNameScroll::Phase::Resting);
    run(100);
    run(101);
    EXPECT_DOUBLE_EQ(scroll.top(), 188.0);
    speed = 400 * kSpeedFraction; // the next pass moves 2 px
    run(102);
    EXPECT_DOUBLE_EQ(scroll.top(), 180.0);
    // 180 + 416 = 596 px left: 298 passes, the wrap 74.5 ms on; then the new 50 ms rest.
    run(102 + 75);
    EXPECT_EQ(scroll.wraps(), 1);
    EXPECT_EQ(scroll.restEndMs(), (102 * 4 + 298 + 50 * 4 + 3) / 4);
}

TEST_F(ScrollTest, ScrollStopEndsTheScroll)
{
    EXPECT_FALSE(scroll.scrollStop());
    scroll.start(0, wait, kView);
    scroll.setScrollStop(true);
    EXPECT_FALSE(scroll.running());
    run(100000);
    EXPECT_EQ(scroll.passes(), 0);
    scroll.start(0, wait, kView);
    EXPECT_FALSE(scroll.scrollStop());
    EXPECT_TRUE(scroll.running());
}

TEST_F(ScrollTest, ClockGoingBackMovesNothing)
{
    scroll.start(1000, 0, kView);
    run(1000);
    run(1050);
    const qint64 stood = scroll.position();
    ASSERT_LT(stood, 192 * StopNameScroll::kUnitsPerPixel);
    run(1020);
    run(0);
    EXPECT_EQ(scroll.position(), stood);
    run(1051); // on from the latest time seen
    EXPECT_EQ(scroll.position(), stood - 4 * 5 * kSpeedFraction);
}
