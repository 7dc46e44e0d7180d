// The board for exhibits and videos, in the real program on a 1920 × 1080
// screen: twice its size with child fares alternating, as <model>.ini asks;
// the phases read from the screen, the README's two pictures, F11 and Escape,
// and the file written back at the quit.
#include "E2eFixture.h"

#include "core/board/BoardLayout.h"
#include "core/board/BoardZoom.h"

#include <QElapsedTimer>
#include <QSettings>

namespace {

constexpr int kZoom = 2;

class E2eExhibit : public E2eTest
{
protected:
    E2eExhibit() : E2eTest(1920, 1080) {}

    static QRect at2x(const QRect &designed) { return boardzoom::scaled(designed, kZoom); }

    static QList<int> litCells(const QImage &board)
    {
        QList<int> out;
        for (int n = 1; n <= 50; ++n)
            if (screen::countNear(board, at2x(screen::cellRect(n)), screen::kLitSegment, 30) >= 24)
                out << n;
        return out;
    }

    // The lamp's window lit red: many bright red pixels where it stands.
    static bool lampLit(const QImage &board)
    {
        return screen::countNear(board, at2x(boardlayout::kFarePhaseLampRect), QColor(235, 75, 45), 45) > 400;
    }

    // The board once it has stood still in a phase for two shots in a row:
    // the same picture whenever the board looks the same.
    QImage steadyBoard(const KestrovaRun &run, bool lit) const
    {
        QImage last;
        for (int i = 0; i < 60; ++i) {
            const QImage shot = run.boardShot();
            if (lampLit(shot) == lit && shot == last)
                return shot;
            last = lampLit(shot) == lit ? shot : QImage();
            QThread::msleep(100);
        }
        return QImage();
    }

    void keep(const QImage &board, const QString &name) const
    {
        const QString dir = QDir(m_build).filePath(QStringLiteral("e2e"));
        QDir().mkpath(dir);
        board.save(QDir(dir).filePath(name));
    }
};

TEST_F(E2eExhibit, TwiceTheSizeWithChildFaresAlternatingFullScreenAndBack)
{
    QFile ini(m_dir.filePath(QStringLiteral("K100.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[board]\nzoom=2\n[alternation]\nfares=child\nperiodSeconds=2\n");
    ini.close();
    KestrovaRun run(m_x, m_dir.path(), m_exe);
    ASSERT_TRUE(run.start()) << run.error().toStdString();
    EXPECT_EQ(run.boardGeometry(), QRect(0, 0, 1380, 496));

    // Route 12 to stop 5, センター通り.
    run.keypad({QStringLiteral("系統"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("区間"),
                QStringLiteral("1")});
    run.clickPanel(screen::kKeypadReset, 0);
    ASSERT_EQ(litCells(boardWhen(run, [](const QImage &b) { return litCells(b) == QList<int>{1}; })), QList<int>{1});
    for (int i = 0; i < 4; ++i)
        run.clickPanel(screen::kDataForward, 250);
    ASSERT_EQ(litCells(boardWhen(run, [this](const QImage &b) { return litCells(b) == cellsUpTo(5); })), cellsUpTo(5));

    // Both phases, each with the lamp as it should be.
    const QImage fares = steadyBoard(run, false);
    const QImage child = steadyBoard(run, true);
    ASSERT_FALSE(fares.isNull()) << "the fares' phase, lamp dark";
    ASSERT_FALSE(child.isNull()) << "the child fares' phase, lamp lit";
    EXPECT_EQ(litCells(child), cellsUpTo(5));
    for (int n = 1; n <= 4; ++n)
        EXPECT_GT(difference(fares, child, at2x(screen::cellRect(n))), 0.02) << "cell " << n << " shows its child fare";
    EXPECT_EQ(difference(fares, child, at2x(screen::cellRect(5))), 0.0) << "-1 is no fare: the same in both";
    EXPECT_EQ(difference(fares, child, at2x(boardlayout::kStopNameRect)), 0.0);
    // Drawn at twice the size: every pixel of the cells and the stop name is a 2 × 2 block.
    for (const QRect &area : {at2x(screen::cellRect(1)), at2x(boardlayout::kStopNameRect)})
        for (int y = area.top(); y < area.bottom(); y += 2)
            for (int x = area.left(); x < area.right(); x += 2) {
                const QRgb p = child.pixel(x, y);
                ASSERT_TRUE(child.pixel(x + 1, y) == p && child.pixel(x, y + 1) == p && child.pixel(x + 1, y + 1) == p)
                    << x << "," << y;
            }
    keep(fares, QStringLiteral("exhibit-fares.png"));
    keep(child, QStringLiteral("exhibit-child-fares.png"));

    // The phases keep their period: the lamp changes about every 2 s.
    QElapsedTimer timer;
    bool lit = lampLit(run.boardShot());
    timer.start();
    QList<qint64> changes;
    while (changes.size() < 3 && timer.elapsed() < 12000) {
        QThread::msleep(50);
        const bool now = lampLit(run.boardShot());
        if (now != lit)
            changes << timer.elapsed();
        lit = now;
    }
    ASSERT_EQ(changes.size(), 3);
    for (int i = 1; i < 3; ++i) {
        EXPECT_GT(changes[i] - changes[i - 1], 1400) << i;
        EXPECT_LT(changes[i] - changes[i - 1], 2800) << i;
    }

    // F11 full screen on the only screen, at the zoom that fits it (2); Escape back.
    m_x.focus(run.board());
    m_x.key(QStringLiteral("F11"));
    QImage whole;
    for (int i = 0; i < 40 && run.boardGeometry() != QRect(0, 0, 1920, 1080); ++i)
        QThread::msleep(100);
    EXPECT_EQ(run.boardGeometry(), QRect(0, 0, 1920, 1080));
    QThread::msleep(300);
    whole = m_x.screenshot();
    EXPECT_EQ(whole.pixel(5, 5), qRgb(0, 0, 0)) << "black around the board";
    EXPECT_EQ(litCells(whole.copy(270, 292, 1380, 496)), cellsUpTo(5)) << "the board centred";
    m_x.key(QStringLiteral("Escape"));
    for (int i = 0; i < 40 && run.boardGeometry() != QRect(0, 0, 1380, 496); ++i)
        QThread::msleep(100);
    EXPECT_EQ(run.boardGeometry(), QRect(0, 0, 1380, 496));
    // Ctrl+Minus: back to its own size.
    m_x.key(QStringLiteral("ctrl+minus"));
    for (int i = 0; i < 40 && run.boardGeometry() != QRect(0, 0, 690, 248); ++i)
        QThread::msleep(100);
    EXPECT_EQ(run.boardGeometry(), QRect(0, 0, 690, 248));

    ASSERT_TRUE(run.closePanel(true));
    EXPECT_EQ(run.waitForExit(), 0) << run.output().toStdString();
    const QSettings saved(m_dir.filePath(QStringLiteral("K100.ini")), QSettings::IniFormat);
    EXPECT_EQ(saved.value(QStringLiteral("board/zoom")).toInt(), 1);
    EXPECT_EQ(saved.value(QStringLiteral("board/fullScreen")).toString(), QStringLiteral("false"));
    EXPECT_EQ(saved.value(QStringLiteral("alternation/fares")).toString(), QStringLiteral("child"));
    EXPECT_EQ(saved.value(QStringLiteral("alternation/periodSeconds")).toInt(), 2);
    EXPECT_EQ(run.settingsBytes().size(), firstStartSettingsSize()) << "the .in4 as ever";
}

} // namespace
