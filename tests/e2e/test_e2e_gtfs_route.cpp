// The README's worked example: a route that exists only in a GTFS-JP feed is
// imported with kestrova-route and run in the simulator.
#include "E2eFixture.h"

#include <QProcess>

namespace {

using E2eGtfsRoute = E2eTest;

TEST_F(E2eGtfsRoute, ARouteImportedFromTheSampleFeedRunsOnTheBoard)
{
    // The folder a first start reads its routes from, made the test's own:
    // the shipped files linked one by one, the imported route beside them.
    const QString share = m_dir.filePath(QStringLiteral("share/kestrova"));
    const QString shipped = QFileInfo(share).symLinkTarget();
    ASSERT_TRUE(QFile::remove(share));
    ASSERT_TRUE(QDir().mkpath(share + QStringLiteral("/samples")));
    for (const QString &entry : QDir(shipped).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry != QStringLiteral("samples")) {
            ASSERT_TRUE(QFile::link(QDir(shipped).filePath(entry), QDir(share).filePath(entry)));
        }
    }
    for (const QString &entry : QDir(shipped + QStringLiteral("/samples")).entryList(QDir::Files))
        ASSERT_TRUE(
            QFile::link(shipped + QStringLiteral("/samples/") + entry, share + QStringLiteral("/samples/") + entry));
    const QString routes = samplesFolder();

    // kestrova-route import-gtfs samples/gtfs FOLDER --route 21
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    tool.setProcessEnvironment(env);
    tool.start(QDir(m_build).filePath(QStringLiteral("kestrova-route")),
               {QStringLiteral("import-gtfs"),
                qEnvironmentVariable("KESTROVA_SOURCE_DIR") + QStringLiteral("/samples/gtfs"), routes,
                QStringLiteral("--route"), QStringLiteral("21")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    for (const char *file : {"21.hy3", "21tp.csv", "21.csv"})
        EXPECT_TRUE(QFileInfo(QDir(routes).filePath(QLatin1String(file))).isFile()) << file;

    KestrovaRun run(m_x, m_dir.path(), m_exe);
    ASSERT_TRUE(run.start()) << run.error().toStdString();
    run.keypad({QStringLiteral("系統"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("区間"),
                QStringLiteral("1")});
    run.clickPanel(screen::kKeypadReset, 800);

    // Stop 1, 汐見台駅前: cell 1 shows where ticket 1 is taken.
    const QImage stop1 = boardWhen(run, [](const QImage &b) { return litCells(b) == QList<int>{1}; });
    EXPECT_EQ(litCells(stop1), QList<int>{1});
    EXPECT_GT(stopNameDots(stop1), 50);
    // Stop 2, 県立総合医療センター前: the fare from zone 1 and the new ticket 2.
    run.clickPanel(screen::kDataForward);
    const QImage stop2 = boardWhen(run, [](const QImage &b) { return litCells(b) == cellsUpTo(2); });
    EXPECT_EQ(litCells(stop2), cellsUpTo(2));
    // Stop 3, 温泉「ゆらぎの湯」, the last: three fares, and its name scrolling by.
    run.clickPanel(screen::kDataForward);
    const QImage stop3 = boardWhen(
        run, [](const QImage &b) { return litCells(b) == cellsUpTo(3) && stopNameDots(b) > 50; }, 12000);
    EXPECT_EQ(litCells(stop3), cellsUpTo(3));
    EXPECT_GT(stopNameDots(stop3), 50);

    // For the README: the board on the imported route, the panel below it.
    keepScreenshot(stop3, run.panelShot(), QStringLiteral("gtfs-route.png"));

    ASSERT_TRUE(run.closePanel(true));
    EXPECT_EQ(run.waitForExit(), 0) << run.output().toStdString();
}

} // namespace
