// The real program started again while it runs: a second start of the same
// model brings the running one to the front, says so and ends, saving
// nothing; a different model runs beside it; a start after the first was
// killed runs as ever. No session bus: the runs ask each other over a local
// socket.
#include "E2eFixture.h"

#include "core/settings/SettingsFile.h"

#include <csignal>

namespace {

class E2eSecondStart : public E2eTest
{
protected:
    // A run of the program at exe, in the test's folder, without a session bus.
    std::unique_ptr<KestrovaRun> run(const QString &exe) const
    {
        auto r = std::make_unique<KestrovaRun>(m_x, m_dir.path(), exe, false);
        r->ownWindowsOnly();
        r->unsetEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return r;
    }

    // The program copied as model name into the test's folder.
    QString model(const QString &name) const
    {
        const QString exe = m_dir.filePath(name);
        EXPECT_TRUE(QFile::copy(m_exe, exe));
        QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeOwner);
        return exe;
    }

    // The run whose window is in front on the screen where the board shows its own picture.
    QString boardInFront(const KestrovaRun &any) const
    {
        return m_x.windowAt(any.boardGeometry().topLeft() + screen::kBoardSurface);
    }
    QString panelInFront(const KestrovaRun &any) const
    {
        return m_x.windowAt(any.panelGeometry().topLeft() + screen::kKeypadBackground);
    }

    QString lockPath(const QString &name) const { return m_dir.filePath(name + QStringLiteral(".in4.lock")); }
};

TEST_F(E2eSecondStart, ASecondStartOfTheSameModelBringsTheRunningOneToTheFrontAndEnds)
{
    const std::unique_ptr<KestrovaRun> first = run(model(QStringLiteral("K100")));
    ASSERT_TRUE(first->start()) << first->error().toStdString();
    // Another model over it: its windows open at the same places.
    const std::unique_ptr<KestrovaRun> other = run(model(QStringLiteral("K200")));
    ASSERT_TRUE(other->start()) << other->error().toStdString();
    ASSERT_EQ(other->boardGeometry(), first->boardGeometry());
    ASSERT_EQ(boardInFront(*first), other->board());
    ASSERT_EQ(panelInFront(*first), other->panel());

    const std::unique_ptr<KestrovaRun> second = run(first->executablePath());
    ASSERT_TRUE(second->launch());
    const QString box = m_x.waitForWindow(QStringLiteral("^Kestrova$"), 20000, second->pid());
    ASSERT_FALSE(box.isEmpty()) << "no message box; the program said: " << second->output().toStdString();
    // The first's windows in front of the other model's, the second's none.
    EXPECT_EQ(boardInFront(*first), first->board());
    EXPECT_EQ(panelInFront(*first), first->panel());
    EXPECT_TRUE(m_x.waitForWindow(QStringLiteral("^集中操作盤$"), 500, second->pid()).isEmpty());
    EXPECT_EQ(second->output(), QStringLiteral("K100: already running (process %1), brought to the front; this "
                                               "start ends\n")
                                    .arg(first->pid()));
    EXPECT_TRUE(second->running()) << "the message waits for its answer";
    m_x.focus(box);
    m_x.key(QStringLiteral("Return"));
    EXPECT_EQ(second->waitForExit(), 1);
    EXPECT_FALSE(QFile::exists(first->settingsPath())) << "the second start saves nothing";

    // The first runs on: route 12 from the keypad, and its own quit saves.
    EXPECT_EQ(litCells(setRouteTwelve(*first)), QList<int>{1});
    ASSERT_TRUE(first->closePanel(true));
    EXPECT_EQ(first->waitForExit(), 0);
    EXPECT_EQ(first->settingsBytes().size(), firstStartSettingsSize());
    EXPECT_FALSE(QFile::exists(lockPath(QStringLiteral("K100")))) << "the lock goes with the run";
    EXPECT_TRUE(other->running());
}

TEST_F(E2eSecondStart, TwoModelsRunSideBySideAndEachSavesItsOwnSettings)
{
    const std::unique_ptr<KestrovaRun> k100 = run(model(QStringLiteral("K100")));
    ASSERT_TRUE(k100->start()) << k100->error().toStdString();
    const std::unique_ptr<KestrovaRun> k200 = run(model(QStringLiteral("K200")));
    ASSERT_TRUE(k200->start()) << k200->error().toStdString();
    EXPECT_TRUE(m_x.waitForWindow(QStringLiteral("^Kestrova$"), 1000, k200->pid()).isEmpty()) << "no message";
    EXPECT_FALSE(k200->output().contains(QStringLiteral("already running")));
    m_x.drag(k200->board(), screen::kBoardSurface, screen::kBoardSurface + QPoint(0, 300));

    // Each runs its own trip: route 12 on K200 (whose panel is in front), nothing on K100.
    EXPECT_EQ(litCells(setRouteTwelve(*k200)), QList<int>{1});
    EXPECT_EQ(litCells(k100->boardShot()), QList<int>());
    ASSERT_TRUE(k200->closePanel(true));
    EXPECT_EQ(k200->waitForExit(), 0);
    ASSERT_TRUE(k100->closePanel(true));
    EXPECT_EQ(k100->waitForExit(), 0);
    // Each file holds its own board's place.
    SettingsRecord a, b;
    decodeSettings(k100->settingsBytes(), a);
    decodeSettings(k200->settingsBytes(), b);
    EXPECT_EQ(a.board, (BoardBlock{0, 0}));
    EXPECT_EQ(b.board, (BoardBlock{0, 300 * 15}));
}

TEST_F(E2eSecondStart, AStartAfterTheRunningOneWasKilledRunsAsEver)
{
    const QString exe = model(QStringLiteral("K100"));
    const std::unique_ptr<KestrovaRun> first = run(exe);
    ASSERT_TRUE(first->start()) << first->error().toStdString();
    ASSERT_EQ(::kill(pid_t(first->pid()), SIGKILL), 0);
    first->waitForExit();
    ASSERT_TRUE(QFile::exists(lockPath(QStringLiteral("K100")))) << "a crash leaves its lock file";

    const std::unique_ptr<KestrovaRun> again = run(exe);
    ASSERT_TRUE(again->start()) << again->error().toStdString();
    EXPECT_TRUE(m_x.waitForWindow(QStringLiteral("^Kestrova$"), 1000, again->pid()).isEmpty()) << "no message";
    EXPECT_FALSE(again->output().contains(QStringLiteral("already running")));
    QFile lock(lockPath(QStringLiteral("K100")));
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    EXPECT_EQ(lock.readAll(), QByteArray::number(again->pid()) + '\n');
    lock.close();
    EXPECT_EQ(litCells(setRouteTwelve(*again)), QList<int>{1});
    ASSERT_TRUE(again->closePanel(true));
    EXPECT_EQ(again->waitForExit(), 0);
}

} // namespace
