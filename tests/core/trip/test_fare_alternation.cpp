// Alternating fares, with no window: the child fare of a fare, the phases'
// timing on the injected clock, and what the trip shows in each phase at a
// stop, after a step, with the late-night fare, the information digits, the
// IC fares of a column range and the display clear.
#include "TripTest.h"

#include "core/trip/FareAlternation.h"

#include <QSignalSpy>

namespace {

TEST(ChildFare, IsHalfTheShownFareRoundedUpAsChosen)
{
    const struct
    {
        qint32 shown;
        ChildFareRounding rounding;
        qint32 child;
    } cases[] = {
        {170, ChildFareRounding::UpToTenYen, 90},
        {210, ChildFareRounding::UpToTenYen, 110},
        {230, ChildFareRounding::UpToTenYen, 120},
        {460, ChildFareRounding::UpToTenYen, 230}, // 230 at the late-night fare
        {200, ChildFareRounding::UpToTenYen, 100},
        {190, ChildFareRounding::UpToTenYen, 100},
        {1, ChildFareRounding::UpToTenYen, 10},
        {65534, ChildFareRounding::UpToTenYen, 32770}, // a doubled 32767: past 16 bits, in full
        {170, ChildFareRounding::UpToOneYen, 85},
        {175, ChildFareRounding::UpToOneYen, 88},
        {1, ChildFareRounding::UpToOneYen, 1},
        // No fares: the cell's zero rules show them as they show the fare.
        {0, ChildFareRounding::UpToTenYen, 0},
        {-1, ChildFareRounding::UpToTenYen, -1},
        {-1, ChildFareRounding::UpToOneYen, -1},
        {-40, ChildFareRounding::UpToTenYen, -40},
    };
    for (const auto &c : cases)
        EXPECT_EQ(farealternation::childFare(c.shown, c.rounding), c.child)
            << c.shown << (c.rounding == ChildFareRounding::UpToOneYen ? " to 1 yen" : " to 10 yen");
}

TEST(IcColumn, CellsReadTheRangeFromItsFirstColumn)
{
    EXPECT_EQ(farealternation::icColumn(1, 101), 101);
    EXPECT_EQ(farealternation::icColumn(50, 101), 150);
    EXPECT_EQ(farealternation::icColumn(1, 51), 51);
    EXPECT_EQ(farealternation::icColumn(50, 1), 50);
    EXPECT_EQ(farealternation::icColumn(51, 101), 0) << "past column 150";
    EXPECT_EQ(farealternation::icColumn(0, 101), 0);
}

TEST(PhaseClock, PhasesChangeOnTheClockEveryPeriod)
{
    farealternation::PhaseClock clock;
    clock.start(10000, 3);
    const struct
    {
        qint64 at;
        bool alternate;
        qint64 toNext;
    } cases[] = {
        {10000, false, 3000}, {12999, false, 1},   {13000, true, 3000}, {15999, true, 1},
        {16000, false, 3000}, {19500, true, 2500}, {9000, false, 3000}, // before the start: the first phase
    };
    for (const auto &c : cases) {
        EXPECT_EQ(clock.alternateAt(c.at), c.alternate) << c.at;
        EXPECT_EQ(clock.msToNextChange(c.at), c.toNext) << c.at;
    }
    clock.start(0, 0);
    EXPECT_EQ(clock.periodMs(), 1000) << "at least a second";
    clock.start(0, 60);
    EXPECT_EQ(clock.periodMs(), 10000) << "at most ten";
}

// A route of two stops: stop 1 shows 170 in cell 1, stop 2 shows 210, 230,
// -1 and 0 in cells 1 to 4 and 330 in cell 5, with IC fares in columns
// 101 to 105 (and 51 to 55 hold others).
class FareAlternationTest : public TripTest
{
protected:
    void SetUp() override
    {
        TripTest::SetUp();
        QList<qint16> first(150, 0), second(150, 0);
        first[0] = -1;
        second[0] = 210;
        second[1] = 230;
        second[2] = -1;
        second[3] = 0;
        second[4] = 330;
        for (int k = 0; k < 5; ++k) {
            second[50 + k] = static_cast<qint16>(1000 + k);
            second[100 + k] = static_cast<qint16>(second[k] > 0 ? second[k] - 10 : second[k]);
        }
        first[100] = -1;
        writeRoute(8, {{QStringLiteral("始発"), 1, first},
                       {QStringLiteral("二番目"), 2, second},
                       {QStringLiteral("終点"), 3, QList<qint16>(150, 170)}});
    }

    void alternate(FareAlternation fares, int periodSeconds = 3)
    {
        setOptions([&](Options &o) {
            o.alternation.fares = fares;
            o.alternation.periodSeconds = periodSeconds;
        });
    }

    // The clock moved on by ms, and the phase timer's wake-up due by then.
    void wait(qint64 ms)
    {
        m_clock.advance(ms);
        trip().advanceFarePhase();
    }

    QList<int> fares(int upTo)
    {
        QList<int> out;
        for (int n = 1; n <= upTo; ++n)
            out << fare(n).toInt();
        return out;
    }
};

TEST_F(FareAlternationTest, OffByDefaultNothingAlternatesAndNoTimerRuns)
{
    EXPECT_EQ(settings().options().alternation, AlternationOptions{});
    setRouteByKeypad("8", "1");
    trip().forward();
    EXPECT_EQ(trip().alternation(), FareAlternation::Off);
    EXPECT_FALSE(trip().farePhaseTimerActive());
    wait(3000);
    EXPECT_EQ(trip().farePhase(), FarePhase::Regular);
    EXPECT_EQ(fares(5), (QList<int>{210, 230, -1, 0, 330}));
}

TEST_F(FareAlternationTest, ChildFaresFollowTheFaresOnTimeAndRestartAtEachStop)
{
    alternate(FareAlternation::Child, 3);
    setRouteByKeypad("8", "1");
    m_clock.advance(1200); // into the first phase of stop 1
    QSignalSpy changes(&trip(), &Trip::farePhaseChanged);
    trip().forward();
    EXPECT_EQ(trip().alternation(), FareAlternation::Child);
    EXPECT_EQ(trip().farePhase(), FarePhase::Regular);
    EXPECT_EQ(fares(5), (QList<int>{210, 230, -1, 0, 330}));
    // One wake-up, at the change: none between.
    EXPECT_TRUE(trip().farePhaseTimerActive());
    EXPECT_GT(trip().farePhaseTimerRemaining(), 2900);
    EXPECT_LE(trip().farePhaseTimerRemaining(), 3000);

    wait(2999);
    EXPECT_EQ(trip().farePhase(), FarePhase::Regular) << "a millisecond early";
    QSignalSpy cells(&trip(), &Trip::cellChanged);
    wait(1);
    EXPECT_EQ(trip().farePhase(), FarePhase::Child);
    EXPECT_EQ(fares(5), (QList<int>{110, 120, -1, 0, 170}));
    // Only the cells whose child fare differs are shown again.
    QList<int> changed;
    for (const QList<QVariant> &c : cells)
        changed << c.at(0).toInt();
    EXPECT_EQ(changed, (QList<int>{1, 2, 5}));
    EXPECT_EQ(trip().farePhaseTimerRemaining(), 3000);

    wait(3000);
    EXPECT_EQ(trip().farePhase(), FarePhase::Regular);
    EXPECT_EQ(fares(5), (QList<int>{210, 230, -1, 0, 330}));
    // A wake-up that comes late shows the phase due, and keeps the beat.
    wait(4500); // 10.5 s from the stop: the child phase, 1.5 s before the next change
    EXPECT_EQ(trip().farePhase(), FarePhase::Child);
    EXPECT_EQ(trip().farePhaseTimerRemaining(), 1500);

    // The next stop starts again from the fares.
    trip().forward();
    EXPECT_EQ(trip().farePhase(), FarePhase::Regular);
    EXPECT_EQ(fare(1).toInt(), 170);
    EXPECT_EQ(trip().farePhaseTimerRemaining(), 3000);
    wait(3000);
    EXPECT_EQ(fare(1).toInt(), 90);
    EXPECT_GE(changes.size(), 5);
}

TEST_F(FareAlternationTest, LateNightChildFaresAreHalfTheDoubledFare)
{
    alternate(FareAlternation::Child, 1);
    trip().setLateNight(true);
    setRouteByKeypad("8", "1");
    trip().forward();
    EXPECT_EQ(fares(2), (QList<int>{420, 460}));
    wait(1000);
    EXPECT_EQ(fares(2), (QList<int>{210, 230}));
}

TEST_F(FareAlternationTest, InformationDigitsNeverAlternate)
{
    alternate(FareAlternation::Child, 2);
    setOptions([](Options &o) {
        o.ticketNumberDigit = {true, 4}; // cell 5
        o.dataColumnDigit = {true, 1};   // cell 2
        o.dataColumnIndex = 50;          // column 51
    });
    setRouteByKeypad("8", "1");
    trip().forward();
    wait(2000);
    EXPECT_EQ(trip().farePhase(), FarePhase::Child);
    EXPECT_EQ(fares(5), (QList<int>{110, 1000, -1, 0, 2}));
    EXPECT_EQ(trip().regularCell(5), trip().alternateCell(5));
    EXPECT_EQ(trip().regularCell(2), trip().alternateCell(2));
}

TEST_F(FareAlternationTest, IcFaresComeFromTheChosenColumnRange)
{
    alternate(FareAlternation::Ic, 3);
    setRouteByKeypad("8", "1");
    trip().forward();
    wait(3000);
    EXPECT_EQ(trip().farePhase(), FarePhase::Ic);
    EXPECT_EQ(fares(5), (QList<int>{200, 220, -1, 0, 320}));
    setOptions([](Options &o) { o.alternation.icFirstColumn = 51; });
    trip().back();
    trip().forward();
    wait(3000);
    EXPECT_EQ(fares(5), (QList<int>{1000, 1001, 1002, 1003, 1004}));
}

TEST_F(FareAlternationTest, AChangeOfTheOptionShowsAtTheNextStop)
{
    setRouteByKeypad("8", "1");
    trip().forward();
    alternate(FareAlternation::Child, 1);
    wait(1000);
    EXPECT_EQ(trip().alternation(), FareAlternation::Off);
    EXPECT_EQ(fare(1).toInt(), 210);
    trip().forward();
    wait(1000);
    EXPECT_EQ(fare(1).toInt(), 90);
    alternate(FareAlternation::Off);
    wait(2000);
    EXPECT_EQ(trip().alternation(), FareAlternation::Child);
    EXPECT_EQ(fare(1).toInt(), 90) << "this stop still alternates";
    trip().back();
    EXPECT_EQ(trip().alternation(), FareAlternation::Off);
    EXPECT_FALSE(trip().farePhaseTimerActive());
}

TEST_F(FareAlternationTest, TheDisplayClearBlanksBothPhasesAndTheLampTestEndsThem)
{
    alternate(FareAlternation::Child, 1);
    setRouteByKeypad("8", "1");
    trip().forward();
    wait(1000);
    ASSERT_EQ(trip().farePhase(), FarePhase::Child);
    trip().setDisplayCleared(true);
    EXPECT_EQ(trip().farePhase(), FarePhase::Regular);
    EXPECT_FALSE(trip().farePhaseTimerActive());
    for (int n = 1; n <= Trip::kCells; ++n) {
        EXPECT_EQ(trip().regularCell(n), CellContent::blank()) << n;
        EXPECT_EQ(trip().alternateCell(n), CellContent::blank()) << n;
    }
    wait(5000);
    EXPECT_TRUE(cellBlank(1));
    trip().setDisplayCleared(false);
    EXPECT_EQ(fare(1).toInt(), 210);
    wait(1000);
    EXPECT_EQ(fare(1).toInt(), 110);

    // The lamp test lights every cell in both phases, and no phase runs in it.
    bool checked = false;
    m_clock.m_onWait = [&](int) {
        if (checked || !trip().lampTestRunning())
            return;
        checked = true;
        EXPECT_FALSE(trip().farePhaseTimerActive());
        EXPECT_EQ(trip().farePhase(), FarePhase::Regular);
        EXPECT_EQ(trip().alternateCell(1), CellContent::allLit());
    };
    setRouteByKeypad("8", "1");
    m_clock.m_onWait = nullptr;
    EXPECT_TRUE(checked);
}

} // namespace
