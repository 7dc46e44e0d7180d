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
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
        // Written again quoted, it would make the file unreadable.
        {"[board]\nscreen=DP=@1", "screen=DP=@1"},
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

    // Nor does the save keep such a name, from wherever it came.
    ExtraSettings named = changedSettings();
    named.view.screenName = QStringLiteral("DP=@1");
    EXPECT_EQ(extrasettings::write(beside(), named), QString());
    const extrasettings::ReadResult back = extrasettings::read(beside());
    EXPECT_TRUE(back.faults.isEmpty()) << back.faults.join(u'\n').toStdString();
    EXPECT_EQ(back.settings.view.screenName, QString());
    EXPECT_EQ(back.settings.view.zoom, named.view.zoom);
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

TEST_F(ExtraSettingsTest, AFileTheLoadCouldNotUseIsReplacedByTheSave)
{
    // The save refused such a file (QSettings keeps what it cannot read), so
    // every quit failed and every start named the same fault again.
    const struct
    {
        const char *what;
        QByteArray bytes;
    } files[] = {
        {"no INI text (a fuzzer's find)", "zoom: 2\n"},
        {"a line that is no setting", "[board]\nzoom=3\na line that is no setting\n"},
        {"control characters", QByteArray("[board]\nzoom=2\x01\n\xff\xfe")},
        {"over 64 KiB", "[board]\nzoom=3\n" + QByteArray(extrasettings::kMaxFileBytes, '#')},
    };
    int n = 0;
    for (const auto &f : files) {
        SCOPED_TRACE(f.what);
        const QString file = m_dir.filePath(QStringLiteral("unusable%1.ini").arg(++n));
        write(file, f.bytes);
        ASSERT_FALSE(extrasettings::read(file).faults.isEmpty());
        EXPECT_EQ(extrasettings::write(file, changedSettings()), QString());
        const extrasettings::ReadResult read = extrasettings::read(file);
        EXPECT_TRUE(read.faults.isEmpty()) << read.faults.join(u'\n').toStdString();
        EXPECT_EQ(read.settings, changedSettings());
    }
}

TEST_F(ExtraSettingsTest, ASectionLeftOpenIsAFaultAtEveryRead)
{
    // QSettings reports its format error only the first time it reads such a
    // file, and then its odd reading of it (a fuzzer's find): the file read
    // with a fault, the start-up's load without one.
    const struct
    {
        const char *what;
        const char *text;
    } files[] = {
        {"a section that holds a = and no ]", "[board]\nzoom=2\n[alter=true\n[alternation]\nfares=child\n"},
        {"lines ended by CR alone", "[board]\rzoom=2\r[alternation\rfares=child\r"},
    };
    int n = 0;
    for (const auto &f : files) {
        SCOPED_TRACE(f.what);
        const QString file = m_dir.filePath(QStringLiteral("open%1.ini").arg(++n));
        write(file, f.text);
        for (int read = 1; read <= 2; ++read) {
            const extrasettings::ReadResult r = extrasettings::read(file);
            EXPECT_EQ(r.faults, QStringList{QStringLiteral("INI 形式ではありません")}) << "read " << read;
            EXPECT_EQ(r.settings, ExtraSettings{});
        }
    }
}

TEST_F(ExtraSettingsTest, AValueInAnObjectFormIsNoSettingOfOurs)
{
    // QSettings reads such a value through QDataStream, which allocated what
    // the bytes said: a file of 348 bytes (a fuzzer's find) asked for 61 GB.
    const QByteArray found = QByteArray::fromBase64(
        "W2JvYXJkXQpzY3JlZW49IkRyZWVuPSJEUHNjcmVlbj0tMSwgbApmdWxsU2NyZWVuQ29sb3I9QFZhcmlhbnQoXDBcMFwwXHg3ZikKW2FsdG"
        "VybmF0aW9uXQpmcmU9c2FJQwpwZXJpb2RTZWNvbmRzPTA1CmljRmlyc3RDZnVsbFNjcmVlbkNvbkNvbG9yPUBWYXJpYW50KFwwXDBcMFx0"
        "cnVleDdmKQpbYWx0ZXJuYXRpb25dCmZyZT1zYUlDCnBlcmlvZFNlY29uZHM9MDUKaWNGaXJzdENmdWxsU2NyZWVuQ29sb3I9QFZhcmlhbn"
        "QoXDBcMFwwXHg3ZikKW3Rsb3JudGlvbl0KZnJlPXNhSUNsbFNjcmVlbkNvbG9yPUBWYXJpYW50KFwwXDBcMFx4N2YpClthbHRlcm5hdGlv"
        "bl1bYm9hcmRdCnpvb209NQoKZnVsbFNjcmVlbmY9");
    // QSettings also makes such a value of escapes, quotes and joined lines,
    // and takes a line that starts with "#" for a key (fuzzers' finds).
    const QByteArray made[] = {
        "[board]\nzoom=2\n[mine]\nsize=@Size(4 4)\n",
        "[board]\nscreen=a, @ByteArray(xyz)\n",
        "#[boardboard]om=2@ByteArray(M\r[aon]\rfarces=ioc\r\n",
        "[board]\n#k=@Variant(\\0\\0\\0\\x7f)\n",
        "[board]\nk=\\100ByteArray(ab)\n",
        "[board]\nk=\\x40ByteArray(ab)\n",
        "[board]\nk=\\\n@ByteArray(ab)\n",
        "[board]\nk=\\\r\n@ByteArray(ab)\n",
        "[board]\nk=\"@Byte\"Array(ab)\n",
        "[board]\nk=@By\\qteArray(ab)\n",
        "[board]\nk=\"x\n%U4\\00=y\"\n",
    };
    int n = 0;
    QList<QByteArray> texts{found};
    for (const QByteArray &text : made)
        texts << text;
    for (const QByteArray &text : texts) {
        const QString file = m_dir.filePath(QStringLiteral("object%1.ini").arg(++n));
        write(file, text);
        const extrasettings::ReadResult read = extrasettings::read(file);
        EXPECT_EQ(read.faults, QStringList{QStringLiteral("INI 形式ではありません")}) << text.left(40).toStdString();
        EXPECT_EQ(read.settings, ExtraSettings{});
        // And the save neither reads nor keeps it.
        EXPECT_EQ(extrasettings::write(file, changedSettings()), QString());
        EXPECT_FALSE(testsupport::readBytes(file).contains("@")) << text.left(40).toStdString();
    }
}

TEST_F(ExtraSettingsTest, TheUsersOwnValuesAreKeptAsLongAsTheyReadBackAsText)
{
    // An "@", a backslash or a tab among plain text is the user's text, kept
    // by the save. A value with an "@" that QSettings would write again quoted
    // (a = @b) would make the file unreadable: then the values of the user's
    // that hold an "@" are left out, and the others kept.
    const QByteArray plain = "[board]\nzoom=2\n[mine]\nmail=me@example.com\npath=C:\\\\kestrova\\tmodels\n"
                             "#tag=5\nother=kept\n";
    for (const bool withQuoted : {false, true}) {
        SCOPED_TRACE(withQuoted ? "with a = @b" : "plain");
        write(beside(), withQuoted ? plain + "at=a = @b\n" : plain);
        const extrasettings::ReadResult before = extrasettings::read(beside());
        ASSERT_TRUE(before.faults.isEmpty()) << before.faults.join(u'\n').toStdString();
        EXPECT_EQ(before.settings.view.zoom, 2);
        EXPECT_EQ(extrasettings::write(beside(), changedSettings()), QString());
        const extrasettings::ReadResult after = extrasettings::read(beside());
        EXPECT_TRUE(after.faults.isEmpty()) << after.faults.join(u'\n').toStdString();
        EXPECT_EQ(after.settings, changedSettings());
        const QSettings kept(beside(), QSettings::IniFormat);
        EXPECT_EQ(kept.value(QStringLiteral("mine/mail")).toString(),
                  withQuoted ? QString() : QStringLiteral("me@example.com"));
        EXPECT_FALSE(kept.contains(QStringLiteral("mine/at")));
        EXPECT_EQ(kept.value(QStringLiteral("mine/path")).toString(), QStringLiteral("C:\\kestrova\tmodels"));
        EXPECT_EQ(kept.value(QStringLiteral("mine/#tag")).toString(), QStringLiteral("5"));
        EXPECT_EQ(kept.value(QStringLiteral("mine/other")).toString(), QStringLiteral("kept"));
    }
}

// What f returns, run in a process of its own (QSettings tells its format
// errors only until its process first writes a file, as a run's quit does).
int inAFreshProcess(const std::function<int()> &f)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(f());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST_F(ExtraSettingsTest, AFileQSettingsReadsIsSavedWithoutAFalseFailure)
{
    // QSettings reads these, but reported a format error when writing over
    // them, although it wrote them whole (fuzzers' finds): the quit said the
    // save had failed.
    const struct
    {
        const char *what;
        const char *text;
    } files[] = {
        {"a byte-order mark", "\xEF\xBB\xBF[board]\r\nzoom=2\r\n[mine]\r\nnote=kept\r\n"},
        {"a ; in a key of a section of the user's", "[board]\nzoom=2\n[mine]\nzo;m=3\nnote=kept\n"},
    };
    int n = 0;
    for (const auto &f : files) {
        SCOPED_TRACE(f.what);
        const QString file = m_dir.filePath(QStringLiteral("read%1.ini").arg(++n));
        write(file, f.text);
        // A run: the start-up reads the file, the quit writes it.
        const int run = inAFreshProcess([&file] {
            const extrasettings::ReadResult before = extrasettings::read(file);
            if (!before.faults.isEmpty() || before.settings.view.zoom != 2)
                return 1;
            return extrasettings::write(file, changedSettings()).isEmpty() ? 0 : 2;
        });
        EXPECT_EQ(run, 0) << "1: the read had a fault, 2: the save failed";
        EXPECT_TRUE(testsupport::readBytes(file).contains("note=kept"));
        const extrasettings::ReadResult after = extrasettings::read(file);
        EXPECT_TRUE(after.faults.isEmpty());
        EXPECT_EQ(after.settings, changedSettings());
    }

    // Written through a link, as the settings file is; one that may not be written stays.
    const QString target = m_dir.filePath(QStringLiteral("elsewhere.ini"));
    write(target, "[mine]\nnote=kept\n");
    ASSERT_TRUE(QFile::remove(beside()) || !QFile::exists(beside()));
    ASSERT_TRUE(QFile::link(target, beside()));
    EXPECT_EQ(extrasettings::write(beside(), changedSettings()), QString());
    EXPECT_TRUE(QFileInfo(beside()).isSymLink());
    EXPECT_EQ(extrasettings::read(target).settings, changedSettings());
    EXPECT_TRUE(testsupport::readBytes(target).contains("note=kept"));
    if (::geteuid() != 0) {
        QFile::setPermissions(target, QFileDevice::ReadOwner);
        EXPECT_EQ(extrasettings::write(beside(), ExtraSettings{}), QStringLiteral("書き込めません"));
        EXPECT_EQ(extrasettings::read(target).settings, changedSettings());
    }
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
