// The stop display, stepping, the tape buttons and the display clear,
// driven on the real panel and read on the fare board.
#include "panel/ThreeWindows.h"

#include "core/ticket/TicketPluginCalls.h"

#include <QTimer>

using StopDisplay = ThreeWindows;

TEST_F(StopDisplay, LateNightDoublesFaresButNotTheMarker)
{
    writeRoute(5, {{QStringLiteral("駅前"), 1, {230, -1, 0, 20000, -20000, 32767}}, {QStringLiteral("二"), 2, {}}});
    ctl().Check2()->setChecked(true);
    setRouteByKeypad("5", "1");
    EXPECT_EQ(fare(1).toInt(), 460);
    EXPECT_EQ(fare(2).toInt(), -1);
    EXPECT_EQ(fare(3).toInt(), 0);
    // Beyond the 16-bit range the doubled fare is shown in full, not wrapped.
    EXPECT_EQ(fare(4).toInt(), 40000);
    EXPECT_EQ(fare(5).toInt(), -40000);
    EXPECT_EQ(fare(6).toInt(), 65534);
    ctl().Check2()->setChecked(false);
    ctl().DispData(1);
    EXPECT_EQ(fare(1).toInt(), 230);
    EXPECT_EQ(fare(4).toInt(), 20000);
}

TEST_F(StopDisplay, WithASectionAboveFiftyNoFareIsWrittenButInformationDigitsAre)
{
    QList<TestStop> stops;
    for (int row = 1; row <= 60; ++row)
        stops.append({QStringLiteral("停%1").arg(row), qint16(100 + row), {7, 7, 7}});
    writeRoute(9, stops);
    options().Check3(1)->setChecked(true);
    options().Combo4(1)->setCurrentIndex(2); // cell 3
    setRouteByKeypad("9", "55");
    ASSERT_TRUE(messages().isEmpty());
    EXPECT_EQ(fare(1).toInt(), 0);
    EXPECT_EQ(fare(2).toInt(), 0);
    EXPECT_EQ(fare(3).toInt(), 155);
}

TEST_F(StopDisplay, InformationDigitsOverwriteFaresInTheirOrder)
{
    writeRoute(12, {{QStringLiteral("一"), 41, {100, 200, 300, 400, 500, 600, 700, 800}},
                    {QStringLiteral("二"), 42, {110, 210, 310, 410, 510, 610, 710, 810, 0, 0, 0, 0, 0, 0, 0, 3}}});
    // Stop order and ticket number on the same cell: the ticket number remains.
    options().Check3(0)->setChecked(true);
    options().Combo4(0)->setCurrentIndex(0);
    options().Check3(1)->setChecked(true);
    options().Combo4(1)->setCurrentIndex(0);
    // The route number as entered, in cell 2; data column 16 in cell 3, never doubled.
    options().Check3(2)->setChecked(true);
    options().Combo4(2)->setCurrentIndex(1);
    options().Check3(3)->setChecked(true);
    options().Combo4(4)->setCurrentIndex(15);
    options().Combo4(3)->setCurrentIndex(2);
    ctl().Check2()->setChecked(true);
    setRouteByKeypad("00012", "1");
    EXPECT_EQ(fare(1).toInt(), 41);
    EXPECT_EQ(fare(2).toString(), QStringLiteral("00012"));
    EXPECT_EQ(fare(3).toInt(), 0); // row 1 holds 0 in column 16
    EXPECT_EQ(fare(4).toInt(), 800);
    click(ctl().Command2(1));
    EXPECT_EQ(fare(1).toInt(), 42);
    EXPECT_EQ(fare(3).toInt(), 3);
    // Stop order alone, counted from 1 or from 0.
    options().Check3(1)->setChecked(false);
    ctl().DispData(2);
    EXPECT_EQ(fare(1).toInt(), 2);
    options().Check3(4)->setChecked(true);
    ctl().DispData(2);
    EXPECT_EQ(fare(1).toInt(), 1);
    ctl().DispData(1);
    EXPECT_EQ(fare(1).toInt(), 0);
}

TEST_F(StopDisplay, PreviewIsClearedAtEveryDisplayAndDrawnOnlyWhenEnabled)
{
    writeNumberedRoute(12, 3);
    setRouteByKeypad("12", "1");
    PictureBox *preview = ctl().picSeirikenPrev();
    preview->image().fill(Qt::red);
    ctl().DispData(2);
    EXPECT_EQ(preview->image().pixelColor(10, 10), QColor(Qt::white)); // cleared, nothing drawn
    EXPECT_TRUE(showsStopName(QStringLiteral("停2")));
}

TEST_F(StopDisplay, TheTicketPluginDrawsThePreviewWithTheStopsValues)
{
    const QString plugin = QStringLiteral(KESTROVA_SOURCE_DIR "/assets/plugins/standard.4SP");
    ASSERT_TRUE(QFile::exists(plugin));
    writeRoute(12, {{QStringLiteral("駅前"), 3, {100}}, {QStringLiteral("市役所前"), 7, {120}}});
    m_clock.setWall(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));
    options().chkUseSeiriPrev()->setChecked(true);
    options().txtSeiriPlgDir()->setText(plugin);
    setRouteByKeypad("0012", "1");
    click(ctl().Command2(1));
    // What the plugin draws for row 2 with these values, drawn apart from the panel.
    PictureBox *preview = ctl().picSeirikenPrev();
    QImage expected(preview->image().size(), preview->image().format());
    expected.fill(Qt::white);
    const QDateTime now = m_clock.now();
    drawTicket(plugin, expected, QStringLiteral("市役所前"), now.date().toString(QStringLiteral("MM-dd-yyyy")),
               now.time().toString(QStringLiteral("HH:mm:ss")), 12, 7, 2, -1);
    ASSERT_NE(expected.pixelColor(0, 0), QColor()); // sanity: the image exists
    bool drawn = false;
    for (int y = 0; y < expected.height() && !drawn; ++y)
        for (int x = 0; x < expected.width() && !drawn; ++x)
            drawn = expected.pixelColor(x, y) != QColor(Qt::white);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(preview->image(), expected);
    // Turned off: cleared at the next display, and nothing drawn.
    options().chkUseSeiriPrev()->setChecked(false);
    ctl().DispData(2);
    EXPECT_EQ(preview->image().pixelColor(0, 0), QColor(Qt::white));
    QImage white(preview->image().size(), preview->image().format());
    white.fill(Qt::white);
    EXPECT_EQ(preview->image(), white);
}

TEST_F(StopDisplay, TheHeldDateStaysThatOfTheRouteSettingPastMidnight)
{
    const QString plugin = QStringLiteral(KESTROVA_SOURCE_DIR "/assets/plugins/standard.4SP");
    writeRoute(
        12,
        {{QStringLiteral("駅前"), 3, {100}}, {QStringLiteral("市役所前"), 7, {120}}, {QStringLiteral("終点"), 9, {}}});
    options().chkUseSeiriPrev()->setChecked(true);
    options().txtSeiriPlgDir()->setText(plugin);
    m_clock.setWall(QDateTime(QDate(2026, 5, 6), QTime(23, 59, 0)));
    auto ticket = [&](const QString &name, const QString &date, qint16 seiri, qint16 row) {
        QImage image(ctl().picSeirikenPrev()->image().size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        drawTicket(plugin, image, name, date, m_clock.now().time().toString(QStringLiteral("HH:mm:ss")), 12, seiri, row,
                   -1);
        return image;
    };
    // Held: the date of the route setting, also after midnight.
    options().Option4(1)->setChecked(true);
    setRouteByKeypad("12", "1");
    m_clock.advance(2 * 60 * 1000);
    click(ctl().Command2(1));
    EXPECT_EQ(ctl().picSeirikenPrev()->image(), ticket(QStringLiteral("市役所前"), QStringLiteral("05-06-2026"), 7, 2));
    EXPECT_NE(ctl().picSeirikenPrev()->image(), ticket(QStringLiteral("市役所前"), QStringLiteral("05-07-2026"), 7, 2));
    // The default: the date of each drawing.
    options().Option4(0)->setChecked(true);
    click(ctl().Command2(1));
    EXPECT_EQ(ctl().picSeirikenPrev()->image(), ticket(QStringLiteral("終点"), QStringLiteral("05-07-2026"), 9, 3));
}

using Stepping = ThreeWindows;

TEST_F(Stepping, BothEndsOfTheRouteDoNothing)
{
    const QString step = writeSound(QStringLiteral("step.wav"));
    options().Option2(0)->setChecked(true);
    options().txtSelectSound(7)->setText(step);
    writeNumberedRoute(12, 3);
    setRouteByKeypad("12", "1");
    clearSoundLog();
    click(ctl().Command2(0));
    EXPECT_EQ(routedata::cursor().index, 0);
    EXPECT_TRUE(playedOn(QStringLiteral("S2")).isEmpty());
    click(ctl().Command2(1));
    click(ctl().Command2(1));
    EXPECT_EQ(routedata::cursor().index, 2);
    EXPECT_EQ(playedOn(QStringLiteral("S2")).size(), 2);
    EXPECT_EQ(fare(1).toInt(), 13);
    EXPECT_TRUE(showsStopName(QStringLiteral("停3")));
    click(ctl().Command2(1));
    EXPECT_EQ(routedata::cursor().index, 2);
    EXPECT_EQ(playedOn(QStringLiteral("S2")).size(), 2);
}

TEST_F(Stepping, ARouteOfOneRowCannotBeSetAndDoesNotStep)
{
    writeNumberedRoute(12, 1);
    setRouteByKeypad("12", "1"); // the section must stay below the row count
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("指定した区間はデータの数よりも多いです...")));
    // A table of one row: neither button moves.
    writeNumberedRoute(13, 2);
    setRouteByKeypad("13", "1");
    routedata::cursor().count = 1;
    click(ctl().Command2(1));
    click(ctl().Command2(0));
    EXPECT_EQ(routedata::cursor().index, 0);
}

TEST_F(Stepping, BackGoesBelowTheStartingSection)
{
    writeNumberedRoute(12, 8);
    setRouteByKeypad("12", "5");
    for (int i = 0; i < 6; ++i)
        click(ctl().Command2(0));
    EXPECT_EQ(routedata::cursor().index, 0);
    EXPECT_EQ(fare(5).toInt(), 51);
    EXPECT_EQ(fare(4).toInt(), 0); // cells below the section are not written
}

TEST_F(Stepping, TheSoundIsChosenFromTheRowMovedTo)
{
    const QString one = writeSound(QStringLiteral("one.wav"));
    const QString two = writeSound(QStringLiteral("two.wav"));
    const QString three = writeSound(QStringLiteral("three.wav"));
    choose(options().Option2(1));
    options().Combo1()->setCurrentIndex(59); // column 60
    options().txtSelectSound(8)->setText(one);
    options().txtSelectSound(9)->setText(two);
    options().txtSelectSound(10)->setText(three);
    choose(options().Option6(1));
    const qint16 flags[] = {3, 2, 4, 1, 0, -1, 3};
    QList<TestStop> stops;
    for (int row = 0; row < 7; ++row) {
        TestStop s{QStringLiteral("停%1").arg(row + 1), 0, {}};
        for (int k = 1; k <= 60; ++k)
            s.columns.append(k == 60 ? flags[row] : qint16(row));
        stops.append(s);
    }
    writeRoute(12, stops);
    setRouteByKeypad("12", "1");
    clearSoundLog();
    for (int i = 0; i < 6; ++i)
        click(ctl().Command2(1));
    // Rows 2..7 hold 2, 4, 1, 0, -1, 3: only 1..3 sound.
    EXPECT_EQ(playedOn(QStringLiteral("S2")), (QStringList{two, one, three}));
    EXPECT_EQ(routedata::cursor().index, 6);
    EXPECT_TRUE(showsStopName(QStringLiteral("停7")));
    clearSoundLog();
    click(ctl().Command2(0)); // onto row 6 (-1): silent
    click(ctl().Command2(0)); // onto row 5 (0): silent
    click(ctl().Command2(0)); // onto row 4 (1)
    EXPECT_EQ(playedOn(QStringLiteral("S2")), QStringList{one});
    // The synchronous choice waits for the end of the sound.
    choose(options().Option6(0));
    clearSoundLog();
    click(ctl().Command2(0)); // onto row 3 (4): silent
    click(ctl().Command2(0)); // onto row 2 (2)
    EXPECT_TRUE(soundCommandLog().contains(QStringLiteral("play %1S2 from 0 wait").arg(appinfo::modelName())))
        << soundCommandLog().join(u'|').toStdString();
}

TEST_F(Stepping, DisplayClearBlanksAndLocksThenRestoresTheSameStop)
{
    writeNumberedRoute(12, 6);
    setRouteByKeypad("12", "3");
    click(ctl().Command2(1));
    ASSERT_EQ(routedata::cursor().index, 3);
    click(ctl().Check1());
    ASSERT_TRUE(ctl().Check1()->isChecked());
    for (int cell = 1; cell <= 50; ++cell)
        EXPECT_TRUE(cellBlank(cell)) << cell;
    EXPECT_TRUE(showsStopName(QString()));
    EXPECT_FALSE(board().clockTimer()->isActive());
    EXPECT_EQ(board().clockCell(0)->value().toString(), QString());
    for (QWidget *w : {static_cast<QWidget *>(ctl().Frame1(0)), static_cast<QWidget *>(ctl().Frame1(1)),
                       static_cast<QWidget *>(ctl().Command2(0)), static_cast<QWidget *>(ctl().Command2(1)),
                       static_cast<QWidget *>(ctl().grpTape()), static_cast<QWidget *>(ctl().Frame6())})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Still usable: backlight, options, version, preview toggle and the clear itself.
    for (QWidget *w : {static_cast<QWidget *>(ctl().Option4(1)), static_cast<QWidget *>(ctl().Command4()),
                       static_cast<QWidget *>(ctl().Command8()), static_cast<QWidget *>(ctl().Check4()),
                       static_cast<QWidget *>(ctl().Check1())})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    click(ctl().Command2(1)); // locked: nothing happens
    EXPECT_EQ(routedata::cursor().index, 3);

    click(ctl().Check1());
    EXPECT_FALSE(ctl().Check1()->isChecked());
    EXPECT_TRUE(ctl().Command2(1)->isEnabled());
    EXPECT_TRUE(ctl().Frame6()->isEnabled());
    EXPECT_EQ(ctl().grpTape()->isEnabled(), TapeAvailable());
    // The same stop again, from the section on; the cells below stay blank.
    EXPECT_TRUE(showsStopName(QStringLiteral("停4")));
    for (int cell = 3; cell <= 50; ++cell)
        EXPECT_EQ(fare(cell).toInt(), 10 * cell + 4) << cell;
    EXPECT_TRUE(cellBlank(1));
    EXPECT_TRUE(cellBlank(2));
}

TEST_F(Stepping, TapeButtonsStepByTheFlagOfTheEntryArrivedAt)
{
    writeNumberedRoute(12, 6);
    writeFile(QStringLiteral("12tp.csv"),
              QByteArray("\"one\",0,0\r\n\"two\",1,0\r\n\"three\",0,0\r\n\"four\",1,0\r\n"));
    setRouteByKeypad("12", "1");
    ASSERT_EQ(GetTapeCount(), 4);
    ctl().cmdTapeNext_Click(); // entry 1, flag 0
    EXPECT_EQ(routedata::cursor().index, 0);
    ctl().cmdTapeNext_Click(); // entry 2, flag 1: data forward
    EXPECT_EQ(routedata::cursor().index, 1);
    ctl().cmdTapeNext_Click(); // entry 3
    ctl().cmdTapeNext_Click(); // entry 4, flag 1
    EXPECT_EQ(routedata::cursor().index, 2);
    ctl().cmdTapeNext_Click(); // stays on entry 4, whose flag steps again
    EXPECT_EQ(GetTapePos(), 4);
    EXPECT_EQ(routedata::cursor().index, 3);
    ctl().cmdTapeBack_Click(); // onto entry 3, flag 0
    EXPECT_EQ(routedata::cursor().index, 3);
    ctl().cmdTapeBack_Click(); // onto entry 2, flag 1: data back
    EXPECT_EQ(routedata::cursor().index, 2);
    EXPECT_TRUE(showsStopName(QStringLiteral("停3")));
}

// A press that the board's repaint lets through while a stop is being shown
// (held back during the lamp test or a synchronous step sound, say) runs in
// the middle of that display; what it shows must stay, not be overwritten by
// the stop name of the display it interrupted.
TEST_F(Stepping, APressHandledWhileAStopIsShownKeepsWhatItShows)
{
    writeNumberedRoute(12, 4);
    setRouteByKeypad("12", "1");
    ASSERT_TRUE(messages().isEmpty());
    auto pressSoon = [this](QAbstractButton *button) {
        QTimer::singleShot(0, &ctl(), [this, button] { click(button); });
    };

    // Data forward pressed during the lamp test of a new setting: row 2 is shown, name and fares.
    m_clock.m_onWait = [&](int) { pressSoon(ctl().Command2(1)); };
    setRouteByKeypad("12", "1");
    m_clock.m_onWait = nullptr;
    EXPECT_EQ(routedata::cursor().index, 1);
    EXPECT_EQ(fare(1).toInt(), 12);
    EXPECT_TRUE(showsStopName(QStringLiteral("停2")));

    // Data forward pressed again while row 3 is being shown: row 4 it is.
    pressSoon(ctl().Command2(1));
    click(ctl().Command2(1));
    EXPECT_EQ(routedata::cursor().index, 3);
    EXPECT_EQ(fare(1).toInt(), 14);
    EXPECT_TRUE(showsStopName(QStringLiteral("停4")));

    // Display clear pressed while a stop is being shown: the board stays blank.
    pressSoon(ctl().Check1());
    click(ctl().Command2(0));
    EXPECT_TRUE(ctl().Check1()->isChecked());
    EXPECT_TRUE(cellBlank(1));
    EXPECT_TRUE(showsStopName(QString()));
}

// The options button sets the stop name again for new stop-name settings,
// but a cleared display stays blank until it is released.
TEST_F(Stepping, OptionsLeaveAClearedDisplayBlank)
{
    writeNumberedRoute(12, 4);
    setRouteByKeypad("12", "2");
    click(ctl().Check1());
    ASSERT_TRUE(showsStopName(QString()));
    modal::pushHandler([](QDialog &) { return int(QDialog::Accepted); });
    click(ctl().Command4());
    EXPECT_EQ(modal::pendingCount(), 0);
    EXPECT_TRUE(showsStopName(QString()));
    EXPECT_TRUE(cellBlank(5));
    click(ctl().Check1());
    EXPECT_TRUE(showsStopName(QStringLiteral("停2")));
}
