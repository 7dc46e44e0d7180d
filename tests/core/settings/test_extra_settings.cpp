// <model>.ini, the settings the settings file has no room for: its place,
// its keys as written and read back, the faults of a broken file, and the
// store's load (one message, naming the file) and save (nothing written
// while there is nothing to keep).
#include "core/platform/AppInfo.h"
#include "core/settings/ExtraSettingsFile.h"
#include "core/settings/Settings.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// An executable K100 in a folder of its own, and a configuration folder.
class ExtraSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("bin")));
        appinfo::setExecutablePath(m_dir.filePath(QStringLiteral("bin/K100")));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }

    QString beside() const { return m_dir.filePath(QStringLiteral("bin/K100.ini")); }
    QString own() const { return m_dir.filePath(QStringLiteral("config/kestrova/K100.ini")); }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        testsupport::writeBytes(path, bytes);
    }

    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
};

ExtraSettings changedSettings()
{
    ExtraSettings s;
    s.view.zoom = 3;
    s.view.fullScreen = true;
    s.view.screenName = QStringLiteral("HDMI-2, left");
    s.view.fullScreenColor = 0x00203040; // RGB 64, 48, 32
    s.alternation.fares = FareAlternation::Ic;
    s.alternation.periodSeconds = 7;
    s.alternation.childRounding = ChildFareRounding::UpToOneYen;
    s.alternation.icFirstColumn = 51;
    return s;
}

TEST_F(ExtraSettingsTest, LiesWhereTheSettingsFileWouldByItsOwnFiles)
{
    EXPECT_EQ(appinfo::extraSettingsReadPath(), beside());
    EXPECT_EQ(appinfo::extraSettingsWritePath(), beside());
    // Saved to the user's folder once (the executable's folder was read-only
    // then): read from there, whatever lies beside the executable as .in4.
    write(own(), "[board]\nzoom=2\n");
    write(m_dir.filePath(QStringLiteral("bin/K100.in4")), QByteArray(538, '\0'));
    EXPECT_EQ(appinfo::extraSettingsReadPath(), own());
    EXPECT_EQ(appinfo::settingsReadPath(), m_dir.filePath(QStringLiteral("bin/K100.in4")));
    write(beside(), "[board]\nzoom=3\n");
    EXPECT_EQ(appinfo::extraSettingsReadPath(), beside());
}

TEST_F(ExtraSettingsTest, WrittenAsDocumentedAndReadBack)
{
    const ExtraSettings s = changedSettings();
    EXPECT_EQ(extrasettings::write(beside(), s), QString());
    const QString text = QString::fromUtf8(testsupport::readBytes(beside()));
    for (const char *line :
         {"[board]", "zoom=3", "fullScreen=true", "screen=\"HDMI-2, left\"", "fullScreenColor=#403020", "[alternation]",
          "fares=ic", "periodSeconds=7", "childRounding=1", "icFirstColumn=51"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.toStdString();
    const extrasettings::ReadResult read = extrasettings::read(beside());
    EXPECT_TRUE(read.found);
    EXPECT_TRUE(read.faults.isEmpty()) << read.faults.join(u'\n').toStdString();
    EXPECT_EQ(read.settings, s);

    // Keys it does not know stay in the file.
    write(beside(), "[board]\nzoom=2\n[mine]\nnote=kept\n");
    EXPECT_EQ(extrasettings::write(beside(), ExtraSettings{}), QString());
    EXPECT_TRUE(testsupport::readBytes(beside()).contains("note=kept"));
    EXPECT_EQ(extrasettings::read(beside()).settings, ExtraSettings{});
}

TEST_F(ExtraSettingsTest, AMissingFileIsNoFaultAndMissingKeysTakeTheirDefaults)
{
    const extrasettings::ReadResult none = extrasettings::read(beside());
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.faults.isEmpty());
    EXPECT_EQ(none.settings, ExtraSettings{});

    write(beside(), "[alternation]\nfares=CHILD\n");
    const extrasettings::ReadResult some = extrasettings::read(beside());
    EXPECT_TRUE(some.faults.isEmpty());
    EXPECT_EQ(some.settings.alternation.fares, FareAlternation::Child);
    EXPECT_EQ(some.settings.alternation.periodSeconds, 3);
    EXPECT_EQ(some.settings.view, BoardView{});
}

TEST_F(ExtraSettingsTest, ABadValueTakesItsDefaultAndIsNamedTheOthersStay)
{
    const struct
    {
        const char *line;
        const char *named;
    } cases[] = {
        {"[board]\nzoom=9", "zoom=9"},
        {"[board]\nzoom=0", "zoom=0"},
        {"[board]\nzoom=two", "zoom=two"},
        {"[board]\nfullScreen=yes", "fullScreen=yes"},
        {"[board]\nfullScreenColor=red", "fullScreenColor=red"},
        {"[board]\nfullScreenColor=#12345", "fullScreenColor=#12345"},
        {"[alternation]\nfares=adult", "fares=adult"},
        {"[alternation]\nperiodSeconds=0", "periodSeconds=0"},
        {"[alternation]\nperiodSeconds=11", "periodSeconds=11"},
        {"[alternation]\nperiodSeconds=99999999999", "periodSeconds=99999999999"},
        {"[alternation]\nchildRounding=5", "childRounding=5"},
        {"[alternation]\nicFirstColumn=102", "icFirstColumn=102"},
        {"[alternation]\nicFirstColumn=-1", "icFirstColumn=-1"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        // A good value in the other group stays. (A file of its own for each
        // case: QSettings would take a file rewritten in the same millisecond
        // at the same size for the one it has read.)
        const bool board = QByteArray(c.line).startsWith("[board]");
        const QString file = m_dir.filePath(QStringLiteral("case%1.ini").arg(++n));
        write(file, QByteArray(c.line) + (board ? "\n[alternation]\nperiodSeconds=5\n" : "\n[board]\nzoom=4\n"));
        const extrasettings::ReadResult read = extrasettings::read(file);
        ASSERT_EQ(read.faults.size(), 1) << read.faults.join(u'\n').toStdString();
        EXPECT_TRUE(read.faults.first().startsWith(QLatin1String(c.named))) << read.faults.first().toStdString();
        ExtraSettings expected;
        if (board)
            expected.alternation.periodSeconds = 5;
        else
            expected.view.zoom = 4;
        EXPECT_EQ(read.settings, expected);
    }

    const QByteArray longName = "[board]\nscreen=" + QByteArray(300, 'x') + "\nzoom=2\n";
    write(beside(), longName);
    const extrasettings::ReadResult read = extrasettings::read(beside());
    EXPECT_EQ(read.faults.size(), 1);
    EXPECT_EQ(read.settings.view.screenName, QString());
    EXPECT_EQ(read.settings.view.zoom, 2);
}

TEST_F(ExtraSettingsTest, AFileThatCannotBeUsedGivesEveryDefault)
{
    const auto faultOf = [](const QString &path) {
        const extrasettings::ReadResult read = extrasettings::read(path);
        EXPECT_TRUE(read.found) << path.toStdString();
        EXPECT_EQ(read.settings, ExtraSettings{}) << path.toStdString();
        return read.faults.join(u'\n');
    };
    const char noise[] = "\x01\x02\xff\xfe garbage\n\0\x10zz";
    const QString noisy = m_dir.filePath(QStringLiteral("noise.ini"));
    write(noisy, QByteArray(noise, sizeof noise - 1) + "\n[board]\nzoom=3\n");
    EXPECT_EQ(faultOf(noisy), QStringLiteral("INI 形式ではありません"));
    const QString text = m_dir.filePath(QStringLiteral("text.ini"));
    write(text, "[board]\nzoom=3\na line that is no setting\n");
    EXPECT_EQ(faultOf(text), QStringLiteral("INI 形式ではありません"));
    const QString large = m_dir.filePath(QStringLiteral("large.ini"));
    write(large, "[board]\nzoom=3\n" + QByteArray(extrasettings::kMaxFileBytes, '#'));
    EXPECT_EQ(faultOf(large), QStringLiteral("64 KiB より大きなファイルです"));

    // A folder, a pipe, a device: never opened (a pipe would wait for a writer).
    ASSERT_TRUE(QDir().mkdir(beside()));
    EXPECT_EQ(faultOf(beside()), QStringLiteral("通常のファイルではありません"));
    EXPECT_EQ(extrasettings::write(beside(), changedSettings()), QStringLiteral("通常のファイルではありません"));
    const QString pipe = m_dir.filePath(QStringLiteral("pipe.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(faultOf(pipe), QStringLiteral("通常のファイルではありません"));
    EXPECT_EQ(faultOf(QStringLiteral("/dev/zero")), QStringLiteral("通常のファイルではありません"));
}

TEST_F(ExtraSettingsTest, TheLoadAppliesTheFileAndSaysOnceWhatWasWrong)
{
    Settings settings;
    QSignalSpy view(&settings, &Settings::boardViewChanged);
    QSignalSpy options(&settings, &Settings::optionsChanged);
    EXPECT_EQ(settings.loadExtraSettings(), QString()) << "no file: nothing to say";
    EXPECT_EQ(view.size(), 0);
    EXPECT_EQ(options.size(), 0);

    write(beside(), "[board]\nzoom=2\nfullScreen=maybe\n[alternation]\nfares=child\nperiodSeconds=12\n");
    const QString message = settings.loadExtraSettings();
    EXPECT_TRUE(message.contains(beside())) << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String("fullScreen=maybe")));
    EXPECT_TRUE(message.contains(QLatin1String("periodSeconds=12")));
    EXPECT_EQ(message.count(QStringLiteral("既定の値")), 1) << "one message for every fault";
    EXPECT_EQ(settings.boardView().zoom, 2);
    EXPECT_FALSE(settings.boardView().fullScreen);
    EXPECT_EQ(settings.options().alternation.fares, FareAlternation::Child);
    EXPECT_EQ(settings.options().alternation.periodSeconds, 3);
    EXPECT_EQ(view.size(), 1);
    EXPECT_EQ(options.size(), 1);
}

TEST_F(ExtraSettingsTest, TheSaveWritesOnlyWhatThereIsToKeep)
{
    {
        Settings settings;
        EXPECT_EQ(settings.saveExtraSettings(), QString());
        EXPECT_FALSE(QFile::exists(beside())) << "every default and no file: a first start leaves none";
        settings.setZoom(9);
        EXPECT_EQ(settings.boardView().zoom, 4) << "the nearest zoom";
        settings.showFullScreen(QStringLiteral("DP-1"));
        EXPECT_EQ(settings.saveExtraSettings(), QString());
        ASSERT_TRUE(QFile::exists(beside()));
    }
    {
        Settings settings;
        EXPECT_EQ(settings.loadExtraSettings(), QString());
        EXPECT_EQ(settings.boardView().zoom, 4);
        EXPECT_TRUE(settings.boardView().fullScreen);
        EXPECT_EQ(settings.boardView().screenName, QStringLiteral("DP-1"));
        // Back to every default: the file that exists is kept up to date.
        settings.setZoom(1);
        settings.leaveFullScreen();
        EXPECT_EQ(settings.boardView().screenName, QStringLiteral("DP-1")) << "kept for the next full screen";
        EXPECT_EQ(settings.saveExtraSettings(), QString());
        EXPECT_EQ(extrasettings::read(beside()).settings.view.zoom, 1);
    }
    // A file that may not be written is reported, and stays.
    ASSERT_TRUE(QFile::remove(beside()));
    ASSERT_TRUE(QDir().mkdir(beside()));
    Settings settings;
    settings.setZoom(2);
    const QString error = settings.saveExtraSettings();
    EXPECT_TRUE(error.contains(beside())) << error.toStdString();
    EXPECT_TRUE(QFileInfo(beside()).isDir());
}

} // namespace
