// Full screen on a chosen monitor, with two of them (a 1920 × 1080 one on
// the left and a 3840 × 2160 one on its right, as the offscreen platform is
// given them): the menu lists both, each gives the board the zoom that fits
// it, F11 takes the one the board stands on, and a monitor that is gone
// gives way to that one.
#include "core/board/BoardLayout.h"
#include "gui/board/BoardViewMenu.h"
#include "support/ProgramTest.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace {

using BoardMonitorsTest = ProgramTest;

QScreen *screenNamed(const QString &name)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

TEST_F(BoardMonitorsTest, EachMonitorOfTheMenuShowsTheBoardFullScreenAtTheZoomThatFitsIt)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the offscreen platform's two monitors";
    ASSERT_NE(screenNamed(QStringLiteral("right")), nullptr);
    board().applyWindowShape();
    board().move(100, 50);
    std::unique_ptr<QMenu> menu = boardviewmenu::make(&board(), settings());
    QAction *left = menu->findChild<QAction *>(QStringLiteral("screen:left"));
    QAction *right = menu->findChild<QAction *>(QStringLiteral("screen:right"));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->text().contains(QStringLiteral("3840 × 2160")));

    right->trigger();
    EXPECT_EQ(settings().boardView().screenName, QStringLiteral("right"));
    EXPECT_EQ(board().screen(), screenNamed(QStringLiteral("right")));
    EXPECT_EQ(board().geometry(), QRect(1920, 0, 3840, 2160));
    EXPECT_EQ(board().zoom(), 5);
    EXPECT_EQ(board().boardRect(), QRect(195, 460, 3450, 1240));
    EXPECT_EQ(board().cell(50)->geometry().bottomRight(), QPoint(195 + 5 * 673 - 1, 460 + 5 * 213 - 1));

    left->trigger();
    EXPECT_EQ(board().geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(board().zoom(), 2);
    EXPECT_EQ(board().boardRect(), QRect(270, 292, 1380, 496));

    settings().leaveFullScreen();
    EXPECT_EQ(board().geometry(), QRect(100, 50, 690, 248));
    EXPECT_EQ(board().mask(), QRegion(0, 0, 690, 248));
}

TEST_F(BoardMonitorsTest, FullScreenWithoutItsMonitorTakesTheOneTheBoardStandsOn)
{
    board().show();
    board().move(2400, 300);
    QApplication::processEvents();
    ASSERT_EQ(board().screen(), screenNamed(QStringLiteral("right")));
    QTest::keyClick(&board(), Qt::Key_F11);
    EXPECT_EQ(settings().boardView().screenName, QStringLiteral("right"));
    EXPECT_EQ(board().geometry(), QRect(1920, 0, 3840, 2160));
    QTest::keyClick(&board(), Qt::Key_Escape);
    EXPECT_EQ(board().geometry(), QRect(2400, 300, 690, 248));

    // A monitor saved in the file and not connected now.
    settings().showFullScreen(QStringLiteral("HDMI-9"));
    EXPECT_TRUE(board().shownFullScreen());
    EXPECT_EQ(board().geometry(), QRect(1920, 0, 3840, 2160));
    EXPECT_EQ(settings().boardView().screenName, QStringLiteral("HDMI-9")) << "kept for when it comes back";
}

} // namespace
