// An installation into a temporary prefix: the program, its shipped files, the
// desktop entry and the icon where a Linux desktop looks for them, and the
// installed program running from there on the installed sample routes,
// finding its shipped files beside its own location.
#include "E2eFixture.h"

#include <QProcess>
#include <QSettings>

namespace {

using E2eInstall = E2eTest;

const QPoint kTapeNext(201, 123); // 送り of the announcement tape

QString runTool(const QString &program, const QStringList &args, int *exitCode, int timeoutMs = 60000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
    }
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAll());
}

TEST_F(E2eInstall, TheInstalledProgramRunsAndFindsItsShippedFiles)
{
    const QString prefix = m_dir.filePath(QStringLiteral("prefix"));
    int code = 0;
    const QString log = runTool(QStringLiteral("cmake"),
                                {QStringLiteral("--install"), m_build, QStringLiteral("--prefix"), prefix}, &code);
    ASSERT_EQ(code, 0) << log.toStdString();

    const QDir p(prefix);
    for (const char *file :
         {"bin/kestrova", "bin/kestrova-route", "share/kestrova/plugins/standard.4SP",
          "share/kestrova/plugins/barcode-company.4SP", "share/kestrova/samples/12.hy3", "share/kestrova/samples/7.hy3",
          "share/kestrova/samples/12tp.csv", "share/kestrova/samples/12.csv", "share/kestrova/speech/readings.tsv",
          "share/applications/kestrova.desktop", "share/icons/hicolor/scalable/apps/kestrova.svg",
          "share/doc/kestrova/README.md", "share/doc/kestrova/plugin-format.md", "bin/kestrova-ctl",
          "share/man/man1/kestrova-ctl.1", "share/dbus-1/interfaces/io.kestrova.Unit.xml"})
        EXPECT_TRUE(QFileInfo(p.filePath(QLatin1String(file))).isFile()) << file;
    EXPECT_TRUE(QFileInfo(p.filePath(QStringLiteral("bin/kestrova"))).isExecutable());

    QSettings entry(p.filePath(QStringLiteral("share/applications/kestrova.desktop")), QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(entry.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
    EXPECT_EQ(entry.value(QStringLiteral("Exec")).toString(), QStringLiteral("kestrova"));
    EXPECT_EQ(entry.value(QStringLiteral("Icon")).toString(), QStringLiteral("kestrova"));

    // The installed program, started in the installed samples' folder (its
    // fare-data folder is empty at first: the current folder), watched for
    // the files it opens.
    const QString samples = p.filePath(QStringLiteral("share/kestrova/samples"));
    const QString trace = m_dir.filePath(QStringLiteral("opened.txt"));
    const QString wrapper = m_dir.filePath(QStringLiteral("traced-kestrova"));
    {
        QFile w(wrapper);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write(QStringLiteral("#!/bin/sh\nexec strace -f -qq -e trace=openat -o '%1' '%2' \"$@\"\n")
                    .arg(trace, p.filePath(QStringLiteral("bin/kestrova")))
                    .toLocal8Bit());
        w.close();
        QFile::setPermissions(wrapper, QFile::permissions(wrapper) | QFileDevice::ExeOwner);
    }
    KestrovaRun run(m_x, samples, wrapper, false);
    ASSERT_TRUE(run.start()) << run.error().toStdString();

    run.keypad({QStringLiteral("系統"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("区間"),
                QStringLiteral("1")});
    run.clickPanel(screen::kKeypadReset, 0);
    const QImage stop1 = boardWhen(run, [](const QImage &b) { return litCells(b) == QList<int>{1}; });
    EXPECT_EQ(litCells(stop1), QList<int>{1}) << "route 12 from the installed samples";
    // The first announcement: speaking it reads the shipped readings.
    run.clickPanel(kTapeNext, 1500);

    ASSERT_TRUE(run.closePanel(true));
    EXPECT_EQ(run.waitForExit(), 0) << run.output().toStdString();
    // The settings file beside the installed program (its folder is writable here).
    EXPECT_GE(QFileInfo(p.filePath(QStringLiteral("bin/kestrova.in4"))).size(), 538);

    QFile opened(trace);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    const QString calls = QString::fromLocal8Bit(opened.readAll());
    EXPECT_TRUE(calls.contains(QDir::cleanPath(p.filePath(QStringLiteral("share/kestrova/speech/readings.tsv")))))
        << "the readings are found beside the installed program";
    EXPECT_FALSE(calls.contains(m_build + QStringLiteral("/share"))) << "nothing is taken from the build folder";
}

} // namespace
