// Hostile files given to the running program, and what the user sees of
// them: panel pictures, ticket plugins and sound files. None may crash, hang
// or change more than its own operation.
#include "HostileBytes.h"
#include "gui/panel/PanelTest.h"
#include "support/TestSupport.h"

#include "core/board/BacklightPicture.h"
#include "core/sound/SoundChannels.h"
#include "core/sound/SoundMixer.h"
#include "core/ticket/TicketPlugin.h"
#include "gui/board/LabelColor.h"
#include "gui/options/ColorButton.h"
#include "support/SoundTestUtil.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>

#include <cstring>
#include <sys/stat.h>

namespace {

using testsupport::u;

using namespace hostile;

// ---- panel pictures ---------------------------------------------------------

class HostilePictures : public PanelTest
{
protected:
    // PanelTest::SetUp runs first because the rest needs its panel and board. A fatal assertion
    // there leaves only that function, hence the check before going on.
    void SetUp() override
    {
        PanelTest::SetUp();
        if (HasFatalFailure())
            return;
        paintStoredPictures(kBuiltIn);
        // ON1 is a user panel; OFF and ON2 stay built in.
        setOptions([this](Options &o) {
            o.ticketLabelColors[1] = kOn1Label;
            o.panelPictureRule = PanelPictureRule::Individual;
            o.panelPictureSources = {PictureSource::BuiltIn, PictureSource::UserFile, PictureSource::BuiltIn};
        });
    }
    // Changes only the file named for ON1. The tests then switch the backlight through button 0 to
    // button 1 to see what becomes of it.
    void useOn1Picture(const QString &file)
    {
        setOptions([&file](Options &o) { o.panelPictureFiles[1] = file; });
    }
    // One pixel tells which picture is shown, as the three built-in ones differ in colour and are
    // expected to be of one colour here.
    QColor picture() { return board().picture().pixelColor(5, 5); }
    // One label of another colour among the 50 is enough for false, so a change that stops halfway
    // is noticed.
    bool labelsHaveOn1Colour()
    {
        for (int n = 1; n <= 50; ++n)
            if (labelcolor::get(board().ticketLabel(n)) != kOn1Label)
                return false;
        return true;
    }

    // Indexed like the backlight buttons: after button 0 the tests expect the colour at [0]. The
    // three must stay different, or a wrong picture would pass for the right one.
    const QColor kBuiltIn[3] = {QColor(40, 40, 40), QColor(0, 90, 0), QColor(0, 0, 120)};
    const qint32 kOn1Label = colors::rgb(192, 255, 192);
};

// Each case goes from the built-in OFF picture to ON1 with a bad file. A refused file must leave
// the OFF picture and give exactly one message; the JPEG cut in its scan data must be shown
// without a message.
TEST_F(HostilePictures, NoFileThatIsNoUsablePictureReplacesThePanel)
{
    const QByteArray goodBmp = encoded(solid(QColor(1, 2, 3), QSize(120, 60)), "BMP");
    // A JPEG of busy pixels, so that most of its bytes are scan data.
    QImage busy(120, 60, QImage::Format_RGB32);
    const QByteArray n = noise(120 * 60 * 4);
    // RGB32 takes four bytes a pixel, so a row is 480 bytes with no padding and 60 rows are 28800
    // bytes, just the length of the noise. Another size or format would need this copy checked
    // again.
    std::memcpy(busy.bits(), n.constData(), size_t(n.size()));
    const QByteArray goodJpeg = encoded(busy, "JPEG");
    const QByteArray goodGif = gifScreen(1, 1);
    const struct
    {
        const char *what;
        const char *name;
        QByteArray bytes;
        bool refused; // true: message 481, the previous picture stays
    } cases[] = {
        {"empty file", "empty.bmp", QByteArray(), true},
        {"text", "text.jpg", "this is no picture\r\n", true},
        {"noise", "noise.gif", noise(4096), true},
        {"BMP cut inside its header", "cut-header.bmp", goodBmp.left(30), true},
        {"BMP cut inside its pixels", "cut-pixels.bmp", goodBmp.left(goodBmp.size() / 2), true},
        {"GIF cut before its picture", "cut.gif", goodGif.left(20), true},
        {"JPEG cut in its scan data", "cut.jpg", goodJpeg.left(goodJpeg.size() * 3 / 5), false},
        {"JPEG cut before its scan data", "cut-head.jpg", goodJpeg.left(100), true},
        {"BMP claiming 20000 x 20000", "huge.bmp", bmpClaiming(20000, 20000, 64), true},
        {"GIF screen of 20000 x 20000", "huge.gif", gifScreen(20000, 20000), true},
        {"JPEG claiming 20000 x 20000", "huge.jpg", jpegClaiming(20000, 20000), true},
        {"GIF of one pixel on a screen 9217 high", "tall.gif", gifScreen(1, 9217), true},
        {"PNG, no panel picture kind", "p.png", encoded(solid(QColor(9, 9, 9), QSize(8, 8)), "PNG"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(QLatin1String(c.name), c.bytes);
        useOn1Picture(path(QLatin1String(c.name)));
        // Back to OFF before each case, since the case before may have left another picture.
        // Unless the built-in one is known to show, "the previous picture stays" proves nothing.
        click(panel().backlightButton(0));
        ASSERT_EQ(picture(), kBuiltIn[0]);
        // Cleared after the click on OFF, so that the records counted below come from switching to
        // ON1 alone.
        modal::clearRecords();
        click(panel().backlightButton(1));
        EXPECT_TRUE(labelsHaveOn1Colour()) << "the labels follow the backlight whatever the picture";
        if (!c.refused) {
            // A JPEG cut short decodes what is there; the rest is grey.
            EXPECT_TRUE(modal::records().isEmpty());
            // The picture is made of noise, so no pixel colour can be foretold; its size, that of
            // the JPEG, shows that it was taken.
            EXPECT_EQ(board().picture().size(), QSize(120, 60));
            continue;
        }
        EXPECT_EQ(picture(), kBuiltIn[0]) << "the previous picture stays";
        // Fatal when the count is wrong, as the next two lines read entry 0 of the list.
        ASSERT_EQ(modal::records().size(), 1);
        EXPECT_EQ(modal::records()[0].text, backlight::errorText(481));
        EXPECT_EQ(modal::records()[0].title, u(u"エラー"));
    }
}

// Opening a pipe for reading normally waits for a writer, and there is none here; /dev/zero never
// comes to an end. Code that read either one plainly would hang this test rather than fail it. The
// third path is a folder.
TEST_F(HostilePictures, APipeOrADeviceInPlaceOfThePictureNeverBlocks)
{
    const QString fifo = path(QStringLiteral("pipe.bmp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = path(QStringLiteral("zero.bmp"));
    // A symbolic link gives the device a name ending in .bmp, so that the name alone does not tell
    // it from a picture.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    for (const QString &p : {fifo, device, m_dir.path()}) {
        SCOPED_TRACE(p.toStdString());
        useOn1Picture(p);
        click(panel().backlightButton(0));
        modal::clearRecords();
        click(panel().backlightButton(1)); // returns: nothing is read from the pipe or the device
        EXPECT_EQ(picture(), kBuiltIn[0]);
        EXPECT_TRUE(labelsHaveOn1Colour());
    }
}

// ---- ticket plugins -----------------------------------------------------------

class HostilePlugins : public PanelTest
{
protected:
    // Puts a good plugin in place three times: loaded in the preview, named in the options, and
    // shown in the dialog. The tests need this state to see that a refused file changes none of
    // it.
    void SetUp() override
    {
        PanelTest::SetUp();
        if (HasFatalFailure())
            return;
        m_good = QStringLiteral(KESTROVA_SOURCE_DIR "/assets/plugins/barcode-company.4SP");
        ASSERT_TRUE(preview().loadPlugin(m_good));
        setOptions([this](Options &o) { o.ticketPluginFile = m_good; });
        optionsDialog().showOptions(settings().options());
    }
    // Chooses path in the plugin file dialog of the options' page 5.
    void choose(const QString &file)
    {
        // The answer is queued before pickPlugin() opens the dialog, since that call does not come
        // back until the dialog is closed. The path is captured by value because the handler runs
        // later. A dialog of another kind is rejected.
        modal::pushHandler([file](QDialog &d) {
            auto *fd = qobject_cast<QFileDialog *>(&d);
            if (!fd)
                return int(QDialog::Rejected);
            fd->selectFile(file);
            return int(QDialog::Accepted);
        });
        optionsDialog().pickPlugin();
    }
    // A copy of the texts, not of the items, so that a list taken before a load can be compared
    // with one taken after it.
    QStringList propertyLines()
    {
        QStringList out;
        for (int i = 0; i < optionsDialog().pluginPropertyList()->count(); ++i)
            out << optionsDialog().pluginPropertyList()->item(i)->text();
        return out;
    }
    QString m_good;
};

TEST_F(HostilePlugins, AFileThatIsNoPluginIsRefusedWithItsMessageAndTheOldPluginStays)
{
    QByteArray good;
    {
        QFile f(m_good);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        good = f.readAll();
    }
    // The ticket's own width (the first "width" line) made enormous.
    QByteArray tooWide = good;
    // The newline in the pattern ties the match to the start of a line, and + 1 steps over it. If
    // the line is missing, indexOf gives -1 and at becomes 0, which the next check catches.
    const qsizetype at = tooWide.indexOf("\nwidth = ") + 1;
    ASSERT_GT(at, 0);
    // Replaces up to the line's end but not the newline. With "\nwidth = 200\n" found at 9, at is
    // 10, the next newline is at 21, and the 11 characters between are replaced.
    tooWide.replace(at, tooWide.indexOf('\n', at) - at, "width = 100000");
    const QString fifo = path(QStringLiteral("pipe.4SP"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.4SP"));

    const struct
    {
        const char *what;
        const char *name;
        QByteArray bytes; // written unless the name is already there
    } cases[] = {
        {"empty file", "empty.4SP", QByteArray()},
        {"text that is no plugin", "text.4SP", "hello\r\n"},
        {"noise", "noise.4SP", noise(3000)},
        {"cut in the middle", "cut.4SP", good.left(good.size() / 2)},
        {"a ticket 100000 pixels wide", "wide.4SP", tooWide},
        {"larger than a plugin can be", "big.4SP", good + QByteArray(70000, '#')},
        {"a pipe", "pipe.4SP", QByteArray()},
        {"a folder", "folder.4SP", QByteArray()},
    };
    // Must not be empty: two empty lists would compare equal and hide a plugin that was lost.
    const QStringList before = propertyLines();
    ASSERT_FALSE(before.isEmpty());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(QLatin1String(c.name));
        // The pipe and the folder were made above and must not be written: opening the pipe for
        // writing would wait for a reader that never comes.
        if (!QFileInfo::exists(file))
            writeFile(QLatin1String(c.name), c.bytes);
        modal::clearRecords();
        choose(file);
        ASSERT_EQ(modal::records().size(), 1);
        EXPECT_EQ(modal::records()[0].text, u(u"指定したファイルはプラグインでないか、内容が不正です"));
        EXPECT_EQ(modal::records()[0].title, u(u"プラグインロードエラー"));
        EXPECT_EQ(optionsDialog().pluginFileBox()->text(), m_good);
        EXPECT_EQ(propertyLines(), before);
        EXPECT_FALSE(preview().loadPlugin(file)) << "and at the settings load: no message, nothing loaded";
        // Checked a second time because the direct load just above could have disturbed the list
        // even though it returned false.
        EXPECT_EQ(propertyLines(), before);
    }
}

// ---- sound files ---------------------------------------------------------------

class HostileSounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        appinfo::setExecutablePath(m_dir.filePath(QStringLiteral("K100")));
        Clock::setInstance(&m_clock);
        closeAllSounds();
        clearSoundLog();
    }
    // The sounds are closed while the manual clock is still in place. The clock is a member of the
    // fixture, so the global pointer to it has to be cleared before the fixture is destroyed.
    void TearDown() override
    {
        closeAllSounds();
        Clock::setInstance(nullptr);
    }
    // Uses EXPECT because a fatal ASSERT can only stand in a function returning void, and this one
    // returns the path.
    QString write(const char *name, const QByteArray &bytes)
    {
        const QString p = m_dir.filePath(QLatin1String(name));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }
    QTemporaryDir m_dir;
    ManualClock m_clock;
};

TEST_F(HostileSounds, AFileThatIsNoSoundIsSilenceAndAWaitingPlayReturnsAtOnce)
{
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.wav"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.wav"));
    // The length is given because the bytes contain zeros, at the first of which a plain C string
    // would end: 14 bytes of header chunk and 8 that open the track.
    QByteArray hugeMidi("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x01MTrk\x00\x00\x00\x08", 22);
    hugeMidi += QByteArray("\x8F\xFF\xFF\x7F\x90\x3C\x40\x00", 8); // one note after 74 hours at a tick a millisecond
    // The calls to write() create the files while the table is being built. Only the last entry
    // names something that does not exist yet.
    const struct
    {
        const char *what;
        QString path;
    } cases[] = {
        {"empty WAV", write("empty.wav", QByteArray())},
        {"text as WAV", write("text.wav", "no sound here\r\n")},
        {"noise as WAV", write("noise.wav", noise(5000))},
        {"WAV header cut short", write("cut.wav", wavClaiming(16000, 0).left(30))},
        {"WAV claiming 4 GB of samples, none there", write("claims.wav", wavClaiming(0xFFFFFFF0u, 0))},
        {"empty MP3", write("empty.mp3", QByteArray())},
        {"noise as MP3", write("noise.mp3", noise(5000))},
        {"empty MIDI", write("empty.mid", QByteArray())},
        {"noise as MIDI", write("noise.mid", noise(5000))},
        {"MIDI of absurd length", write("long.mid", hugeMidi)},
        {"a pipe", fifo},
        {"a folder", m_dir.filePath(QStringLiteral("folder.wav"))},
        {"a device", m_dir.filePath(QStringLiteral("zero.wav"))},
    };
    // Makes the link at the path of the last entry, so the device has to stay last in the table.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), cases[std::size(cases) - 1].path));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The clock adds up over all cases, so each one is measured as a difference.
        const qint64 before = m_clock.waitedMs();
        playSound(c.path, QStringLiteral("S2"), 1, 0); // a waiting play, as a synchronous step sound is
        EXPECT_LE(m_clock.waitedMs() - before, 200) << "the program waited for a sound that is not there";
        EXPECT_FALSE(soundIsPlaying(QStringLiteral("S2")));
        playSound(c.path, QStringLiteral("S1"), 0, 0); // known by now to give no sound
        EXPECT_FALSE(soundIsPlaying(QStringLiteral("S1")));
    }
}

TEST_F(HostileSounds, AWaveCutShortOfItsClaimPlaysWhatIsThere)
{
    // 4 GB claimed, 4 ms present: the claim is never believed, neither for
    // memory nor for the time a waiting play waits.
    const QString path = write("claims.wav", wavClaiming(0xFFFFFFF0u, 64));
    playSound(path, QStringLiteral("S2"), 1, 0);
    // The 4 is the length in ms of the 64 bytes present, that is 16 bytes a ms. At that rate the
    // claimed 4294967280 bytes would mean a wait of some 268 million ms. The mixer's latency is
    // allowed for three times.
    EXPECT_LE(m_clock.waitedMs(), 4 + 3 * mixer::latencyMs());
    // Shows that a waiting play really began; a sound refused outright would also have stayed
    // under the limit above.
    EXPECT_TRUE(soundCommandLog().contains(QStringLiteral("play K100S2 from 0 wait")));
    EXPECT_TRUE(soundtest::waitForAudio([] { return !soundIsPlaying(QStringLiteral("S2")); }, 2000));
}

} // namespace
