// The layout of a name in the column and the scroll over time, as data.
#include "core/platform/ByteString.h"
#include "core/stopname/StopNameLayout.h"
#include "core/stopname/StopNameScroll.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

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

// The scroll with a viewport of 192 and a strip of seven cells (224 rows): a
// cycle moves 224 + 2 × 192 = 608 pixels.
class ScrollTest : public ::testing::Test
{
protected:
    static constexpr int kView = 192;
    static constexpr qint64 kStrip = 224;

    void run(qint64 ms) { scroll.advance(ms, speed, wait, kView, kStrip); }

    StopNameScroll scroll;
    qint16 speed = 5;
    qint32 wait = 1500;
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
    run(3500); // one second: 4000 passes of 0.025 px = 100 px
    EXPECT_EQ(scroll.passes(), 4000);
    EXPECT_DOUBLE_EQ(scroll.top(), 92.0);
}

TEST_F(ScrollTest, WrapsWhenTheBottomEdgeIsAViewportHeightAboveAndRestsAgain)
{
    speed = 200; // one pixel a pass: 608 passes a cycle
    scroll.start(0, wait, kView);
    run(1500);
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
    speed = 600; // 3 px a pass: 608 / 3 → the wrap at pass 203, between two whole milliseconds
    wait = 10;
    scroll.start(0, wait, kView);
    run(10);
    run(10 + 51); // 204 passes due: the wrap at 203, then the rest begins at tick 40 + 203
    EXPECT_EQ(scroll.wraps(), 1);
    EXPECT_EQ(scroll.passes(), 203);
    EXPECT_EQ(scroll.restEndMs(), (40 + 203 + 40 + 3) / 4);
}

TEST_F(ScrollTest, OneLongAdvanceEqualsManyFrames)
{
    for (qint32 w : {0, 7, 1500})
        for (qint16 s : {1, 5, 37, 2000}) {
            StopNameScroll a, b;
            qint16 sa = s, sb = s;
            a.start(0, w, kView);
            b.start(0, w, kView);
            for (qint64 t = 0; t <= 40000; t += 17)
                a.advance(t, sa, w, kView, kStrip);
            b.advance(40000 - 40000 % 17, sb, w, kView, kStrip);
            EXPECT_EQ(a.top200(), b.top200()) << w << ' ' << s;
            EXPECT_EQ(a.passes(), b.passes()) << w << ' ' << s;
            EXPECT_EQ(a.wraps(), b.wraps()) << w << ' ' << s;
            EXPECT_EQ(a.phase(), b.phase()) << w << ' ' << s;
        }
}

TEST_F(ScrollTest, CycleCountMatchesTheDistance)
{
    speed = 5;
    wait = 1500;
    scroll.start(0, wait, kView);
    // A cycle: 608 px at 0.025 px a pass = 24320 passes (6080 ms), then a rest of 1500 ms.
    const qint64 cycleMs = 6080 + 1500;
    // The first rest and the cycle's own rest add up to one cycle: wrap n comes at n cycles.
    run(10 * cycleMs - 1);
    EXPECT_EQ(scroll.wraps(), 9);
    run(10 * cycleMs);
    EXPECT_EQ(scroll.wraps(), 10);
    EXPECT_EQ(scroll.passes(), 10 * 24320);
    run(1001 * cycleMs - 1);
    EXPECT_EQ(scroll.wraps(), 1000);
    EXPECT_DOUBLE_EQ(scroll.top(), -416.0 + 4 * 5 / 200.0);
    run(1001 * cycleMs);
    EXPECT_EQ(scroll.wraps(), 1001);
    EXPECT_EQ(scroll.passes(), 1001 * 24320);
}

TEST_F(ScrollTest, SpeedZeroBecomesOneWhenTheFirstRestEnds)
{
    speed = 0;
    scroll.start(0, wait, kView);
    run(1000);
    EXPECT_EQ(speed, 0);
    run(1500);
    EXPECT_EQ(speed, 1);
    run(1510);
    EXPECT_DOUBLE_EQ(scroll.top(), 192.0 - 40 / 200.0);
    // Set to 0 later, the strip stands.
    speed = 0;
    run(5000);
    EXPECT_DOUBLE_EQ(scroll.top(), 192.0 - 40 / 200.0);
    EXPECT_EQ(speed, 0);
}

TEST_F(ScrollTest, SpeedAndWaitAreReadWhenUsed)
{
    speed = 200;
    wait = 100;
    scroll.start(0, wait, kView);
    wait = 50; // the running rest keeps its length
    run(99);
    EXPECT_EQ(scroll.phase(), StopNameScroll::Phase::Resting);
    run(100);
    run(101);
    EXPECT_DOUBLE_EQ(scroll.top(), 188.0);
    speed = 400; // the next pass moves 2 px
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
    run(2000);
    const qint64 at = scroll.top200();
    run(1500);
    run(0);
    EXPECT_EQ(scroll.top200(), at);
}
