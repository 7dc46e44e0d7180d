// The keypad and the route setting of the trip, with no window: the entry
// rules and the key sounds, every refusal of the route setting with the state
// it leaves, section clamping, the lamp test and the date kept for the ticket.
#include "TripTest.h"

#include "core/platform/RtError.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace {

const QString kNoRoute = QStringLiteral("指定した系統のデータがありません...");
const QString kNoData = QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...");
const QString kSectionTooBig =
    QStringLiteral("指定した区間はデータの数よりも多いです...\n  解決法：正しい区間を入力して下さい.");

} // namespace

using TripKeypadTest = TripTest;

TEST_F(TripKeypadTest, DigitsGoToTheDisplayOfTheLastKeyUpToItsLength)
{
    const struct
    {
        const char *keys;
        const char *route;
        const char *section;
        bool routeEntry;
    } steps[] = {
        // Before 系統 or 区間 is pressed, digits go to the section display.
        {"12", "", "12", false},
        // 系統 empties the route display and sends digits there; a sixth is ignored.
        {"R123456", "12345", "12", true},
        // 区間 empties the section display; a fourth digit is ignored.
        {"S0079", "12345", "007", false},
        {"R", "", "007", true},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.keys);
        keypad(s.keys);
        EXPECT_EQ(trip().routeDisplay(), QString::fromLatin1(s.route));
        EXPECT_EQ(trip().sectionDisplay(), QString::fromLatin1(s.section));
        EXPECT_EQ(trip().routeEntryMode(), s.routeEntry);
    }
}

TEST_F(TripKeypadTest, EveryKeySoundsTheResetSoundAndTheListsTheirOwn)
{
    const QString reset = path(QStringLiteral("reset.wav"));
    const QString setting = path(QStringLiteral("setting.wav"));
    setOptions([&](Options &o) {
        o.resetSound = reset;
        o.routeSettingSound = setting;
    });
    keypad("R1S2");
    const PlayedSound key{reset, QStringLiteral("S1"), false};
    EXPECT_EQ(m_sound.played(), QList<PlayedSound>(4, key));
    m_sound.clear();
    trip().chooseRouteListDigit();
    trip().chooseSectionListDigit();
    EXPECT_EQ(m_sound.played(), (QList<PlayedSound>{key, {setting, QStringLiteral("S1"), false}}));
}

using TripRouteSettingTest = TripTest;

TEST_F(TripRouteSettingTest, TheListDigitsAreReadWithTheirLeadingZeros)
{
    writeNumberedRoute(12, 5);
    trip().setRoute(QStringLiteral("00012"), QStringLiteral("000"));
    EXPECT_TRUE(m_refusals.isEmpty()) << m_refusals.join(u'|').toStdString();
    EXPECT_EQ(trip().routeText(), QStringLiteral("00012"));
    EXPECT_EQ(trip().sectionNo(), 1); // 000 is section 1
    EXPECT_EQ(cursor().count, 5);
    EXPECT_EQ(routedata::routeTable()(1).name, QStringLiteral("停1"));
}

TEST_F(TripRouteSettingTest, SectionsAreClampedTo1To300)
{
    writeNumberedRoute(3, 301); // the longest route: every section is accepted
    const struct
    {
        const char *section;
        int clamped;
    } cases[] = {{"", 1}, {"0", 1}, {"000", 1}, {"1", 1}, {"301", 300}, {"999", 300}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.section);
        setRouteByKeypad("3", c.section);
        EXPECT_TRUE(m_refusals.isEmpty());
        EXPECT_EQ(trip().sectionNo(), c.clamped);
        EXPECT_EQ(cursor().index, c.clamped - 1);
        EXPECT_EQ(trip().shownRow(), c.clamped);
    }
}

TEST_F(TripRouteSettingTest, AnEmptyRouteLoadsRouteZero)
{
    writeNumberedRoute(0, 3);
    setRouteByKeypad("", "1");
    EXPECT_TRUE(m_refusals.isEmpty());
    EXPECT_EQ(cursor().count, 3);
}

TEST_F(TripRouteSettingTest, ARouteOfTenRowsTakesSectionsUpToNine)
{
    writeNumberedRoute(7, 10);
    setRouteByKeypad("7", "9");
    EXPECT_TRUE(m_refusals.isEmpty());
    EXPECT_EQ(cursor().index, 8);
    setRouteByKeypad("7", "10");
    EXPECT_EQ(m_refusals, QStringList{kSectionTooBig});
    EXPECT_EQ(cursor().index, 8); // unchanged
    EXPECT_EQ(cursor().count, 10);
}

TEST_F(TripRouteSettingTest, ASettingShowsTheStartingStopFromItsSection)
{
    writeNumberedRoute(12, 8);
    EXPECT_FALSE(trip().steppingEnabled());
    setRouteByKeypad("12", "5");
    ASSERT_TRUE(m_refusals.isEmpty());
    EXPECT_EQ(cursor().index, 4);
    EXPECT_EQ(cursor().count, 8);
    EXPECT_EQ(trip().routeText(), QStringLiteral("12"));
    EXPECT_EQ(trip().sectionNo(), 5);
    EXPECT_EQ(trip().shownRow(), 5);
    // Cells below the section hold the 0 of the lamp test; the rest the fares of row 5.
    for (int cell = 1; cell <= 4; ++cell)
        EXPECT_EQ(fare(cell), QVariant(0)) << cell;
    for (int cell = 5; cell <= 50; ++cell)
        EXPECT_EQ(fare(cell).toInt(), 10 * cell + 5) << cell;
    EXPECT_EQ(trip().stopName(), QStringLiteral("停5"));
    EXPECT_TRUE(trip().steppingEnabled());
    EXPECT_FALSE(trip().lampTestRunning());
    // The keypad displays keep their digits.
    EXPECT_EQ(trip().routeDisplay(), QStringLiteral("12"));
    EXPECT_EQ(trip().sectionDisplay(), QStringLiteral("5"));
}

TEST_F(TripRouteSettingTest, TheLampTestLightsEverythingAndWaitsThreeSecondsWithoutInput)
{
    writeNumberedRoute(12, 3);
    const QString setting = path(QStringLiteral("setting.wav"));
    setOptions([&](Options &o) { o.routeSettingSound = setting; });
    QList<bool> lampTest;
    QObject::connect(&trip(), &Trip::lampTestChanged, [&](bool running) { lampTest << running; });
    bool allLit = true;
    QString name;
    bool running = false;
    bool soundFirst = false;
    int waited = 0;
    m_clock.m_onWait = [&](int ms) {
        waited = ms;
        for (int cell = 1; cell <= 50; ++cell)
            allLit = allLit && cellAllLit(cell);
        name = trip().stopName();
        running = trip().lampTestRunning();
        soundFirst = m_sound.playedOn(QStringLiteral("S1")).endsWith(setting);
    };
    trip().setRoute(QStringLiteral("12"), QStringLiteral("1"));
    EXPECT_EQ(m_clock.m_waits, 1);
    EXPECT_EQ(waited, Trip::kLampTestMs);
    EXPECT_EQ(waited, 3000);
    EXPECT_EQ(m_clock.waitedMs(), 3000);
    EXPECT_TRUE(allLit);
    EXPECT_EQ(name, QStringLiteral("系統選別中"));
    EXPECT_EQ(Trip::lampTestText(), QStringLiteral("系統選別中"));
    EXPECT_TRUE(running);
    EXPECT_TRUE(soundFirst) << "the route setting's sound plays before the lamp test";
    EXPECT_EQ(lampTest, (QList<bool>{true, false}));
    EXPECT_FALSE(trip().lampTestRunning());
}

TEST_F(TripRouteSettingTest, AMissingFareFileIsRefusedAndChangesNothing)
{
    writeNumberedRoute(12, 6);
    setRouteByKeypad("12", "3");
    ASSERT_TRUE(m_refusals.isEmpty());
    const QString setting = path(QStringLiteral("setting.wav"));
    setOptions([&](Options &o) { o.routeSettingSound = setting; });
    m_sound.clear();
    setRouteByKeypad("99", "1");
    EXPECT_EQ(m_refusals, QStringList{kNoRoute});
    // The setting sound has played; table, cursor and stepping are as they were.
    EXPECT_EQ(m_sound.playedOn(QStringLiteral("S1")).last(), setting);
    EXPECT_EQ(cursor().index, 2);
    EXPECT_EQ(cursor().count, 6);
    EXPECT_EQ(routedata::routeTable()(6).name, QStringLiteral("停6"));
    EXPECT_EQ(trip().routeText(), QStringLiteral("12"));
    EXPECT_EQ(trip().sectionNo(), 3);
    EXPECT_TRUE(trip().steppingEnabled());
    EXPECT_EQ(trip().stopName(), QStringLiteral("停3"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("99.hy3")))); // never created
}

TEST_F(TripRouteSettingTest, RefusedSettingsLeaveTheTableTheCountOfItsRowsAndTheBoard)
{
    writeNumberedRoute(12, 6);
    writeFile(QStringLiteral("20.hy3"), QByteArray(2, '\0'));   // no stops
    writeFile(QStringLiteral("21.hy3"), QByteArray(1, '\x05')); // shorter than its count
    {
        QByteArray negative(2, '\0');
        qToLittleEndian<qint16>(-3, negative.data());
        writeFile(QStringLiteral("22.hy3"), negative);
    }
    writeNumberedRoute(23, 4);
    QDir(m_dir.path()).mkdir(QStringLiteral("24.hy3")); // a folder, no file
    setRouteByKeypad("12", "2");
    ASSERT_TRUE(m_refusals.isEmpty());

    const struct
    {
        const char *route;
        const char *section;
        QString message; // empty: the error's own description, whatever it is
    } cases[] = {
        {"20", "1", kNoData},        {"21", "1", kNoData},   {"22", "1", kSectionTooBig},
        {"23", "4", kSectionTooBig}, {"24", "1", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.route);
        m_refusals.clear();
        setRouteByKeypad(c.route, c.section);
        ASSERT_EQ(m_refusals.size(), 1);
        if (!c.message.isEmpty())
            EXPECT_EQ(m_refusals.first(), c.message);
        else
            EXPECT_FALSE(m_refusals.first().isEmpty());
        // The table still holds route 12, and the count says so.
        EXPECT_EQ(cursor().count, 6);
        EXPECT_EQ(cursor().index, 1);
        EXPECT_EQ(routedata::routeTable()(6).name, QStringLiteral("停6"));
        // The route and section are still those of the table.
        EXPECT_EQ(trip().routeText(), QStringLiteral("12"));
        EXPECT_EQ(trip().sectionNo(), 2);
        // No lamp test: the board still shows row 2.
        EXPECT_EQ(m_clock.m_waits, 1);
        EXPECT_EQ(fare(2).toInt(), 22);
        EXPECT_EQ(trip().stopName(), QStringLiteral("停2"));
    }
    // Stepping forward goes no further than row 6.
    for (int i = 0; i < 10; ++i)
        trip().forward();
    EXPECT_EQ(cursor().index, 5);
}

// A refused setting leaves the board to the route in the table: its stops are
// shown from its own starting section with its own route number.
TEST_F(TripRouteSettingTest, StepsAfterARefusedSettingShowTheRouteStillLoaded)
{
    writeNumberedRoute(12, 6);
    setOptions([](Options &o) { o.routeNumberDigit = {true, 49}; }); // the route number in cell 50
    setRouteByKeypad("12", "2");
    ASSERT_TRUE(m_refusals.isEmpty());
    const struct
    {
        const char *route;
        const char *section;
    } refused[] = {{"12", "9"}, {"0099", "1"}};
    for (const auto &r : refused) {
        SCOPED_TRACE(r.route);
        m_refusals.clear();
        setRouteByKeypad(r.route, r.section);
        ASSERT_EQ(m_refusals.size(), 1);
        trip().forward();
    }
    ASSERT_EQ(cursor().index, 3);
    EXPECT_EQ(fare(1), QVariant(0)); // below the section: the 0 of the lamp test
    for (int cell = 2; cell <= 49; ++cell)
        EXPECT_EQ(fare(cell).toInt(), 10 * cell + 4) << cell;
    EXPECT_EQ(fare(50).toString(), QStringLiteral("12"));
}

// The announcements are the route's the board runs: a setting refused before
// the table is replaced keeps the tape of the route still loaded (its
// announcements, where it stood, its buttons), whatever tape file the refused
// route has or lacks; a route taken brings its own.
TEST_F(TripRouteSettingTest, ARefusedSettingKeepsTheTapeOfTheRouteStillLoaded)
{
    writeNumberedRoute(12, 6);
    writeTape(12, {QStringLiteral("\"one\",0,0"), QStringLiteral("\"two\",0,0"), QStringLiteral("\"three\",0,0")});
    writeFile(QStringLiteral("20.hy3"), QByteArray(2, '\0')); // no stops
    writeTape(20, {QStringLiteral("\"twenty\",0,0")});
    writeTape(99, {QStringLiteral("\"ninety-nine\",0,0")}); // announcements of a route without fares
    writeNumberedRoute(23, 4);
    writeTape(23, {QStringLiteral("\"twenty-three\",0,0")});
    QDir(m_dir.path()).mkdir(QStringLiteral("24.hy3"));
    writeNumberedRoute(13, 4); // no tape file at all
    setRouteByKeypad("12", "1");
    ASSERT_EQ(tape().count(), 3);
    ASSERT_TRUE(tape().buttonsEnabled());
    trip().tapeNext();
    ASSERT_EQ(tape().position(), 1);

    const struct
    {
        const char *route;
        const char *section;
    } refused[] = {{"99", "1"}, {"20", "1"}, {"23", "4"}, {"24", "1"}, {"13", "9"}, {"12", "9"}};
    for (const auto &r : refused) {
        SCOPED_TRACE(r.route);
        m_refusals.clear();
        setRouteByKeypad(r.route, r.section);
        ASSERT_EQ(m_refusals.size(), 1);
        EXPECT_EQ(trip().routeText(), QStringLiteral("12"));
        EXPECT_EQ(tape().count(), 3);
        EXPECT_EQ(tape().position(), 1);
        EXPECT_TRUE(tape().frameEnabled());
        EXPECT_TRUE(tape().buttonsEnabled());
    }
    tape().clearSpokenLog();
    trip().tapeNext();
    EXPECT_EQ(tape().spokenLog(), QStringList{QStringLiteral("two")}) << "route 12's announcements";

    // Taken, a route brings its own tape: route 23 its one announcement,
    // route 13, which has none, leaves the tape off.
    m_refusals.clear();
    setRouteByKeypad("23", "1");
    ASSERT_TRUE(m_refusals.isEmpty());
    EXPECT_EQ(tape().count(), 1);
    EXPECT_EQ(tape().position(), 0);
    setRouteByKeypad("13", "1");
    EXPECT_EQ(trip().routeText(), QStringLiteral("13"));
    EXPECT_FALSE(tape().frameEnabled());
}

TEST_F(TripRouteSettingTest, AMissingFolderIsRefusedWithTheErrorsOwnDescription)
{
    setOptions([this](Options &o) { o.fareFolder = path(QStringLiteral("no-such-folder")); });
    writeNumberedRoute(12, 4);
    setRouteByKeypad("12", "1");
    EXPECT_EQ(m_refusals, QStringList{RtError::standardDescription(RtError::PathNotFound)});
    EXPECT_FALSE(trip().steppingEnabled());
    EXPECT_EQ(m_clock.m_waits, 0);
}

TEST_F(TripRouteSettingTest, MoreRowsThanTheTableHoldsKeepsTheRowsStored)
{
    QList<testfiles::TestStop> stops;
    for (int row = 1; row <= 302; ++row)
        stops.append({QStringLiteral("停%1").arg(row), qint16(row), {qint16(row)}});
    writeRoute(40, stops);
    writeTape(40, {QStringLiteral("\"forty\",0,0")});
    setRouteByKeypad("40", "1");
    EXPECT_EQ(m_refusals, QStringList{RtError::standardDescription(RtError::SubscriptOutOfRange)});
    // The table holds rows 1..301 of the new route; the count says 301.
    EXPECT_EQ(routedata::routeTable()(301).name, QStringLiteral("停301"));
    EXPECT_EQ(cursor().count, 301);
    EXPECT_EQ(cursor().index, 0);
    EXPECT_EQ(trip().routeText(), QStringLiteral("40")); // the table holds route 40 now
    EXPECT_EQ(tape().count(), 1) << "and its announcements";
    // No lamp test ran, stepping stays as it was.
    EXPECT_EQ(m_clock.m_waits, 0);
    EXPECT_FALSE(trip().steppingEnabled());
}

TEST_F(TripRouteSettingTest, TheRouteIsFoundInAFolderWithOrWithoutItsSeparator)
{
    writeNumberedRoute(12, 2);
    for (const QString &folder : {m_dir.path(), m_dir.path() + u'/'}) {
        SCOPED_TRACE(folder.toStdString());
        routedata::cursor() = RouteCursor{};
        setOptions([&](Options &o) { o.fareFolder = folder; });
        setRouteByKeypad("12", "1");
        EXPECT_TRUE(m_refusals.isEmpty());
        EXPECT_EQ(cursor().count, 2);
    }
}

TEST_F(TripRouteSettingTest, TheKeptDateFollowsTheDateRule)
{
    writeNumberedRoute(12, 2);
    m_clock.setWall(QDateTime(QDate(2026, 7, 9), QTime(10, 0)));
    setOptions([](Options &o) { o.fixedTicketDate = QStringLiteral("2020/02/29"); });
    const struct
    {
        TicketDateRule rule;
        const char *kept;
    } cases[] = {
        {TicketDateRule::EachDrawing, "07-09-2026"},
        {TicketDateRule::KeptAtRouteSetting, "07-09-2026"},
        {TicketDateRule::Fixed, "2020/02/29"},
        {TicketDateRule::None, "2020/02/29"}, // a settings file that chose no rule
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.rule));
        setOptions([&](Options &o) { o.ticketDateRule = c.rule; });
        setRouteByKeypad("12", "1");
        EXPECT_EQ(trip().keptDate(), QString::fromLatin1(c.kept));
    }
}
