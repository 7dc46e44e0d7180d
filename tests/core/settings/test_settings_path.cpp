/*
 * Checks which folder the settings are read from, first as a decision table over three booleans,
 * then with real files in a temporary folder. The second test creates the files one at a time, so
 * each expectation depends on the files made before it. It changes the process-wide
 * XDG_CONFIG_HOME and puts it back at the end.
 */
#include "core/platform/AppInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SettingsPlace, ReadsWhereTheLastSaveWent)
{
    using appinfo::SettingsPlace;
    struct Case
    {
        // In argument order: folder writable, file beside the executable, file in the user's
        // folder. When both files exist, writable decides: 1,1,1 reads beside, 0,1,1 the user's.
        bool writable, beside, own;
        SettingsPlace place;
    };
    const Case cases[] = {
        {true, false, false, SettingsPlace::BesideExecutable},
        {true, true, false, SettingsPlace::BesideExecutable},
        {true, true, true, SettingsPlace::BesideExecutable},
        {true, false, true, SettingsPlace::UserFolder}, // saved there while the folder was read-only
        {false, false, false, SettingsPlace::UserFolder},
        {false, true, false, SettingsPlace::BesideExecutable}, // settings shipped with the installation
        {false, true, true, SettingsPlace::UserFolder},        // the user's own saves win
        {false, false, true, SettingsPlace::UserFolder},
    };
    for (const Case &c : cases)
        EXPECT_EQ(appinfo::settingsReadPlace(c.writable, c.beside, c.own), c.place) << c.writable << c.beside << c.own;
}

TEST(SettingsPlace, FileIsNamedAfterTheExecutable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    QDir(dir.path()).mkdir(QStringLiteral("bin"));
    // K3000.bin gives K3000.in4: the suffix is replaced, not appended.
    appinfo::setExecutablePath(dir.filePath(QStringLiteral("bin/K3000.bin")));

    const QString beside = dir.filePath(QStringLiteral("bin/K3000.in4"));
    const QString own = dir.filePath(QStringLiteral("config/kestrova/K3000.in4"));
    EXPECT_EQ(appinfo::userConfigDir(), dir.filePath(QStringLiteral("config/kestrova")));
    EXPECT_EQ(appinfo::settingsWritePath(), beside);
    EXPECT_EQ(appinfo::settingsReadPath(), beside);
    QDir().mkpath(QFileInfo(own).absolutePath());
    // The temporary QFile closes at once and leaves an empty file; its existence alone switches
    // the read path.
    QFile(own).open(QIODevice::WriteOnly);
    EXPECT_EQ(appinfo::settingsReadPath(), own);
    QFile(beside).open(QIODevice::WriteOnly);
    EXPECT_EQ(appinfo::settingsReadPath(), beside);

    // A relative XDG_CONFIG_HOME is not a configuration folder.
    qputenv("XDG_CONFIG_HOME", "relative/path");
    EXPECT_EQ(appinfo::userConfigDir(), QDir::homePath() + QStringLiteral("/.config/kestrova"));

    // A null value means the variable was unset, which differs from set but empty.
    if (oldXdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldXdg);
}

} // namespace
