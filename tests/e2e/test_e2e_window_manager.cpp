// Under a window manager, which frames the windows only once they are mapped:
// the first start puts the framed control panel exactly in the screen's
// bottom-right corner, ">>" there widens it to the left, and the place saved
// at the quit is where the next start puts it, start after start.
#include "E2eFixture.h"

namespace {

using E2eWindowManager = E2eTest;

// The panel's frame once it satisfies the condition (the program places the
// panel again at its first paint), or as it is after a few seconds.
QRect frameWhen(const XSession &x, const QString &panel, const std::function<bool(const QRect &)> &condition)
{
    QRect frame;
    for (int waited = 0; waited <= 5000; waited += 100) {
        frame = x.frameGeometry(panel);
        if (condition(frame))
            break;
        QThread::msleep(100);
    }
    return frame;
}

TEST_F(E2eWindowManager, PanelFrameInTheCornerAndBackWhereItWasAfterARestart)
{
    ASSERT_TRUE(m_x.startWindowManager()) << "openbox did not manage the screen";
    QRect framed;
    {
        KestrovaRun run(m_x, m_dir.path(), m_exe);
        ASSERT_TRUE(run.start()) << run.error().toStdString();
        framed = frameWhen(m_x, run.panel(), [](const QRect &f) { return f.right() == 1279 && f.bottom() == 799; });
        // A frame of its own: the test would prove nothing without one.
        ASSERT_GT(framed.height(), run.panelGeometry().height());
        EXPECT_EQ(framed.right(), 1279);
        EXPECT_EQ(framed.bottom(), 799);
        // The window manager keeps the panel out of the task bar, as it asks.
        EXPECT_TRUE(
            m_x.run(QStringLiteral("xprop"), {QStringLiteral("-id"), run.panel(), QStringLiteral("_NET_WM_STATE")})
                .contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")));
        // ">>" in the corner grows the framed panel to the left: the preview
        // is on the screen. "<<" gives the corner back.
        run.clickPanel(screen::kPreview, 300);
        const QRect open = frameWhen(m_x, run.panel(), [&](const QRect &f) { return f.width() > framed.width(); });
        EXPECT_EQ(open.right(), 1279);
        EXPECT_EQ(open.bottom(), 799);
        EXPECT_EQ(open.width() - framed.width(), 600 - 359) << "9000 twips against 5385";
        run.clickPanel(screen::kPreview, 300); // "<<", where ">>" was in the window
        EXPECT_EQ(frameWhen(m_x, run.panel(), [&](const QRect &f) { return f == framed; }), framed);
        ASSERT_TRUE(run.closePanel(true));
        EXPECT_EQ(run.waitForExit(), 0) << run.output().toStdString();
    }
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE(start);
        KestrovaRun run(m_x, m_dir.path(), m_exe);
        ASSERT_TRUE(run.start()) << run.error().toStdString();
        EXPECT_EQ(frameWhen(m_x, run.panel(), [&](const QRect &f) { return f == framed; }), framed);
        ASSERT_TRUE(run.closePanel(true));
        EXPECT_EQ(run.waitForExit(), 0) << run.output().toStdString();
    }
}

} // namespace
