// A first start without a settings file, a trip on route 12 driven from the
// control panel, and the quit: everything read from the screen and the file.
#include "E2eFixture.h"

#include "core/settings/SettingsFile.h"

#include <QDate>
#include <QSet>

namespace {

using E2eTrip = E2eTest;

TEST_F(E2eTrip, FirstStartATripOnRouteTwelveAndTheQuit)
{
    KestrovaRun run(m_x, m_dir.path(), m_exe);
    ASSERT_TRUE(run.start()) << run.error().toStdString();

    // ---- first start: the board at the top-left corner, the panel at the bottom-right
    EXPECT_EQ(run.boardGeometry(), QRect(0, 0, 690, 248));
    const QRect panel = run.panelGeometry();
    EXPECT_EQ(panel.size(), QSize(353, 173));
    EXPECT_EQ(panel.bottomRight(), QPoint(1279, 799));
    // Out of the task bar, whatever a window manager would make of a tool window.
    EXPECT_TRUE(m_x.run(QStringLiteral("xprop"), {QStringLiteral("-id"), run.panel(), QStringLiteral("_NET_WM_STATE")})
                    .contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")));
    // No message box: it would carry the program's title.
    EXPECT_TRUE(m_x.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                    QStringLiteral("--name"), QStringLiteral("^Kestrova$")})
                    .trimmed()
                    .isEmpty());
    const QImage first = run.boardShot();
    EXPECT_TRUE(litCells(first).isEmpty()) << "no route: every cell unlit";
    EXPECT_EQ(stopNameDots(first), 0);
    // Backlight OFF: the ticket numbers in the OFF colour, none in ON1's.
    EXPECT_GT(labelPixels(first, screen::kLabelOff), 200);
    EXPECT_EQ(labelPixels(first, screen::kLabelOn1), 0);

    // ---- route 12 from section 1 on the keypad
    run.keypad({QStringLiteral("系統"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("区間"),
                QStringLiteral("1")});
    EXPECT_GT(screen::countNear(run.panelShot(), screen::kKeypadRouteDigits, QColor(255, 128, 0), 40), 30)
        << "the keypad display shows the digits";
    run.clickPanel(screen::kKeypadReset, 800);
    const QImage lamp = run.boardShot();
    EXPECT_EQ(litCells(lamp), cellsUpTo(50)) << "the lamp test lights every cell";
    EXPECT_GT(stopNameDots(lamp), 50) << "系統選別中";

    // Stop 1 (汐見台駅前): its only fare that lights is cell 1's -1; zeros show nothing.
    const QImage stop1 = boardWhen(run, [](const QImage &b) { return !litCells(b).contains(2); });
    EXPECT_EQ(litCells(stop1), QList<int>{1});
    EXPECT_GT(stopNameDots(stop1), 50);

    // ---- stepping forward and back
    run.clickPanel(screen::kDataForward);
    const QImage stop2 = boardWhen(run, [](const QImage &b) { return litCells(b).contains(2); });
    EXPECT_EQ(litCells(stop2), cellsUpTo(2));
    EXPECT_GT(difference(stop1, stop2, screen::kStopNameRect), 0.02) << "another stop name";
    run.clickPanel(screen::kDataBack);
    // The cells and the stop name are repainted by widgets of their own: a
    // shot may fall between them, so the board is waited for as a whole.
    const QImage back = boardWhen(run, [&stop1](const QImage &b) { return b == stop1; });
    EXPECT_EQ(litCells(back), QList<int>{1});
    EXPECT_EQ(back, stop1) << "back on stop 1, the board looks as it did";

    // ---- stop 5, センター通り: six characters, the most that stand still.
    // The picture of the README, taken when two shots in a row agree: the
    // same whenever the board and the panel look the same.
    for (int i = 0; i < 4; ++i)
        run.clickPanel(screen::kDataForward, 250);
    QImage stop5 = boardWhen(run, [](const QImage &b) { return litCells(b) == cellsUpTo(5); });
    for (int i = 0; i < 20; ++i) {
        QThread::msleep(200);
        const QImage again = run.boardShot();
        if (again == stop5)
            break;
        stop5 = again;
    }
    EXPECT_EQ(litCells(stop5), cellsUpTo(5));
    EXPECT_GT(stopNameDots(stop5), 100);
    keepScreenshot(stop5, run.panelShot(), QStringLiteral("screenshot.png"));

    // ---- on to stop 7, 「ひばり」公園前: eight characters, it scrolls
    for (int i = 0; i < 2; ++i)
        run.clickPanel(screen::kDataForward, 250);
    const QImage stop7 = boardWhen(run, [](const QImage &b) { return litCells(b).contains(7); });
    EXPECT_EQ(litCells(stop7), cellsUpTo(7));
    QSet<QByteArray> columns;
    int shotsWithDots = 0;
    for (int i = 0; i < 8; ++i) {
        const QImage b = run.boardShot();
        const QImage column = b.copy(screen::kStopNameRect).convertToFormat(QImage::Format_RGB32);
        columns.insert(QByteArray(reinterpret_cast<const char *>(column.constBits()), column.sizeInBytes()));
        if (stopNameDots(b) > 0)
            ++shotsWithDots;
        QThread::msleep(300);
    }
    EXPECT_GE(columns.size(), 3) << "the stop-name column moves";
    EXPECT_GE(shotsWithDots, 2);

    // ---- display clear, and back
    run.clickPanel(screen::kDisplayClear);
    const QImage cleared =
        boardWhen(run, [](const QImage &b) { return litCells(b).isEmpty() && stopNameDots(b) == 0; });
    EXPECT_TRUE(litCells(cleared).isEmpty());
    EXPECT_EQ(stopNameDots(cleared), 0);
    run.clickPanel(screen::kDisplayClear);
    const QImage shown = boardWhen(run, [](const QImage &b) { return !litCells(b).isEmpty(); });
    EXPECT_EQ(litCells(shown), cellsUpTo(7)) << "the same stop again";

    // ---- the options dialog, opened and closed with OK
    run.clickPanel(screen::kSettings, 300);
    const QString options = m_x.waitForWindow(QStringLiteral("^オプション$"), 8000);
    ASSERT_FALSE(options.isEmpty());
    m_x.click(options, screen::kOptionsOk.x(), screen::kOptionsOk.y());
    EXPECT_TRUE(m_x.waitForNoWindow(QStringLiteral("^オプション$")));
    const QImage afterOptions = boardWhen(run, [](const QImage &b) { return litCells(b) == cellsUpTo(7); });
    EXPECT_EQ(litCells(afterOptions), cellsUpTo(7));

    // ---- quit with Yes
    ASSERT_TRUE(run.closePanel(true));
    EXPECT_EQ(run.waitForExit(), 0) << run.output().toStdString();
    const QByteArray saved = run.settingsBytes();
    // 538 bytes and the texts that are not empty: the folders of a first
    // start, the shipped samples, and the fixed date, the date of the day.
    ASSERT_EQ(saved.size(), firstStartSettingsSize());
    SettingsRecord r;
    decodeSettings(saved, r);
    EXPECT_EQ(r.options.fareFolder, samplesFolder());
    EXPECT_EQ(r.options.tapeFolder, samplesFolder());
    const QDate day = QDate::fromString(r.options.fixedDate, QStringLiteral("yyyy/MM/dd"));
    EXPECT_TRUE(day == QDate::currentDate() || day == QDate::currentDate().addDays(-1))
        << r.options.fixedDate.toStdString();
    EXPECT_EQ(r.board, (BoardBlock{0, 0}));
    EXPECT_EQ(r.panel.left, panel.x() * 15);
    EXPECT_EQ(r.panel.top, panel.y() * 15);
    EXPECT_EQ(r.panel.scrollSpeed, 1);
    EXPECT_EQ(r.panel.previewOpen, 0);
}

} // namespace
