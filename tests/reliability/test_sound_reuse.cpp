// Sounds are decoded once and kept: a step or a key press plays the sound it
// played a moment ago without decoding it again (rendering a MIDI chime takes
// a quarter of a second, in which the fares would wait), and a file changed on
// disk is decoded afresh.
#include "sound/SoundTestUtil.h"

#include "core/platform/AppInfo.h"
#include "core/platform/Clock.h"
#include "core/sound/SoundChannels.h"
#include "core/sound/SoundMixer.h"
#include "core/sound/SoundStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace {

using soundtest::waitForAudio;

class SoundReuse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        appinfo::setExecutablePath(m_dir.filePath(QStringLiteral("K100")));
        ASSERT_TRUE(mixer::ensureOpen());
        Clock::setInstance(&m_clock);
    }
    void TearDown() override
    {
        Clock::setInstance(nullptr);
        closeAllSounds();
        mixer::shutdown();
    }
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    void write(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A play that waits: it returns once the sound was decoded and has ended.
    static void playWaiting(const QString &file) { playSound(file, QStringLiteral("S2"), -1, 0); }

    QTemporaryDir m_dir;
    ManualClock m_clock;
};

TEST_F(SoundReuse, ASecondPlayOfTheSameFileDecodesNothing)
{
    write(path("chime.mid"), soundtest::midiFile({60, 64}, 48));
    ASSERT_TRUE(soundtest::makeTone(path("key.wav"), 660, 0.2));
    ASSERT_TRUE(soundtest::makeTone(path("step.mp3"), 550, 0.3));
    for (const char *name : {"chime.mid", "key.wav", "step.mp3"}) {
        const qint64 before = soundstore::decodings();
        playWaiting(path(name));
        EXPECT_EQ(soundstore::decodings(), before + 1) << name;
        const QStringList log = soundCommandLog();
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.last().startsWith(QStringLiteral("play "))) << name << ": it played";
        for (int i = 0; i < 3; ++i) {
            playWaiting(path(name));
            playSound(path(name), QStringLiteral("S1"), 0, 0); // a key press on another alias
        }
        EXPECT_EQ(soundstore::decodings(), before + 1) << name << " was decoded again";
    }
    EXPECT_GT(soundstore::keptBytes(), 0);
}

TEST_F(SoundReuse, KeyPressesInQuickSuccessionShareOneDecoding)
{
    ASSERT_TRUE(soundtest::makeTone(path("key.wav"), 660, 2.0));
    const qint64 before = soundstore::decodings();
    for (int i = 0; i < 5; ++i)
        playSound(path("key.wav"), QStringLiteral("S1"), 0, 0); // each cuts the one before, decoded or not
    ASSERT_TRUE(waitForAudio([] { return soundIsPlaying(QStringLiteral("S1")) && soundstore::keptBytes() > 0; }));
    EXPECT_EQ(soundstore::decodings(), before + 1);
    EXPECT_TRUE(soundIsPlaying(QStringLiteral("S1"))) << "the last press sounds";
}

TEST_F(SoundReuse, AFileChangedOnDiskIsDecodedAfresh)
{
    const QString file = path("chime.mid");
    write(file, soundtest::midiFile({60, 64}, 48));
    const qint64 before = soundstore::decodings();
    playWaiting(file);
    const qint64 firstMs = m_clock.waitedMs();

    // Other music in the same file, of another size.
    write(file, soundtest::midiFile({72, 76, 79, 84}, 96));
    playWaiting(file);
    EXPECT_EQ(soundstore::decodings(), before + 2);
    EXPECT_GT(m_clock.waitedMs() - firstMs, firstMs) << "the new, longer music played";

    // Same size, another modification time.
    write(file, soundtest::midiFile({62, 66, 69, 74}, 96));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    const struct utimbuf later = {st.st_atime, st.st_mtime + 10};
    ASSERT_EQ(::utime(QFile::encodeName(file).constData(), &later), 0);
    playWaiting(file);
    EXPECT_EQ(soundstore::decodings(), before + 3);

    // A new opening of the output decodes again, for its own format.
    closeAllSounds();
    mixer::shutdown();
    ASSERT_TRUE(mixer::ensureOpen());
    EXPECT_EQ(soundstore::keptBytes(), 0);
    playWaiting(file);
    EXPECT_EQ(soundstore::decodings(), before + 4);
}

TEST_F(SoundReuse, AFileThatGaveNoSoundIsNotTriedAgainUntilItChanges)
{
    const QString file = path("bad.wav");
    write(file, QByteArray("RIFF\x10\x00\x00\x00WAVEjunkjunk", 20));
    const qint64 before = soundstore::decodings();
    for (int i = 0; i < 3; ++i) {
        clearSoundLog();
        playWaiting(file);
        EXPECT_EQ(soundCommandLog().size(), 2) << "close and a failed open, no play";
    }
    EXPECT_EQ(soundstore::decodings(), before + 1);
    ASSERT_TRUE(soundtest::makeTone(file, 440, 0.2)); // now it is a sound
    clearSoundLog();
    playWaiting(file);
    EXPECT_EQ(soundstore::decodings(), before + 2);
    EXPECT_EQ(soundCommandLog().size(), 3);
}

TEST_F(SoundReuse, TheKeptSoundsStayWithinTheirBudget)
{
    // Sounds of a minute each (10 MB decoded): more than the budget holds.
    ASSERT_TRUE(soundtest::makeTone(path("tone.wav"), 440, 60));
    const qint64 oneSound = qint64(60) * mixer::outputRate() * mixer::outputChannels() * 2;
    const int copies = int(soundstore::kBudgetBytes / oneSound) + 3;
    QStringList files;
    for (int i = 0; i < copies; ++i) {
        files << m_dir.filePath(QStringLiteral("tone%1.wav").arg(i));
        ASSERT_TRUE(QFile::copy(path("tone.wav"), files.last()));
    }
    for (const QString &f : files) {
        playWaiting(f);
        EXPECT_LE(soundstore::keptBytes(), soundstore::kBudgetBytes);
    }
    EXPECT_GT(soundstore::keptBytes(), soundstore::kBudgetBytes - 2 * oneSound) << "the budget is used";
    const qint64 before = soundstore::decodings();
    playWaiting(files.last()); // the latest is kept
    EXPECT_EQ(soundstore::decodings(), before);
    playWaiting(files.first()); // the oldest made room
    EXPECT_EQ(soundstore::decodings(), before + 1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
