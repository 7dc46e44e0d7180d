/*
 * Checks the playing of sounds from three sides: the text commands that were logged, the samples
 * captured for each alias, and the time waited on the program's clock. The fixture makes the media
 * files once for its suite, and each of its tests starts with the aliases closed and the log and
 * capture empty. A test that needs samples switches the capture on, and one that measures waiting
 * installs a ManualClock; TearDown undoes both. The later tests use the decoder and the mixer
 * directly, without the fixture.
 */
#include "SoundTestUtil.h"

#include "core/platform/AppInfo.h"
#include "core/platform/Clock.h"
#include "core/sound/SoundChannels.h"
#include "core/sound/SoundDecoder.h"
#include "core/sound/SoundMixer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include <csignal>

using namespace soundtest;

namespace {

// Owned by the SndPlayTest suite: set in SetUpTestSuite, deleted and nulled in TearDownTestSuite,
// so media() works only in between.
QTemporaryDir *g_dir = nullptr;

QString media(const char *name)
{
    return g_dir->filePath(QLatin1String(name));
}

// A failed ASSERT leaves only this helper, not the test that called it; the macro also requires
// the void return type.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QString q(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

// Takes the short alias, such as "S1"; soundChannel() turns it into the mixer channel whose
// samples were captured.
std::vector<int16_t> capturedOn(const char *suffix)
{
    return mixer::captured(soundChannel(QLatin1String(suffix)));
}

// The samples are interleaved, so 200 values on two channels are 100 frames.
size_t framesOf(const std::vector<int16_t> &s)
{
    return s.size() / size_t(mixer::outputChannels());
}

class SndPlayTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The program's name shows up as the prefix of the logged aliases: S1 appears as K100S1.
        appinfo::setExecutablePath(QStringLiteral("/opt/bus/K100"));
        g_dir = new QTemporaryDir;
        ASSERT_TRUE(g_dir->isValid());
        ASSERT_TRUE(makeTone(media("a440long.wav"), 440, 2.0));
        ASSERT_TRUE(makeTone(media("b880.wav"), 880, 0.2));
        ASSERT_TRUE(makeTone(media("c440.wav"), 440, 0.25));
        ASSERT_TRUE(makeTone(media("d880.wav"), 880, 0.25));
        ASSERT_TRUE(makeTone(media("e660.mp3"), 660, 0.25));
        ASSERT_TRUE(makeTone(media("f300ms.wav"), 440, 0.3));
        // The copies all hold a sound that can be played, so whatever happens to them in a test
        // comes from the name alone.
        QFile::copy(media("c440.wav"), media("chimewav"));
        QFile::copy(media("c440.wav"), media("Chime.Wav"));
        QFile::copy(media("c440.wav"), media("space.wav "));
        QFile::copy(media("c440.wav"), media("tone.wave"));
        QFile::copy(media("c440.wav"), media(".hidden.wav"));
        writeFile(media("note.mid"), midiFile({72}, 96));
        QFile::copy(media("note.mid"), media("note.midi"));
        writeFile(media("bad.wav"), QByteArray("this is no sound at all"));
    }
    static void TearDownTestSuite()
    {
        closeAllSounds();
        mixer::shutdown();
        delete g_dir;
        g_dir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(mixer::ensureOpen());
        closeAllSounds();
        clearSoundLog();
        mixer::clearCapture();
    }
    void TearDown() override
    {
        // A test's ManualClock is local to its body, so the pointer to it must not stay installed
        // for the next test.
        Clock::setInstance(nullptr);
        // SetUp empties the capture but does not switch it off, so that has to happen here.
        mixer::setCapture(false);
    }
};

} // namespace

// The type hangs on the last three characters, whatever their case: "/s/a.midi" gives "idi" and
// "/s/a.wave" gives "ave", so neither has a type, while a bare "chimewav" has one.
TEST(soundDeviceType, TakesTheLastThreeCharactersBeforeTrimming)
{
    const struct
    {
        const char *path;
        const char *type;
    } cases[] = {
        {"/s/a.wav", "waveaudio"},
        {"/s/a.Wav", "waveaudio"},
        {"/s/a.WAV", "waveaudio"},
        {"/s/a.mp3", "mpegvideo"},
        {"/s/a.Mp3", "mpegvideo"},
        {"/s/a.mid", "sequencer"},
        {"/s/a.MID", "sequencer"},
        {"/s/chimewav", "waveaudio"}, // no dot, but it ends in wav
        {"/s/a.midi", ""},
        {"/s/a.wave", ""},
        {"/s/a.wav ", ""}, // "av " trims to "AV"
        {"/s/a.ogg", ""},
        {"av", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(soundDeviceType(QLatin1String(c.path)), QLatin1String(c.type)) << '"' << c.path << '"';
}

// Pins the exact order of the commands. A third argument of 0 gives close, open, stop and play; -1
// gives close, open and a single play that ends in "wait", with no stop before it.
TEST_F(SndPlayTest, SendsTheCommandsOfAPlay)
{
    playSound(media("c440.wav"), QStringLiteral("S1"), 0, 0);
    EXPECT_EQ(soundCommandLog(), QStringList({QStringLiteral("close K100S1"),
                                              QStringLiteral("open ") + q(media("c440.wav")) +
                                                  QStringLiteral(" type waveaudio alias K100S1 wait"),
                                              QStringLiteral("stop K100S1"), QStringLiteral("play K100S1 from 0")}));
    EXPECT_EQ(soundOpenPath(QStringLiteral("S1")), media("c440.wav"));

    clearSoundLog();
    // Must be installed before the play with -1, which does its waiting through Clock.
    ManualClock clock;
    Clock::setInstance(&clock);
    playSound(media("e660.mp3"), QStringLiteral("S2"), -1, 0);
    EXPECT_EQ(soundCommandLog(), QStringList({QStringLiteral("close K100S2"),
                                              QStringLiteral("open ") + q(media("e660.mp3")) +
                                                  QStringLiteral(" type mpegvideo alias K100S2 wait"),
                                              QStringLiteral("play K100S2 from 0 wait")}));

    clearSoundLog();
    playSound(media("note.mid"), QStringLiteral("S3"), 0, 0);
    ASSERT_EQ(soundCommandLog().size(), 4);
    EXPECT_EQ(soundCommandLog()[1],
              QStringLiteral("open ") + q(media("note.mid")) + QStringLiteral(" type sequencer alias K100S3 wait"));
    EXPECT_EQ(soundOpenPath(QStringLiteral("S3")), media("note.mid"));

    clearSoundLog();
    closeAllSounds();
    // All four aliases are closed in order, even S4, which this test never opened.
    EXPECT_EQ(soundCommandLog(), QStringList({QStringLiteral("close K100S1"), QStringLiteral("close K100S2"),
                                              QStringLiteral("close K100S3"), QStringLiteral("close K100S4")}));
    EXPECT_TRUE(soundOpenPath(QStringLiteral("S1")).isEmpty());
    EXPECT_TRUE(soundOpenPath(QStringLiteral("S3")).isEmpty());
}

TEST_F(SndPlayTest, APathThatNamesNoFileChangesNothing)
{
    // Two seconds long, so that it is still sounding after all the calls in the loop.
    playSound(media("a440long.wav"), QStringLiteral("S1"), 0, 0);
    ASSERT_TRUE(soundIsPlaying(QStringLiteral("S1")));
    clearSoundLog();
    // An empty path, a missing file, a directory and a hidden file. The last one does exist and
    // holds a good tone, yet it counts as no file.
    for (const QString &path : {QString(), media("missing.wav"), g_dir->path(), media(".hidden.wav")}) {
        playSound(path, QStringLiteral("S1"), 0, 0);
        EXPECT_TRUE(soundCommandLog().isEmpty()) << path.toStdString();
        EXPECT_TRUE(soundIsPlaying(QStringLiteral("S1"))) << "the sound still playing goes on: " << path.toStdString();
        EXPECT_EQ(soundOpenPath(QStringLiteral("S1")), media("a440long.wav"));
    }
}

// Unlike a path without a file, these files exist, so the close goes out before the ending is
// judged and the sound that was playing is lost.
TEST_F(SndPlayTest, AnEndingThatIsNotPlayedClosesTheAliasFirst)
{
    for (const char *name : {"note.midi", "tone.wave", "space.wav "}) {
        // Started anew in each round, so that there is a sound for the close to end.
        playSound(media("a440long.wav"), QStringLiteral("S1"), 0, 0);
        clearSoundLog();
        playSound(media(name), QStringLiteral("S1"), 0, 0);
        EXPECT_EQ(soundCommandLog(), QStringList({QStringLiteral("close K100S1")})) << name;
        EXPECT_FALSE(soundIsPlaying(QStringLiteral("S1"))) << name;
        EXPECT_TRUE(soundOpenPath(QStringLiteral("S1")).isEmpty()) << name;
    }
}

TEST_F(SndPlayTest, OpensByTheEndingWhateverTheCaseOrTheDot)
{
    for (const char *name : {"Chime.Wav", "chimewav"}) {
        clearSoundLog();
        playSound(media(name), QStringLiteral("S1"), 0, 0);
        // The four commands are close, open, stop and play, which puts the open at index 1.
        ASSERT_EQ(soundCommandLog().size(), 4) << name;
        EXPECT_TRUE(soundCommandLog()[1].endsWith(QStringLiteral(" type waveaudio alias K100S1 wait"))) << name;
        EXPECT_EQ(soundOpenPath(QStringLiteral("S1")), media(name));
        EXPECT_TRUE(soundIsPlaying(QStringLiteral("S1"))) << name;
    }
}

TEST_F(SndPlayTest, AFileThatDoesNotOpenLeavesTheAliasClosed)
{
    playSound(media("a440long.wav"), QStringLiteral("S1"), 0, 0);
    clearSoundLog();
    // The ending is a known one, so the open is tried and fails on the contents. Despite the -1
    // there is then nothing to wait for.
    playSound(media("bad.wav"), QStringLiteral("S1"), -1, 0);
    ASSERT_EQ(soundCommandLog().size(), 2); // close and the failed open; no play
    EXPECT_TRUE(soundCommandLog()[1].startsWith(QStringLiteral("open ")));
    EXPECT_FALSE(soundIsPlaying(QStringLiteral("S1")));
    EXPECT_TRUE(soundOpenPath(QStringLiteral("S1")).isEmpty());
}

TEST_F(SndPlayTest, ANewSoundCutsTheOldOneOnTheSameAliasOnly)
{
    // The capture has to be on before the first play, or the start of the first tone would go
    // unnoticed.
    mixer::setCapture(true);
    playSound(media("a440long.wav"), QStringLiteral("S1"), 0, 0); // two seconds
    playSound(media("b880.wav"), QStringLiteral("S1"), 0, 0);     // cuts it at once
    ASSERT_TRUE(waitForAudio([] { return !soundIsPlaying(QStringLiteral("S1")); }));
    const std::vector<int16_t> s1 = capturedOn("S1");
    const int rate = mixer::outputRate();
    // Only the second sound was heard: 0.2 s of 880 Hz, at most a device buffer or two of the first.
    EXPECT_GT(framesOf(s1), size_t(rate * 0.19));
    // At 48000 Hz the bounds are 9120 and 14400 frames; both tones in full would give 105600.
    EXPECT_LT(framesOf(s1), size_t(rate * 0.30));
    // Lower than the 0.9 asked of an undisturbed tone below, because the start of the 440 Hz tone
    // may be in the capture too.
    EXPECT_GT(toneShare(s1, mixer::outputChannels(), rate, 880), 0.7);
    EXPECT_LT(toneShare(s1, mixer::outputChannels(), rate, 440), 0.2);

    // Sounds on two aliases play at the same time, each in full.
    mixer::clearCapture();
    playSound(media("c440.wav"), QStringLiteral("S1"), 0, 0);
    playSound(media("d880.wav"), QStringLiteral("S2"), 0, 0);
    EXPECT_TRUE(soundIsPlaying(QStringLiteral("S1")));
    EXPECT_TRUE(soundIsPlaying(QStringLiteral("S2")));
    ASSERT_TRUE(
        waitForAudio([] { return !soundIsPlaying(QStringLiteral("S1")) && !soundIsPlaying(QStringLiteral("S2")); }));
    const std::vector<int16_t> a = capturedOn("S1"), b = capturedOn("S2");
    // One millisecond less than the tone's 0.25 s, so a tone that was cut short fails.
    EXPECT_GE(framesOf(a), size_t(rate * 0.249));
    EXPECT_GE(framesOf(b), size_t(rate * 0.249));
    EXPECT_GT(toneShare(a, mixer::outputChannels(), rate, 440), 0.9);
    EXPECT_GT(toneShare(b, mixer::outputChannels(), rate, 880), 0.9);
}

TEST_F(SndPlayTest, PlaysMp3AndMidiAsChunksOnTheirAlias)
{
    mixer::setCapture(true);
    playSound(media("e660.mp3"), QStringLiteral("S2"), 0, 0);
    playSound(media("note.mid"), QStringLiteral("S3"), 0, 0);
    ASSERT_TRUE(
        waitForAudio([] { return !soundIsPlaying(QStringLiteral("S2")) && !soundIsPlaying(QStringLiteral("S3")); }));
    const std::vector<int16_t> mp3 = capturedOn("S2"), mid = capturedOn("S3");
    EXPECT_GT(toneShare(mp3, mixer::outputChannels(), mixer::outputRate(), 660), 0.8);
    // The note is judged by loudness, not by pitch: at least a quarter of a second of frames must
    // be loud.
    EXPECT_GT(loudFrames(mid, mixer::outputChannels()), size_t(mixer::outputRate() / 4)); // the piano note
}

TEST_F(SndPlayTest, AWaitingPlayWaitsForTheSoundByTheProgramsClock)
{
    ManualClock clock;
    Clock::setInstance(&clock);
    playSound(media("f300ms.wav"), QStringLiteral("S2"), -1, 0);
    EXPECT_GE(clock.waitedMs(), 300);
    // The wait may run past the sound's 300 ms, but by no more than three times the output
    // latency.
    EXPECT_LE(clock.waitedMs(), 300 + 3 * mixer::latencyMs());

    // The pause comes on top; a play that does not wait does not wait at all.
    const qint64 before = clock.waitedMs();
    playSound(media("f300ms.wav"), QStringLiteral("S2"), -1, 250);
    // 300 ms of sound and 250 ms of pause make 550.
    EXPECT_GE(clock.waitedMs() - before, 550);
    EXPECT_LE(clock.waitedMs() - before, 550 + 3 * mixer::latencyMs());
    const qint64 before2 = clock.waitedMs();
    playSound(media("f300ms.wav"), QStringLiteral("S2"), 0, 250);
    // With 0 as the third argument the pause of 250 ms is dropped as well, so the clock does not
    // move.
    EXPECT_EQ(clock.waitedMs(), before2);
}

TEST_F(SndPlayTest, AWaitingPlayOfMidiEndsWithTheMusicNotWithItsSilence)
{
    ManualClock clock;
    Clock::setInstance(&clock);
    playSound(media("note.mid"), QStringLiteral("S3"), -1, 0);
    // A half-second note: its release, but not the synthesiser's three seconds of silence.
    EXPECT_GE(clock.waitedMs(), 500);
    // With the silence counted in, the wait would come to about 3500 ms.
    EXPECT_LT(clock.waitedMs(), 1500);
}

TEST_F(SndPlayTest, AWaitingPlayKeepsTheEventLoopRunning)
{
    int fired = 0;
    // The test itself never runs the event loop, so this timer can fire only if playSound handles
    // events while it waits. The tone lasts 250 ms, which leaves ample time for the 30 ms. No
    // ManualClock is installed here, as the timer runs on real time.
    QTimer::singleShot(30, qApp, [&fired] { ++fired; });
    playSound(media("c440.wav"), QStringLiteral("S2"), -1, 0);
    EXPECT_FALSE(soundIsPlaying(QStringLiteral("S2"))) << "returned before the sound ended";
    EXPECT_EQ(fired, 1) << "timers (and repaints) stand still during the wait";
}

TEST(MidiLoading, TrimsTheSilenceAndRaisesTheGain)
{
    // The decoders are given mixer::format(), so the mixer is opened before it is asked for.
    ASSERT_TRUE(mixer::ensureOpen());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("n.mid"));
    const QByteArray bytes = midiFile({60, 64, 67}, 96); // three half-second notes
    writeFile(path, bytes);

    // The same bytes without trimming or gain, as the measure for the loaded sound.
    const std::shared_ptr<DecodedSound> raw = sounddecoder::renderMidiRaw(bytes, mixer::format());
    const std::shared_ptr<DecodedSound> loaded = sounddecoder::decodeFile(path, mixer::format());
    ASSERT_TRUE(raw && loaded);

    EXPECT_GT(raw->ms(), loaded->ms()) << "the voices' silent release is cut";
    // The notes follow one another, 3 × 500 ms, so anything under 1500 would mean that music was
    // cut off; the 800 ms on top are room for the last note's release.
    EXPECT_GE(loaded->ms(), 1500);
    EXPECT_LT(loaded->ms(), 1500 + 800);
    EXPECT_FALSE(loaded->cut);

    // The largest distance from zero in either direction. It is worked out in int, where -32768
    // still has a positive counterpart.
    auto peak = [](const DecodedSound &d) {
        int p = 0;
        for (int16_t s : d.samples)
            p = std::max(p, std::abs(int(s)));
        return p;
    };
    const double ratio = double(peak(*loaded)) / peak(*raw);
    EXPECT_GT(ratio, 3.0) << "MIDI must be raised towards the level of WAV and MP3";
    // Stays below the 16-bit limit of 32767, so the raised sound keeps some headroom.
    EXPECT_LE(peak(*loaded), 29000);
}

TEST(MidiLoading, AFileInsideARiffWrapperPlaysAsTheFileItHolds)
{
    ASSERT_TRUE(mixer::ensureOpen());
    const QByteArray inner = midiFile({60, 67}, 96);
    QByteArray riff = QByteArray("RIFF", 4);
    // RIFF sizes are stored with the low byte first. The 12 added are "RMID", "data" and the data
    // size field, four bytes each: 100 bytes of MIDI give 112, stored as 70 00 00 00 in hex.
    for (int i = 0; i < 4; ++i)
        riff += char(((inner.size() + 12) >> (8 * i)) & 0xFF);
    riff += QByteArray("RMIDdata", 8);
    // The size of the data chunk counts the MIDI bytes alone, without any header.
    for (int i = 0; i < 4; ++i)
        riff += char((inner.size() >> (8 * i)) & 0xFF);
    riff += inner;
    const std::shared_ptr<DecodedSound> plain = sounddecoder::decodeMidi(inner, mixer::format());
    const std::shared_ptr<DecodedSound> wrapped = sounddecoder::decodeMidi(riff, mixer::format());
    ASSERT_TRUE(plain);
    ASSERT_TRUE(wrapped);
    // The synthesiser dithers, so two renderings differ in their last bits only.
    EXPECT_NEAR(double(wrapped->ms()), double(plain->ms()), 30);
    EXPECT_NEAR(rms(wrapped->samples), rms(plain->samples), rms(plain->samples) * 0.05);
    // Two silent renderings would also agree with each other, so the level itself is checked too.
    EXPECT_GT(rms(wrapped->samples), 500);
}

TEST(MixerOutput, FallsBackToTheDummyDriverWhenNoDeviceOpens)
{
    closeAllSounds();
    // SDL chooses its driver when audio is started, so an open mixer has to be shut down before
    // the changed variable can have any effect.
    mixer::shutdown();
    const QByteArray saved = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "nosuchdriver");
    EXPECT_TRUE(mixer::ensureOpen());
    EXPECT_EQ(mixer::driverName(), QStringLiteral("dummy"));
    mixer::shutdown();
    // The earlier driver is put back and the mixer opened again, so that later tests do not run on
    // the fallback.
    qputenv("SDL_AUDIODRIVER", saved);
    EXPECT_TRUE(mixer::ensureOpen());
}

TEST(MixerOutput, LeavesTheTerminationSignalsToTheProgram)
{
    // By default SDL installs its own handlers for SIGINT and SIGTERM when it starts and turns
    // them into quit events, so the check makes sense only once the mixer is open.
    ASSERT_TRUE(mixer::ensureOpen());
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction sa
        {
        };
        // With a null new action, sigaction only reports the current handler and changes nothing.
        ASSERT_EQ(sigaction(sig, nullptr, &sa), 0);
        EXPECT_EQ(sa.sa_handler, SIG_DFL) << "signal " << sig << " was taken over by the audio library";
    }
}

int main(int argc, char **argv)
{
    // Has to exist before the tests run: the timer test uses qApp, and Qt timers need an
    // application's event loop.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
