// Route setting on the control panel, driven by clicks on the real buttons
// and read on the fare board: keypad and list entry, every message of the
// route setting with the state it leaves, section clamping, the lamp test.
#include "panel/ThreeWindows.h"

#include "core/platform/RtError.h"

#include <QDir>

namespace {
const QString kNoRoute = QStringLiteral("指定した系統のデータがありません...");
const QString kNoData = QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...");
const QString kSectionTooBig =
    QStringLiteral("指定した区間はデータの数よりも多いです...\n  解決法：正しい区間を入力して下さい.");
} // namespace

using RouteSetting = ThreeWindows;

TEST_F(RouteSetting, KeypadEntryRules)
{
    // Before 系統 or 区間 is pressed, digits go to the section display.
    keypad("12");
    EXPECT_EQ(ctl().Label2(2)->text(), QStringLiteral("12"));
    EXPECT_EQ(ctl().Label2(0)->text(), QString());
    // 系統 empties the route display and sends digits there; a sixth is ignored.
    keypad("R123456");
    EXPECT_EQ(ctl().Label2(0)->text(), QStringLiteral("12345"));
    EXPECT_TRUE(ctl().RouteEntryMode());
    // 区間 empties the section display; a fourth digit is ignored.
    keypad("S0079");
    EXPECT_EQ(ctl().Label2(2)->text(), QStringLiteral("007"));
    EXPECT_EQ(ctl().Label2(0)->text(), QStringLiteral("12345"));
    EXPECT_FALSE(ctl().RouteEntryMode());
    keypad("R");
    EXPECT_EQ(ctl().Label2(0)->text(), QString());
    EXPECT_EQ(ctl().Label2(2)->text(), QStringLiteral("007"));
}

TEST_F(RouteSetting, EveryKeySoundsTheResetSoundAndTheListsTheirOwn)
{
    const QString reset = writeSound(QStringLiteral("reset.wav"));
    const QString setting = writeSound(QStringLiteral("setting.wav"));
    options().txtSelectSound(1)->setText(reset);
    options().txtSelectSound(0)->setText(setting);
    keypad("R1S2");
    EXPECT_EQ(playedOn(QStringLiteral("S1")), QStringList(4, reset));
    clearSoundLog();
    ctl().Frame1_DblClick(1); // the list panel to the front
    QListWidget *route = ctl().List2(4);
    QTest::mouseClick(route->viewport(), Qt::LeftButton, {}, route->visualItemRect(route->item(0)).center());
    EXPECT_EQ(playedOn(QStringLiteral("S1")), QStringList{reset});
    QListWidget *section = ctl().List3(2);
    QTest::mouseClick(section->viewport(), Qt::LeftButton, {}, section->visualItemRect(section->item(0)).center());
    EXPECT_EQ(playedOn(QStringLiteral("S1")), (QStringList{reset, setting}));
    // The wheel moves a list's choice by one, as a click would choose it.
    QWheelEvent wheel(QPointF(5, 5), section->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(section->viewport(), &wheel);
    EXPECT_EQ(section->currentRow(), 1);
    EXPECT_EQ(playedOn(QStringLiteral("S1")).size(), 3);
}

TEST_F(RouteSetting, ListEntryReadsTheChosenDigitsLeadingZerosKept)
{
    writeNumberedRoute(12, 5);
    ctl().Frame1_DblClick(1);
    const int routeDigits[5] = {0, 0, 0, 1, 2};
    for (int i = 0; i < 5; ++i)
        ctl().List2(i)->setCurrentRow(routeDigits[i]);
    for (int i = 0; i < 3; ++i)
        ctl().List3(i)->setCurrentRow(0);
    click(ctl().Command1(0));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(ctl().RouteText(), QStringLiteral("00012"));
    EXPECT_EQ(ctl().SectionNo(), 1); // 000 is section 1
    EXPECT_EQ(routedata::cursor().count, 5);
    EXPECT_EQ(routedata::routeTable()(1).name, QStringLiteral("停1"));
}

TEST_F(RouteSetting, AListWithoutAChoiceGivesNoDigit)
{
    writeNumberedRoute(12, 5);
    ctl().List2(3)->setCurrentRow(1);
    ctl().List2(4)->setCurrentRow(2);
    ctl().List3(2)->setCurrentRow(3);
    click(ctl().Command1(0));
    EXPECT_EQ(ctl().RouteText(), QStringLiteral("12"));
    EXPECT_EQ(ctl().SectionNo(), 3);
    EXPECT_EQ(routedata::cursor().index, 2);
}

TEST_F(RouteSetting, SectionsAreClampedTo1To300)
{
    writeNumberedRoute(3, 301); // the longest route: every section is accepted
    const struct
    {
        const char *section;
        int clamped;
    } cases[] = {{"", 1}, {"0", 1}, {"000", 1}, {"1", 1}, {"301", 300}, {"999", 300}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.section);
        modal::clearRecords();
        setRouteByKeypad("3", c.section);
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(ctl().SectionNo(), c.clamped);
        EXPECT_EQ(routedata::cursor().index, c.clamped - 1);
    }
}

TEST_F(RouteSetting, AnEmptyRouteLoadsRouteZero)
{
    writeNumberedRoute(0, 3);
    setRouteByKeypad("", "1");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(routedata::cursor().count, 3);
}

TEST_F(RouteSetting, ARouteOfTenRowsTakesSectionsUpToNine)
{
    writeNumberedRoute(7, 10);
    setRouteByKeypad("7", "9");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(routedata::cursor().index, 8);
    setRouteByKeypad("7", "10");
    EXPECT_EQ(messages(), QStringList{kSectionTooBig});
    EXPECT_EQ(routedata::cursor().index, 8); // unchanged
    EXPECT_EQ(routedata::cursor().count, 10);
}

TEST_F(RouteSetting, SuccessfulSettingWithSectionFive)
{
    writeNumberedRoute(12, 8);
    setRouteByKeypad("12", "5");
    ASSERT_TRUE(messages().isEmpty());
    EXPECT_EQ(routedata::cursor().index, 4);
    EXPECT_EQ(routedata::cursor().count, 8);
    // Cells below the section hold the 0 of the lamp test; the rest the fares of row 5.
    for (int cell = 1; cell <= 4; ++cell)
        EXPECT_EQ(fare(cell).toInt(), 0) << cell;
    for (int cell = 5; cell <= 50; ++cell)
        EXPECT_EQ(fare(cell).toInt(), 10 * cell + 5) << cell;
    EXPECT_TRUE(showsStopName(QStringLiteral("停5")));
    EXPECT_TRUE(ctl().Command2(0)->isEnabled());
    EXPECT_TRUE(ctl().Command2(1)->isEnabled());
    EXPECT_TRUE(ctl().Check1()->isEnabled());
    // The keypad displays keep their digits.
    EXPECT_EQ(ctl().Label2(0)->text(), QStringLiteral("12"));
    EXPECT_EQ(ctl().Label2(2)->text(), QStringLiteral("5"));
}

TEST_F(RouteSetting, LampTestLightsEverythingAndWaitsThreeSecondsWithoutInput)
{
    writeNumberedRoute(12, 3);
    bool allLit = true;
    bool nameShown = false;
    int waited = 0;
    m_clock.m_onWait = [&](int ms) {
        waited = ms;
        for (int cell = 1; cell <= 50; ++cell)
            allLit = allLit && cellAllLit(cell);
        nameShown = showsStopName(QStringLiteral("系統選別中"));
    };
    setRouteByKeypad("12", "1");
    EXPECT_EQ(m_clock.m_waits, 1);
    EXPECT_EQ(waited, 3000);
    EXPECT_TRUE(allLit);
    EXPECT_TRUE(nameShown);
    EXPECT_EQ(m_clock.waitedMs(), 3000);
}

TEST_F(RouteSetting, MissingFareFile)
{
    writeNumberedRoute(12, 6);
    setRouteByKeypad("12", "3");
    ASSERT_TRUE(messages().isEmpty());
    const QString setting = writeSound(QStringLiteral("setting.wav"));
    options().txtSelectSound(0)->setText(setting);
    clearSoundLog();
    setRouteByKeypad("99", "1");
    ASSERT_EQ(modal::records().size(), 1);
    const modal::Record &r = modal::records().first();
    EXPECT_EQ(r.text, kNoRoute);
    EXPECT_EQ(r.title, appinfo::appTitle());
    EXPECT_EQ(r.icon, modal::Icon::None);
    EXPECT_EQ(r.buttons, modal::Buttons::Ok);
    // The setting sound has played; table, cursor and buttons are as they were.
    EXPECT_EQ(playedOn(QStringLiteral("S1")).last(), setting);
    EXPECT_EQ(routedata::cursor().index, 2);
    EXPECT_EQ(routedata::cursor().count, 6);
    EXPECT_EQ(routedata::routeTable()(6).name, QStringLiteral("停6"));
    EXPECT_TRUE(ctl().Command2(1)->isEnabled());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("99.hy3")))); // never created
}

TEST_F(RouteSetting, RefusedSettingsLeaveTheTableAndTheCountOfItsRows)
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
    ASSERT_TRUE(messages().isEmpty());

    const struct
    {
        const char *route;
        const char *section;
        QString message;
    } cases[] = {
        {"20", "1", kNoData},        {"21", "1", kNoData},   {"22", "1", kSectionTooBig},
        {"23", "4", kSectionTooBig}, {"24", "1", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.route);
        modal::clearRecords();
        setRouteByKeypad(c.route, c.section);
        ASSERT_EQ(messages().size(), 1);
        if (!c.message.isEmpty())
            EXPECT_EQ(messages().first(), c.message);
        else
            EXPECT_FALSE(messages().first().isEmpty());
        // The table still holds route 12, and the count says so.
        EXPECT_EQ(routedata::cursor().count, 6);
        EXPECT_EQ(routedata::cursor().index, 1);
        EXPECT_EQ(routedata::routeTable()(6).name, QStringLiteral("停6"));
        // The route and section are still those of the table.
        EXPECT_EQ(ctl().RouteText(), QStringLiteral("12"));
        EXPECT_EQ(ctl().SectionNo(), 2);
    }
    // Stepping forward goes no further than row 6.
    for (int i = 0; i < 10; ++i)
        click(ctl().Command2(1));
    EXPECT_EQ(routedata::cursor().index, 5);
}

// A refused setting leaves the board to the route in the table: its stops are
// shown from its own starting section with its own route number.
TEST_F(RouteSetting, StepsAfterARefusedSettingShowTheRouteStillLoaded)
{
    writeNumberedRoute(12, 6);
    options().Check3(2)->setChecked(true);
    options().Combo4(2)->setCurrentIndex(49); // the route number in cell 50
    setRouteByKeypad("12", "2");
    ASSERT_TRUE(messages().isEmpty());
    const struct
    {
        const char *route;
        const char *section;
    } refused[] = {{"12", "9"}, {"0099", "1"}};
    for (const auto &r : refused) {
        SCOPED_TRACE(r.route);
        modal::clearRecords();
        setRouteByKeypad(r.route, r.section);
        ASSERT_EQ(messages().size(), 1);
        click(ctl().Command2(1));
    }
    ASSERT_EQ(routedata::cursor().index, 3);
    EXPECT_EQ(fare(1).toInt(), 0); // below the section: the 0 of the lamp test
    for (int cell = 2; cell <= 49; ++cell)
        EXPECT_EQ(fare(cell).toInt(), 10 * cell + 4) << cell;
    EXPECT_EQ(fare(50).toString(), QStringLiteral("12"));
}

TEST_F(RouteSetting, AMissingFolderShowsTheErrorsOwnDescription)
{
    options().Text2(0)->setText(path(QStringLiteral("no-such-folder")));
    writeNumberedRoute(12, 4);
    setRouteByKeypad("12", "1");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().first(), RtError::standardDescription(RtError::PathNotFound));
    EXPECT_FALSE(ctl().Command2(1)->isEnabled());
}

TEST_F(RouteSetting, MoreRowsThanTheTableHoldsKeepsTheRowsStored)
{
    QList<TestStop> stops;
    for (int row = 1; row <= 302; ++row)
        stops.append({QStringLiteral("停%1").arg(row), qint16(row), {qint16(row)}});
    writeRoute(40, stops);
    setRouteByKeypad("40", "1");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().first(), RtError::standardDescription(RtError::SubscriptOutOfRange));
    // The table holds rows 1..301 of the new route; the count says 301.
    EXPECT_EQ(routedata::routeTable()(301).name, QStringLiteral("停301"));
    EXPECT_EQ(routedata::cursor().count, 301);
    EXPECT_EQ(routedata::cursor().index, 0);
    EXPECT_EQ(ctl().RouteText(), QStringLiteral("40")); // the table holds route 40 now
    // No lamp test ran, the stepping buttons stay as they were.
    EXPECT_EQ(m_clock.m_waits, 0);
    EXPECT_FALSE(ctl().Command2(1)->isEnabled());
}

TEST_F(RouteSetting, TheRouteIsFoundInAFolderWithOrWithoutItsSeparator)
{
    writeNumberedRoute(12, 2);
    options().Text2(0)->setText(m_dir.path() + u'/');
    setRouteByKeypad("12", "1");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(routedata::cursor().count, 2);
}

TEST_F(RouteSetting, KeptDateFollowsTheDateOption)
{
    writeNumberedRoute(12, 2);
    m_clock.setWall(QDateTime(QDate(2026, 7, 9), QTime(10, 0)));
    options().Option4(1)->setChecked(true);
    setRouteByKeypad("12", "1");
    EXPECT_EQ(ctl().KeptDate(), QStringLiteral("07-09-2026"));
    options().Option4(2)->setChecked(true);
    options().Label10()->setText(QStringLiteral("2020/02/29"));
    setRouteByKeypad("12", "1");
    EXPECT_EQ(ctl().KeptDate(), QStringLiteral("2020/02/29"));
}
