// An installation into a temporary prefix: the programs stripped, the shipped
// files, the desktop entry, the AppStream description and the icon where a
// Linux desktop looks for them, the README with the files it links to; the
// installed program running from there, started in another folder, on the
// installed sample routes; an ordinary user's first start, whose settings
// folder does not exist yet, beside a bin folder they cannot write; and a
// start without a display.
#include "E2eFixture.h"
#include "InstallSupport.h"

#include "core/settings/SettingsFile.h"

#include <QRegularExpression>
#include <QSettings>

namespace {

using E2eInstall = E2eTest;
using install::runTool;

const QPoint kTapeNext(201, 123); // 送り of the announcement tape

// Installs the build into prefix; false with the log on failure.
::testing::AssertionResult installInto(const QString &build, const QString &prefix)
{
    const install::ToolResult r =
        runTool(QStringLiteral("cmake"), {QStringLiteral("--install"), build, QStringLiteral("--prefix"), prefix});
    if (r.code == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << r.output.toStdString();
}

TEST_F(E2eInstall, TheInstalledProgramRunsAndFindsItsShippedFiles)
{
    const QString prefix = m_dir.filePath(QStringLiteral("prefix"));
    ASSERT_TRUE(installInto(m_build, prefix));

    const QDir p(prefix);
    for (const char *file :
         {"bin/kestrova", "bin/kestrova-route", "share/kestrova/plugins/standard.4SP",
          "share/kestrova/plugins/barcode-company.4SP", "share/kestrova/samples/12.hy3", "share/kestrova/samples/7.hy3",
          "share/kestrova/samples/12tp.csv", "share/kestrova/samples/12.csv", "share/kestrova/speech/readings.tsv",
          "share/applications/kestrova.desktop", "share/icons/hicolor/scalable/apps/kestrova.svg",
          "share/metainfo/org.kestrova.Kestrova.metainfo.xml", "share/doc/kestrova/README.md"})
        EXPECT_TRUE(QFileInfo(p.filePath(QLatin1String(file))).isFile()) << file;
    EXPECT_TRUE(QFileInfo(p.filePath(QStringLiteral("bin/kestrova"))).isExecutable());

    // Stripped: no symbol table, no debugging sections.
    for (const char *program : {"bin/kestrova", "bin/kestrova-route"}) {
        const install::ToolResult sections =
            runTool(QStringLiteral("readelf"), {QStringLiteral("-S"), p.filePath(QLatin1String(program))});
        ASSERT_EQ(sections.code, 0) << sections.output.toStdString();
        EXPECT_FALSE(sections.output.contains(QStringLiteral(".symtab"))) << program;
        EXPECT_FALSE(sections.output.contains(QStringLiteral(".debug_"))) << program;
    }

    // Every relative link of the installed README leads to an installed file.
    QFile readme(p.filePath(QStringLiteral("share/doc/kestrova/README.md")));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    int links = 0;
    static const QRegularExpression link(QStringLiteral(R"(\]\(([^)#\s]+)\))"));
    for (auto m = link.globalMatch(text); m.hasNext();) {
        const QString target = m.next().captured(1);
        if (target.contains(QStringLiteral("://")))
            continue;
        ++links;
        EXPECT_TRUE(QFileInfo(p.filePath(QStringLiteral("share/doc/kestrova/") + target)).isFile())
            << target.toStdString();
    }
    EXPECT_GE(links, 2) << "the screenshot and the plugin format at least";

    QSettings entry(p.filePath(QStringLiteral("share/applications/kestrova.desktop")), QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(entry.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
    EXPECT_EQ(entry.value(QStringLiteral("Exec")).toString(), QStringLiteral("kestrova"));
    EXPECT_EQ(entry.value(QStringLiteral("Icon")).toString(), QStringLiteral("kestrova"));
    // The desktop entry and the AppStream description as their own validators see them.
    const install::ToolResult desktop = runTool(QStringLiteral("desktop-file-validate"),
                                                {p.filePath(QStringLiteral("share/applications/kestrova.desktop"))});
    EXPECT_EQ(desktop.code, 0) << desktop.output.toStdString();
    EXPECT_FALSE(desktop.output.contains(QStringLiteral("error:"))) << desktop.output.toStdString();
    EXPECT_FALSE(desktop.output.contains(QStringLiteral("warning:"))) << desktop.output.toStdString();
    const install::ToolResult metainfo =
        runTool(QStringLiteral("appstreamcli"),
                {QStringLiteral("validate"), QStringLiteral("--no-net"),
                 p.filePath(QStringLiteral("share/metainfo/org.kestrova.Kestrova.metainfo.xml"))});
    EXPECT_EQ(metainfo.code, 0) << metainfo.output.toStdString();

    // The installed program, started in a folder without fare data (as from
    // the desktop menu) and watched for the files it opens.
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString trace = m_dir.filePath(QStringLiteral("opened.txt"));
    const QString wrapper = m_dir.filePath(QStringLiteral("traced-kestrova"));
    ASSERT_TRUE(install::writeWrapper(wrapper, QStringLiteral("strace -f -qq -e trace=openat -o '%1' '%2'")
                                                   .arg(trace, p.filePath(QStringLiteral("bin/kestrova")))));
    KestrovaRun run(m_x, elsewhere, wrapper, false);
    ASSERT_TRUE(run.start()) << run.error().toStdString();

    const QImage stop1 = setRouteTwelve(run);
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

// Installed by root, started by an ordinary user with an empty home: first
// with no ~/.config at all, then with ~/.config but no kestrova/ in it.
TEST_F(E2eInstall, AnOrdinaryUsersFirstStartShowsNoErrorAndRunsTheSamples)
{
    const install::User user = install::nobody();
    if (!user.ok)
        GTEST_SKIP() << "needs root, the user nobody and setpriv";
    ASSERT_TRUE(install::letOthersThrough(m_dir.path()));
    const QString prefix = m_dir.filePath(QStringLiteral("prefix"));
    ASSERT_TRUE(installInto(m_build, prefix));
    const QString bin = prefix + QStringLiteral("/bin");

    for (const bool configFolder : {false, true}) {
        SCOPED_TRACE(configFolder ? "~/.config without kestrova/" : "no ~/.config");
        const QString tag = configFolder ? QStringLiteral("2") : QStringLiteral("1");
        const QString home = m_dir.filePath(QStringLiteral("home") + tag);
        const QString runtime = m_dir.filePath(QStringLiteral("runtime") + tag);
        ASSERT_TRUE(install::makeOwnFolder(home, user));
        ASSERT_TRUE(install::makeOwnFolder(runtime, user));
        if (configFolder) {
            ASSERT_TRUE(install::makeOwnFolder(home + QStringLiteral("/.config"), user));
        }
        // Not writable for the user: the settings cannot go beside the program.
        const install::ToolResult probe =
            runTool(QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=%1").arg(user.uid), QStringLiteral("--regid=%1").arg(user.gid),
                     QStringLiteral("--clear-groups"), QStringLiteral("test"), QStringLiteral("-w"), bin});
        ASSERT_NE(probe.code, 0) << "the bin folder is writable for the user";

        const QString start = m_dir.filePath(QStringLiteral("start") + tag);
        ASSERT_TRUE(QDir().mkpath(start));
        const QString wrapper = m_dir.filePath(QStringLiteral("as-user-") + tag);
        ASSERT_TRUE(
            install::writeWrapper(wrapper, install::asUser(user, home, runtime, bin + QStringLiteral("/kestrova"))));
        KestrovaRun run(m_x, start, wrapper, false);
        ASSERT_TRUE(run.start()) << run.error().toStdString();
        // No message box: it would carry the program's title.
        EXPECT_TRUE(m_x.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                        QStringLiteral("--name"), QStringLiteral("^Kestrova$")})
                        .trimmed()
                        .isEmpty());
        const QImage stop1 = setRouteTwelve(run);
        EXPECT_EQ(litCells(stop1), QList<int>{1}) << "route 12 from the shipped samples, started elsewhere";
        ASSERT_TRUE(run.closePanel(true));
        EXPECT_EQ(run.waitForExit(), 0) << run.output().toStdString();
        EXPECT_FALSE(run.output().contains(QStringLiteral("エラー"))) << run.output().toStdString();

        const QString saved = home + QStringLiteral("/.config/kestrova/kestrova.in4");
        EXPECT_TRUE(install::ownedBy(saved, user)) << "the first quit creates the user's settings";
        EXPECT_FALSE(QFile::exists(bin + QStringLiteral("/kestrova.in4")));
        QFile f(saved);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        SettingsRecord r;
        decodeSettings(f.readAll(), r);
        EXPECT_EQ(r.options.fareFolder, prefix + QStringLiteral("/share/kestrova/samples"));
        EXPECT_EQ(r.options.tapeFolder, prefix + QStringLiteral("/share/kestrova/samples"));
    }
}

TEST_F(E2eInstall, WithoutADisplayItSaysSoAndExitsOne)
{
    struct Case
    {
        const char *name;
        QString display; // "" for none
    };
    // A display number no test session takes, with no server behind it.
    const QString absent = QStringLiteral(":59999");
    ASSERT_FALSE(QFile::exists(QStringLiteral("/tmp/.X11-unix/X59999")));
    const Case cases[] = {{"no DISPLAY", QString()}, {"a display that does not answer", absent}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        if (!c.display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), c.display);
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(m_exe, {});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString said = QString::fromLocal8Bit(p.readAll());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << said.toStdString();
        EXPECT_EQ(p.exitCode(), 1) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("needs an X11 or Wayland display"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("Reinstalling"))) << said.toStdString();
        EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("config")))) << "nothing was saved";
    }
}

} // namespace
