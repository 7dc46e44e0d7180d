// A start without a settings file of its own: a missing file, or a missing
// folder on its way, is no error; the folders then point at the shipped
// samples; the pickers open where their box points, else at the shipped files.
#include "core/platform/AppInfo.h"
#include "core/platform/RtError.h"
#include "core/settings/FirstStart.h"
#include "core/settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// XDG_CONFIG_HOME for the length of a test.
class ConfigHome
{
public:
    explicit ConfigHome(const QString &path) : m_old(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path));
    }
    ~ConfigHome()
    {
        if (m_old.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_old);
    }
    ConfigHome(const ConfigHome &) = delete;
    ConfigHome &operator=(const ConfigHome &) = delete;

private:
    QByteArray m_old;
};

TEST(FirstStart, OnlyAMissingFileOrFolderMeansNoSettingsYet)
{
    struct Case
    {
        RtError::Number number;
        bool none;
    };
    const Case cases[] = {
        {RtError::FileNotFound, true},         {RtError::BadFileNameOrNumber, true},
        {RtError::PathNotFound, true},         {RtError::PermissionDenied, false},
        {RtError::PathFileAccessError, false}, {RtError::InvalidPropertyValue, false},
        {RtError::OutOfMemory, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(firststart::meansNoSettingsFile(RtError(c.number)), c.none) << int(c.number);
}

// An installed program whose folder the user cannot write (here one that is
// not there, which not even root can write): its settings are the user's own,
// under a configuration folder that may not exist yet either.
TEST(FirstStart, NoConfigFolderOrNoKestrovaFolderInItIsNoSettingsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    appinfo::setExecutablePath(dir.filePath(QStringLiteral("unwritable/bin/kestrova")));
    const QString config = dir.filePath(QStringLiteral("home/.config"));
    const ConfigHome home(config);

    SettingsRecord record = SettingsRecord::startup();
    record.options.fareFolder = QStringLiteral("untouched");
    const SettingsRecord before = record;
    EXPECT_FALSE(readSettingsFileIfAny(record)) << "no ~/.config at all";
    ASSERT_TRUE(QDir().mkpath(config));
    EXPECT_FALSE(readSettingsFileIfAny(record)) << "~/.config without kestrova/";
    ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/kestrova")));
    EXPECT_FALSE(readSettingsFileIfAny(record)) << "kestrova/ without the file";
    EXPECT_EQ(record, before);

    // A file there is read; a folder in its place is a fault, reported.
    SettingsRecord saved = SettingsRecord::startup();
    saved.options.tapeFolder = QStringLiteral("/srv/tapes");
    writeSettingsFile(config + QStringLiteral("/kestrova/kestrova.in4"), saved);
    EXPECT_TRUE(readSettingsFileIfAny(record));
    EXPECT_EQ(record, saved);
    ASSERT_TRUE(QFile::remove(config + QStringLiteral("/kestrova/kestrova.in4")));
    ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/kestrova/kestrova.in4")));
    try {
        readSettingsFileIfAny(record);
        ADD_FAILURE() << "a folder read as the settings file";
    } catch (const RtError &e) {
        EXPECT_EQ(e.number(), RtError::PathFileAccessError);
    }
}

TEST(FirstStart, FoldersAreTheShippedSamplesWhenThereAreAny)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    appinfo::setExecutablePath(dir.filePath(QStringLiteral("bin/kestrova")));
    OptionsBlock options;
    firststart::setFolders(options);
    EXPECT_EQ(options.fareFolder, QString()) << "nothing shipped: the current folder, as before";
    EXPECT_EQ(options.tapeFolder, QString());
    EXPECT_EQ(firststart::pluginsFolder(), QString());

    // Installed: <prefix>/bin/kestrova with <prefix>/share/kestrova.
    const QString samples = dir.filePath(QStringLiteral("share/kestrova/samples"));
    const QString plugins = dir.filePath(QStringLiteral("share/kestrova/plugins"));
    ASSERT_TRUE(QDir().mkpath(samples));
    ASSERT_TRUE(QDir().mkpath(plugins));
    firststart::setFolders(options);
    EXPECT_EQ(options.fareFolder, samples);
    EXPECT_EQ(options.tapeFolder, samples);
    EXPECT_EQ(firststart::samplesFolder(), samples);
    EXPECT_EQ(firststart::pluginsFolder(), plugins);
    OptionsBlock rest = options;
    rest.fareFolder = rest.tapeFolder = QString();
    EXPECT_EQ(rest, OptionsBlock{}) << "no other option changes";
}

TEST(FirstStart, PickersOpenWhereTheBoxPointsElseAtTheFallback)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("routes"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/standard.4SP");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString fallback = QStringLiteral("/usr/share/kestrova/samples");
    struct Case
    {
        QString text, start;
    };
    const Case cases[] = {
        {QString(), fallback},
        {folder, folder},
        {folder + QLatin1Char('/'), folder},
        {file, file},
        {folder + QStringLiteral("/gone.4SP"), folder},
        {dir.filePath(QStringLiteral("gone/12.hy3")), fallback},
        {dir.filePath(QStringLiteral("gone/")), fallback},
    };
    for (const Case &c : cases)
        EXPECT_EQ(firststart::pickerStart(c.text, fallback), c.start) << c.text.toStdString();
    EXPECT_EQ(firststart::pickerStart(QString(), QString()), QString()) << "the current folder";
}

} // namespace
