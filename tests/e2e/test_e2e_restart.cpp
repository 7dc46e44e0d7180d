// What a person changes in one run comes back in the next: the board's place,
// the panel's state and the options. Answering No to the quit changes nothing,
// and the save of an unchanged run is the same file again.
#include "E2eFixture.h"

#include "core/settings/SettingsFile.h"

#include <QFileInfo>

namespace {

using E2eRestart = E2eTest;

// The parts of the panel whose looks say its saved state.
const QRect kEntryPanel(2, 0, 133, 171);
const QRect kLateNightBox(235, 127, 18, 16); // the check box's square

TEST_F(E2eRestart, ASecondStartRestoresWhatTheFirstChangedAndNoChangesNothing)
{
    QByteArray firstSave;
    QRect panelAtQuit;
    QImage panelAtQuitShot;
    {
        KestrovaRun run(m_x, m_dir.path(), m_exe);
        ASSERT_TRUE(run.start()) << run.error().toStdString();
        const QImage before = run.panelShot();

        // The board dragged by its picture.
        m_x.drag(run.board(), screen::kBoardSurface, screen::kBoardSurface + QPoint(100, 50));
        QThread::msleep(300);
        EXPECT_EQ(run.boardGeometry().topLeft(), QPoint(100, 50));

        // The panel: a longer rest, late-night fare, the list panel in front.
        run.clickPanel(screen::kRestTrough);
        run.clickPanel(screen::kLateNight);
        run.doubleClickPanel(screen::kKeypadBackground);
        const QImage changed = run.panelShot();
        EXPECT_GT(difference(before, changed, kEntryPanel), 0.1) << "the list panel came to the front";
        EXPECT_GT(difference(before, changed, kLateNightBox), 0.01) << "late-night fare ticked";
        EXPECT_GT(difference(before, changed, screen::kRestBox), 0.05) << "the rest's value changed";

        // The options: the ticket numbers switched off.
        run.clickPanel(screen::kSettings, 300);
        const QString options = m_x.waitForWindow(QStringLiteral("^オプション$"), 8000);
        ASSERT_FALSE(options.isEmpty());
        m_x.click(options, screen::kOptionsPage1.x(), screen::kOptionsPage1.y());
        QThread::msleep(150);
        m_x.click(options, screen::kOptionsLabelsShown.x(), screen::kOptionsLabelsShown.y());
        QThread::msleep(150);
        m_x.click(options, screen::kOptionsOk.x(), screen::kOptionsOk.y());
        ASSERT_TRUE(m_x.waitForNoWindow(QStringLiteral("^オプション$")));
        const QImage board = boardWhen(run, [](const QImage &b) { return labelPixels(b, screen::kLabelOff) == 0; });
        EXPECT_EQ(labelPixels(board, screen::kLabelOff), 0) << "no ticket numbers";

        // The preview pane opened last: the panel grows to the right.
        run.clickPanel(screen::kPreview, 300);
        panelAtQuit = run.panelGeometry();
        EXPECT_EQ(panelAtQuit.width(), 594);
        panelAtQuitShot = run.panelShot();

        ASSERT_TRUE(run.closePanel(true));
        EXPECT_EQ(run.waitForExit(), 0) << run.output().toStdString();
        firstSave = run.settingsBytes();
        ASSERT_EQ(firstSave.size(), firstStartSettingsSize());
        SettingsRecord r;
        decodeSettings(firstSave, r);
        EXPECT_EQ(r.board, (BoardBlock{1500, 750}));
        EXPECT_EQ(r.panel.hiddenEntryPanel, 1);
        EXPECT_EQ(r.panel.scrollRest, 500);
        EXPECT_EQ(r.panel.lateNight, 1);
        EXPECT_EQ(r.panel.previewOpen, 1);
        EXPECT_EQ(r.panel.left, panelAtQuit.x() * 15);
        EXPECT_EQ(r.panel.top, panelAtQuit.y() * 15);
        EXPECT_EQ(r.options.ticketLabelsShown, 0);
    }

    KestrovaRun run(m_x, m_dir.path(), m_exe);
    ASSERT_TRUE(run.start()) << run.error().toStdString();
    EXPECT_EQ(run.boardGeometry().topLeft(), QPoint(100, 50));
    EXPECT_EQ(run.panelGeometry(), panelAtQuit);
    const QImage panel = run.panelShot();
    EXPECT_LT(difference(panel, panelAtQuitShot, kEntryPanel), 0.02) << "the list panel in front again";
    EXPECT_LT(difference(panel, panelAtQuitShot, kLateNightBox), 0.02) << "late-night fare still ticked";
    EXPECT_LT(difference(panel, panelAtQuitShot, screen::kRestBox), 0.02) << "the same rest";
    const QImage board = run.boardShot();
    EXPECT_EQ(labelPixels(board, screen::kLabelOff), 0) << "the ticket numbers stay off";
    EXPECT_TRUE(litCells(board).isEmpty());

    // ---- No: nothing changes, nothing is written
    const QDateTime written = QFileInfo(run.settingsPath()).lastModified();
    ASSERT_TRUE(run.closePanel(false));
    QThread::msleep(500);
    EXPECT_TRUE(run.running());
    EXPECT_FALSE(m_x.waitForWindow(QStringLiteral("^集中操作盤$"), 2000).isEmpty());
    EXPECT_EQ(run.boardShot(), board);
    EXPECT_EQ(run.settingsBytes(), firstSave);
    EXPECT_EQ(QFileInfo(run.settingsPath()).lastModified(), written);

    // ---- Yes: a run that changed nothing saves the same bytes
    ASSERT_TRUE(run.closePanel(true));
    EXPECT_EQ(run.waitForExit(), 0) << run.output().toStdString();
    EXPECT_EQ(run.settingsBytes(), firstSave);
}

} // namespace
