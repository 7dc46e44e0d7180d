// Stepping from stop to stop, the step sounds, the tape's buttons, the
// display clear, a display interrupted by a later command, and the stop name
// drawn again: the trip with no window.
#include "TripTest.h"

#include <QSignalSpy>

#include <utility>

namespace {

const QString kStepChannel = QStringLiteral("S2");

} // namespace

using TripSteppingTest = TripTest;

TEST_F(TripSteppingTest, BothEndsOfTheRouteDoNothing)
{
    const QString step = path(QStringLiteral("step.wav"));
    setOptions([&](Options &o) {
        o.stepSoundRule = StepSoundRule::Always;
        o.stepSound = step;
    });
    writeNumberedRoute(12, 3);
    setRouteByKeypad("12", "1");
    m_sound.clear();
    trip().back();
    EXPECT_EQ(cursor().index, 0);
    EXPECT_TRUE(m_sound.played().isEmpty());
    trip().forward();
    trip().forward();
    EXPECT_EQ(cursor().index, 2);
    EXPECT_EQ(m_sound.playedOn(kStepChannel), QStringList(2, step));
    EXPECT_EQ(fare(1).toInt(), 13);
    EXPECT_EQ(trip().stopName(), QStringLiteral("停3"));
    QSignalSpy shown(&trip(), &Trip::stopShown);
    trip().forward();
    EXPECT_EQ(cursor().index, 2);
    EXPECT_EQ(m_sound.played().size(), 2);
    EXPECT_EQ(shown.count(), 0) << "nothing is shown again";
}

TEST_F(TripSteppingTest, ARouteOfOneRowCannotBeSetAndATableOfOneRowDoesNotStep)
{
    writeNumberedRoute(12, 1);
    setRouteByKeypad("12", "1"); // the section must stay below the row count
    ASSERT_EQ(m_refusals.size(), 1);
    EXPECT_TRUE(m_refusals.first().startsWith(QStringLiteral("指定した区間はデータの数よりも多いです...")));
    writeNumberedRoute(13, 2);
    setRouteByKeypad("13", "1");
    routedata::cursor().count = 1;
    trip().forward();
    trip().back();
    EXPECT_EQ(cursor().index, 0);
}

TEST_F(TripSteppingTest, BackGoesBelowTheStartingSection)
{
    writeNumberedRoute(12, 8);
    setRouteByKeypad("12", "5");
    for (int i = 0; i < 6; ++i)
        trip().back();
    EXPECT_EQ(cursor().index, 0);
    EXPECT_EQ(fare(5).toInt(), 51);
    EXPECT_EQ(fare(4), QVariant(0)); // cells below the section are not written
    EXPECT_EQ(trip().stopName(), QStringLiteral("停1"));
}

TEST_F(TripSteppingTest, TheStepSoundFollowsItsRuleAndTheRowMovedTo)
{
    const QString always = path(QStringLiteral("always.wav"));
    const QString one = path(QStringLiteral("one.wav"));
    const QString two = path(QStringLiteral("two.wav"));
    const QString three = path(QStringLiteral("three.wav"));
    // Column 60 of rows 1..7 holds 3, 2, 4, 1, 0, -1, 3.
    const qint16 flags[] = {3, 2, 4, 1, 0, -1, 3};
    QList<testfiles::TestStop> stops;
    for (int row = 0; row < 7; ++row) {
        testfiles::TestStop s{QStringLiteral("停%1").arg(row + 1), 0, {}};
        for (int k = 1; k <= 60; ++k)
            s.columns.append(k == 60 ? flags[row] : qint16(row));
        stops.append(s);
    }
    writeRoute(12, stops);
    setOptions([&](Options &o) {
        o.stepSound = always;
        o.stepSoundColumnIndex = 59; // column 60
        o.stepSoundsByColumnValue = {one, two, three};
    });
    setRouteByKeypad("12", "1");

    const struct
    {
        const char *what;
        StepSoundRule rule;
        int columnIndex;
        QStringList forward; // the sounds of six steps forward, onto rows 2..7
        QStringList back;    // then of six steps back, onto rows 6..1
    } cases[] = {
        {"always", StepSoundRule::Always, 59, QStringList(6, always), QStringList(6, always)},
        // Rows 2..7 hold 2, 4, 1, 0, -1, 3: only 1..3 sound; rows 6..1 hold -1, 0, 1, 4, 2, 3.
        {"by column 60", StepSoundRule::ByDataColumn, 59, {two, one, three}, {one, two, three}},
        // Column 1 holds the row's index - 1: rows 2..4 hold 1..3.
        {"by column 1", StepSoundRule::ByDataColumn, 0, {one, two, three}, {three, two, one}},
        {"a column beyond the record", StepSoundRule::ByDataColumn, 150, {}, {}},
        {"a settings file that chose no rule", StepSoundRule::None, 59, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setOptions([&](Options &o) {
            o.stepSoundRule = c.rule;
            o.stepSoundColumnIndex = c.columnIndex;
        });
        m_sound.clear();
        for (int i = 0; i < 6; ++i)
            trip().forward();
        EXPECT_EQ(m_sound.playedOn(kStepChannel), c.forward);
        EXPECT_EQ(cursor().index, 6);
        EXPECT_EQ(trip().stopName(), QStringLiteral("停7"));
        m_sound.clear();
        for (int i = 0; i < 6; ++i)
            trip().back();
        EXPECT_EQ(m_sound.playedOn(kStepChannel), c.back);
        EXPECT_EQ(cursor().index, 0);
    }
}

TEST_F(TripSteppingTest, AStepSoundPlaysBeforeTheFaresChangeAndWaitsWhenPlayedToTheEnd)
{
    writeNumberedRoute(12, 4);
    const QString step = path(QStringLiteral("step.wav"));
    setOptions([&](Options &o) {
        o.stepSoundRule = StepSoundRule::Always;
        o.stepSound = step;
    });
    setRouteByKeypad("12", "1");
    int rowWhilePlaying = 0;
    int fareWhilePlaying = 0;
    m_sound.setOnPlay([&](const PlayedSound &) {
        rowWhilePlaying = trip().shownRow();
        fareWhilePlaying = fare(1).toInt();
    });
    const struct
    {
        Playback playback;
        bool toTheEnd;
    } cases[] = {{Playback::ToTheEnd, true}, {Playback::Meanwhile, false}, {Playback::None, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.playback));
        setOptions([&](Options &o) { o.stepSoundPlayback = c.playback; });
        const int from = trip().shownRow();
        m_sound.clear();
        from < 4 ? trip().forward() : trip().back();
        EXPECT_EQ(m_sound.played(), (QList<PlayedSound>{{step, kStepChannel, c.toTheEnd}}));
        EXPECT_EQ(rowWhilePlaying, from);
        EXPECT_EQ(fareWhilePlaying, 10 + from);
        EXPECT_NE(trip().shownRow(), from);
    }
}

TEST_F(TripSteppingTest, TheTapeButtonsStepByTheFlagOfTheAnnouncementArrivedAt)
{
    writeNumberedRoute(12, 6);
    writeTape(12, {QStringLiteral("\"one\",0,0"), QStringLiteral("\"two\",1,0"), QStringLiteral("\"three\",0,0"),
                   QStringLiteral("\"four\",1,0")});
    setRouteByKeypad("12", "1");
    ASSERT_EQ(tape().count(), 4);
    const struct
    {
        const char *what;
        bool next;
        int tapePosition;
        int row;
        const char *spoken; // nullptr: nothing
    } steps[] = {
        {"onto 1, flag 0", true, 1, 1, "one"},
        {"onto 2, flag 1: data forward", true, 2, 2, "two"},
        {"onto 3", true, 3, 2, "three"},
        {"onto 4, flag 1", true, 4, 3, "four"},
        {"stays on 4, whose flag steps again", true, 4, 4, nullptr},
        {"back onto 3, flag 0", false, 3, 4, "three"},
        {"back onto 2, flag 1: data back", false, 2, 3, "two"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.what);
        tape().clearSpokenLog();
        s.next ? trip().tapeNext() : trip().tapeBack();
        EXPECT_EQ(tape().position(), s.tapePosition);
        EXPECT_EQ(cursor().index + 1, s.row);
        EXPECT_EQ(tape().spokenLog(), s.spoken ? QStringList{QString::fromLatin1(s.spoken)} : QStringList());
    }
    EXPECT_EQ(trip().stopName(), QStringLiteral("停3"));
    // The stop button stops the voice.
    const int stops = m_voice->stops();
    trip().tapeStop();
    EXPECT_EQ(m_voice->stops(), stops + 1);
}

using TripDisplayClearTest = TripTest;

TEST_F(TripDisplayClearTest, BlanksTheBoardThenShowsTheSameStopAgain)
{
    writeNumberedRoute(12, 6);
    writeTape(12, {QStringLiteral("\"one\",0,0")});
    setRouteByKeypad("12", "3");
    trip().forward();
    ASSERT_EQ(cursor().index, 3);
    ASSERT_TRUE(tape().frameEnabled());
    QList<bool> announced;
    QObject::connect(&trip(), &Trip::displayClearedChanged, [&](bool cleared) { announced << cleared; });

    trip().setDisplayCleared(true);
    EXPECT_TRUE(trip().displayCleared());
    for (int cell = 1; cell <= 50; ++cell)
        EXPECT_TRUE(cellBlank(cell)) << cell;
    EXPECT_EQ(trip().stopName(), QString());
    EXPECT_FALSE(tape().frameEnabled());

    trip().setDisplayCleared(false);
    EXPECT_FALSE(trip().displayCleared());
    EXPECT_EQ(tape().frameEnabled(), tape().available());
    EXPECT_TRUE(tape().frameEnabled());
    // The same stop again, from the section on; the cells below stay blank.
    EXPECT_EQ(trip().stopName(), QStringLiteral("停4"));
    for (int cell = 3; cell <= 50; ++cell)
        EXPECT_EQ(fare(cell).toInt(), 10 * cell + 4) << cell;
    EXPECT_TRUE(cellBlank(1));
    EXPECT_TRUE(cellBlank(2));
    EXPECT_EQ(announced, (QList<bool>{true, false}));
}

TEST_F(TripDisplayClearTest, ReleasedWithoutSpeechTheTapeStaysOff)
{
    tape().init(nullptr);
    ASSERT_FALSE(tape().available());
    writeNumberedRoute(12, 3);
    writeTape(12, {QStringLiteral("\"one\",0,0")});
    setRouteByKeypad("12", "1");
    trip().setDisplayCleared(true);
    trip().setDisplayCleared(false);
    EXPECT_FALSE(tape().frameEnabled());
    EXPECT_EQ(trip().stopName(), QStringLiteral("停1"));
}

// The options' "OK" draws the stop name again for its new look; a cleared
// display stays blank until it is released.
TEST_F(TripDisplayClearTest, RedrawingTheStopNameLeavesAClearedDisplayBlank)
{
    writeNumberedRoute(12, 4);
    setRouteByKeypad("12", "2");
    QStringList names;
    QObject::connect(&trip(), &Trip::stopNameChanged, [&](const QString &name) { names << name; });
    // Blanked first, so that the name starts afresh.
    trip().redrawStopName();
    EXPECT_EQ(names, (QStringList{QString(), QStringLiteral("停2")}));

    trip().setDisplayCleared(true);
    names.clear();
    trip().redrawStopName();
    EXPECT_EQ(names, QStringList{QString()});
    EXPECT_EQ(trip().stopName(), QString());
    EXPECT_TRUE(cellBlank(5));
    trip().setDisplayCleared(false);
    EXPECT_EQ(trip().stopName(), QStringLiteral("停2"));
}

TEST_F(TripDisplayClearTest, BeforeAnyRouteTheRedrawShowsNoName)
{
    trip().redrawStopName();
    EXPECT_EQ(trip().stopName(), QString());
}

// A command handled while a stop is being shown (one that the board's
// repaint lets through, held back during the lamp test or a sound played to
// its end, or sent by another driver of the trip) runs in the middle of that
// display, after its fares and before its name: what it shows must stay, not
// be overwritten by the stop name of the display it interrupted.
using TripInterruptedDisplayTest = TripTest;

TEST_F(TripInterruptedDisplayTest, TheLaterCommandKeepsWhatItShows)
{
    writeNumberedRoute(12, 4);
    setRouteByKeypad("12", "1");
    ASSERT_TRUE(m_refusals.isEmpty());
    std::function<void()> interrupt;
    QObject::connect(&trip(), &Trip::stopShown, [&] {
        if (auto command = std::exchange(interrupt, nullptr))
            command();
    });

    // Data forward while the starting stop of a new setting is shown: row 2, name and fares.
    interrupt = [this] { trip().forward(); };
    setRouteByKeypad("12", "1");
    EXPECT_EQ(cursor().index, 1);
    EXPECT_EQ(fare(1).toInt(), 12);
    EXPECT_EQ(trip().stopName(), QStringLiteral("停2"));

    // Data forward again while row 3 is being shown: row 4 it is.
    interrupt = [this] { trip().forward(); };
    trip().forward();
    EXPECT_EQ(cursor().index, 3);
    EXPECT_EQ(fare(1).toInt(), 14);
    EXPECT_EQ(trip().stopName(), QStringLiteral("停4"));

    // The display clear while a stop is being shown: the board stays blank.
    interrupt = [this] { trip().setDisplayCleared(true); };
    trip().back();
    EXPECT_TRUE(trip().displayCleared());
    EXPECT_TRUE(cellBlank(1));
    EXPECT_EQ(trip().stopName(), QString());
}

// While the display is cleared the panel locks route entry, stepping, the
// tape and the late-night fare: the trip takes none of them from any driver.
TEST_F(TripDisplayClearTest, WhileClearedTheTripTakesNoEntryStepTapeOrLateNightCommand)
{
    writeNumberedRoute(12, 6);
    writeTape(12, {QStringLiteral("\"one\",1,1"), QStringLiteral("\"two\",1,1")});
    const QString sound = path(QStringLiteral("any.wav"));
    setOptions([&](Options &o) {
        o.resetSound = sound;
        o.routeSettingSound = sound;
        o.stepSoundRule = StepSoundRule::Always;
        o.stepSound = sound;
        o.preAnnouncementRule = PreAnnouncementRule::Always;
        o.preAnnouncementSound = sound;
    });
    setRouteByKeypad("12", "3");
    trip().forward();
    trip().setDisplayCleared(true);
    const int waits = m_clock.m_waits;
    const int voiceStops = m_voice->stops();
    m_sound.clear();

    const struct
    {
        const char *what;
        std::function<void(Trip &)> command;
    } commands[] = {
        {"data forward", [](Trip &t) { t.forward(); }},
        {"data back", [](Trip &t) { t.back(); }},
        {"tape next", [](Trip &t) { t.tapeNext(); }},
        {"tape back", [](Trip &t) { t.tapeBack(); }},
        {"tape stop", [](Trip &t) { t.tapeStop(); }},
        {"a digit", [](Trip &t) { t.pressDigit(7); }},
        {"系統", [](Trip &t) { t.pressRouteKey(); }},
        {"区間", [](Trip &t) { t.pressSectionKey(); }},
        {"a route list", [](Trip &t) { t.chooseRouteListDigit(); }},
        {"a section list", [](Trip &t) { t.chooseSectionListDigit(); }},
        {"the keypad's reset", [](Trip &t) { t.setRouteFromKeypad(); }},
        {"the lists' reset", [](Trip &t) { t.setRoute(QStringLiteral("12"), QStringLiteral("1")); }},
        {"late-night fare", [](Trip &t) { t.setLateNight(true); }},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.what);
        c.command(trip());
        EXPECT_EQ(cursor().index, 3);
        EXPECT_EQ(trip().shownRow(), 4);
        EXPECT_EQ(tape().position(), 0);
        EXPECT_EQ(m_voice->stops(), voiceStops);
        EXPECT_EQ(trip().routeDisplay(), QStringLiteral("12"));
        EXPECT_EQ(trip().sectionDisplay(), QStringLiteral("3"));
        EXPECT_FALSE(trip().routeEntryMode());
        EXPECT_EQ(trip().routeText(), QStringLiteral("12"));
        EXPECT_EQ(trip().sectionNo(), 3);
        EXPECT_FALSE(settings().panel().lateNight);
        EXPECT_TRUE(m_sound.played().isEmpty());
        EXPECT_EQ(m_clock.m_waits, waits);
        EXPECT_TRUE(cellBlank(10));
        EXPECT_EQ(trip().stopName(), QString());
        EXPECT_TRUE(m_refusals.isEmpty());
    }
    // Still taken: the backlight, and the clear's own release.
    trip().setBacklight(Backlight::On1);
    EXPECT_EQ(trip().backlight(), Backlight::On1);
    trip().setDisplayCleared(false);
    EXPECT_EQ(trip().stopName(), QStringLiteral("停4"));
    trip().tapeNext();
    EXPECT_EQ(tape().position(), 1);
    EXPECT_EQ(cursor().index, 4);
}

// Before a route setting has reached its lamp test, data forward and back and
// the display clear are not yet usable, even with rows in the table (a
// setting that failed while it stored them).
TEST_F(TripSteppingTest, NothingStepsOrClearsBeforeTheFirstLampTest)
{
    QList<testfiles::TestStop> stops;
    for (int row = 1; row <= 302; ++row)
        stops.append({QStringLiteral("停%1").arg(row), qint16(row), {qint16(row)}});
    writeRoute(40, stops);
    setRouteByKeypad("40", "1");
    ASSERT_EQ(m_refusals.size(), 1);
    ASSERT_EQ(cursor().count, 301);
    ASSERT_FALSE(trip().steppingEnabled());
    QSignalSpy shown(&trip(), &Trip::stopShown);
    QSignalSpy cleared(&trip(), &Trip::displayClearedChanged);
    trip().forward();
    trip().back();
    trip().setDisplayCleared(true);
    EXPECT_EQ(cursor().index, 0);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(trip().shownRow(), 0);
    EXPECT_FALSE(trip().displayCleared());
    EXPECT_EQ(cleared.count(), 0);
}

// After an announcement file failed to load the tape's frame is off: its
// buttons do nothing, though the previous route's announcements are kept.
TEST_F(TripSteppingTest, TheTapeButtonsDoNothingWhileTheTapeIsOff)
{
    writeNumberedRoute(12, 3);
    writeNumberedRoute(13, 3);
    writeTape(12, {QStringLiteral("\"one\",1,0"), QStringLiteral("\"two\",1,0")});
    setRouteByKeypad("12", "1");
    setRouteByKeypad("13", "1"); // no announcement file
    ASSERT_FALSE(tape().frameEnabled());
    ASSERT_EQ(tape().count(), 2);
    trip().tapeNext();
    trip().tapeBack();
    EXPECT_EQ(tape().position(), 0);
    EXPECT_TRUE(tape().spokenLog().isEmpty());
    EXPECT_EQ(cursor().index, 0);
}
