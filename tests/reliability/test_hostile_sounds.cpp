// Sound files that decode to hours, and an announcement that takes most of a
// second to synthesise: what they decode to is bounded, memory stays bounded,
// and the user-interface thread never waits for a decoder or the synthesiser.
// The files are made here: an 8 MB MP3 of 8 kbps (over two hours), a 62 MB
// WAV of 8 kHz (an hour), a MIDI of two minutes and one whose last event
// falls days after its first.
#include "support/SoundTestUtil.h"

#include "core/platform/AppInfo.h"
#include "core/platform/Clock.h"
#include "core/sound/SoundChannels.h"
#include "core/sound/SoundDecoder.h"
#include "core/sound/SoundMixer.h"
#include "core/sound/SoundStore.h"
#include "core/sound/SpeechEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <unistd.h>

namespace {

using soundtest::toneShare;

constexpr qint64 kStallMs = 50;
constexpr qint64 kPeakRssBytes = qint64(300) << 20;

QTemporaryDir *g_dir = nullptr;

QString media(const char *name)
{
    return g_dir->filePath(QLatin1String(name));
}

// Nanoseconds the calling thread has waited, ready to run, for a processor
// (the second figure of its schedstat); -1 where the system does not say.
qint64 runQueueWaitNs()
{
    // Read into the stack: the probe reads it every few milliseconds, and
    // heap buffers would pile up in the sanitizer's quarantine.
    char text[128] = {};
    const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    unsigned long long onCpu = 0, waiting = 0;
    return n > 0 && std::sscanf(text, "%llu %llu", &onCpu, &waiting) == 2 ? qint64(waiting) : -1;
}

// Times between the ticks of a 5 ms timer on the user-interface thread: a
// tick comes late when that thread was busy or blocked, as a frame would. The
// time it only waited for a processor (a loaded machine) is left out: that
// is no stall of the program's making.
class FrameProbe
{
public:
    FrameProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_clock.start();
        m_lastWait = runQueueWaitNs();
        m_timer.start(5);
    }
    // The longest gap of the program's making, and the longest as the clock saw it.
    qint64 longestGapMs() const { return m_longest; }
    qint64 longestWallGapMs() const { return m_longestWall; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 wait = runQueueWaitNs();
        const qint64 gap = now - m_last;
        const qint64 waited = wait >= 0 && m_lastWait >= 0 ? wait - m_lastWait : 0;
        m_longest = std::max(m_longest, (gap - waited) / 1000000);
        m_longestWall = std::max(m_longestWall, gap / 1000000);
        m_last = now;
        m_lastWait = wait;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastWait = 0;
    qint64 m_longest = 0;
    qint64 m_longestWall = 0;
};

// Runs the event loop until done() or timeoutMs.
bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

qint64 peakRssBytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// Starts the peak over from what is resident now (the other tests' sounds are gone).
void resetPeakRss()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

bool writeLongWave(const QString &path, int rate, int seconds)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const quint32 dataBytes = quint32(rate) * 2 * quint32(seconds);
    QByteArray head(44, '\0');
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, head.data() + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, head.data() + at); };
    head.replace(0, 4, "RIFF");
    put32(4, 36 + dataBytes);
    head.replace(8, 8, "WAVEfmt ");
    put32(16, 16);
    put16(20, 1); // PCM
    put16(22, 1);
    put32(24, quint32(rate));
    put32(28, quint32(rate) * 2);
    put16(32, 2);
    put16(34, 16);
    head.replace(36, 4, "data");
    put32(40, dataBytes);
    f.write(head);
    QByteArray second(rate * 2, '\0');
    for (int i = 0; i < rate; ++i)
        qToLittleEndian(qint16(8000 * std::sin(2 * M_PI * 440 * i / rate)), second.data() + 2 * i);
    for (int s = 0; s < seconds; ++s)
        if (f.write(second) != second.size())
            return false;
    return true;
}

// An MP3 of 8 kbps: a minute of tone from sox, its frames repeated (each copy
// starts without reference to the one before).
bool writeLongMp3(const QString &path, int minutes)
{
    const QString minute = media("minute.mp3");
    QProcess sox;
    sox.start(QStringLiteral("sox"),
              {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("24000"), QStringLiteral("-c"),
               QStringLiteral("1"), QStringLiteral("-C"), QStringLiteral("8"), minute, QStringLiteral("synth"),
               QStringLiteral("60"), QStringLiteral("sine"), QStringLiteral("440"), QStringLiteral("vol"),
               QStringLiteral("0.5")});
    if (!sox.waitForFinished(30000) || sox.exitCode() != 0)
        return false;
    QFile in(minute), out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = in.readAll();
    for (int i = 0; i < minutes; ++i)
        out.write(bytes);
    return bytes.startsWith("\xFF\xF3"); // MPEG-2 layer III, no tag: the frames alone
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class HostileSounds : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        g_dir = new QTemporaryDir;
        ASSERT_TRUE(g_dir->isValid());
        appinfo::setExecutablePath(g_dir->filePath(QStringLiteral("K100")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(g_dir->path())); // the voice's adjustments
        ASSERT_TRUE(writeLongMp3(media("long.mp3"), 134));
        ASSERT_TRUE(writeLongWave(media("long.wav"), 8000, 3875));
        ASSERT_TRUE(writeFile(media("two minutes.mid"), soundtest::midiFile({60, 64}, 192 * 60)));
        ASSERT_TRUE(writeFile(media("days.mid"), soundtest::midiFile({60}, 96, 0x0FFFFFFF)));
        ASSERT_TRUE(soundtest::makeTone(media("key.wav"), 660, 0.2));
        ASSERT_TRUE(QFile::copy(media("long.mp3"), media("long again.mp3")));
        ASSERT_GT(QFileInfo(media("long.mp3")).size(), 8000000);
        ASSERT_LT(QFileInfo(media("long.mp3")).size(), 8 << 20) << "under the old limit of MP3 files";
        ASSERT_EQ(QFileInfo(media("long.wav")).size(), 44 + 8000 * 2 * 3875);
    }
    static void TearDownTestSuite()
    {
        closeAllSounds();
        mixer::shutdown();
        delete g_dir;
        g_dir = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(mixer::ensureOpen()); }
    void TearDown() override { Clock::setInstance(nullptr); }
};

} // namespace

// First: the peak of memory it measures is the process's, and the sounds other
// tests decode and free stay resident for a while under AddressSanitizer.
TEST_F(HostileSounds, PlaysNeverHoldTheWindowsAndMemoryStaysBounded)
{
    resetPeakRss();
    const qint64 start = peakRssBytes();
    FrameProbe probe;
    qint64 longestCall = 0;
    auto step = [&](const QString &path, const char *suffix) {
        QElapsedTimer t;
        t.start();
        playSound(path, QLatin1String(suffix), 0, 0);
        longestCall = std::max(longestCall, t.elapsed());
    };
    for (const char *name : {"long.mp3", "long.wav", "two minutes.mid", "days.mid"}) {
        SCOPED_TRACE(name);
        const qint64 before = soundstore::decodings();
        step(media(name), "S2");
        step(media("key.wav"), "S1"); // a key pressed meanwhile sounds at once
        // The step sound starts once it is decoded; the windows go on meanwhile.
        ASSERT_TRUE(runUntil(
            [] { return soundstore::keptBytes() > 0 && mixer::playing(soundChannel(QStringLiteral("S2"))); }, 60000));
        const qint64 decoded = soundstore::decodings();
        EXPECT_LE(decoded, before + 2);
        for (int press = 0; press < 3; ++press) {
            step(media(name), "S2");
            step(media("key.wav"), "S1");
            EXPECT_TRUE(mixer::playing(soundChannel(QStringLiteral("S2")))) << "a kept sound starts at once";
        }
        EXPECT_EQ(soundstore::decodings(), decoded) << "played a moment ago, decoded again";
        EXPECT_LE(soundstore::keptBytes(), soundstore::kBudgetBytes);
    }

    // A waiting play of a file not decoded yet: the windows go on while it
    // decodes, and the play still lasts until the sound's end.
    ManualClock clock;
    Clock::setInstance(&clock);
    QElapsedTimer t;
    t.start();
    playSound(media("long again.mp3"), QStringLiteral("S3"), -1, 0);
    const qint64 waitingPlayMs = t.elapsed();
    EXPECT_GE(clock.waitedMs(), sounddecoder::kMaxSoundMs) << "the waiting play waits for the (cut) sound's end";

    const qint64 peak = peakRssBytes();
    std::cout << "[ figures  ] longest playSound call " << longestCall << " ms, longest frame gap "
              << probe.longestGapMs() << " ms (" << probe.longestWallGapMs()
              << " ms by the clock), waiting play of a new long MP3 " << waitingPlayMs << " ms of real time, peak RSS "
              << (peak >> 20) << " MB (" << (start >> 20) << " MB before), " << soundstore::decodings()
              << " decodings\n";
    EXPECT_LT(longestCall, kStallMs);
    EXPECT_LT(probe.longestGapMs(), kStallMs);
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, kPeakRssBytes);
}

TEST_F(HostileSounds, NoMoreThanTheFirstMinutesAreDecoded)
{
    const AudioFormat out = mixer::format();
    const struct
    {
        const char *name;
        bool cut;
        qint64 minMs;
    } cases[] = {
        {"long.mp3", true, sounddecoder::kMaxSoundMs},
        {"long.wav", true, sounddecoder::kMaxSoundMs},
        {"days.mid", true, sounddecoder::kMaxSoundMs},
        {"two minutes.mid", false, 2 * 60 * 1000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<DecodedSound> sound = sounddecoder::decodeFile(media(c.name), out);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->cut, c.cut);
        EXPECT_GE(sound->ms(), c.minMs - 50);
        EXPECT_LE(sound->ms(), sounddecoder::kMaxSoundMs);
        // It is the file's beginning: the tone or the note, at once.
        const std::vector<int16_t> first(sound->samples.begin(),
                                         sound->samples.begin() + std::ptrdiff_t(out.rate * out.channels));
        if (QByteArray(c.name).endsWith(".mid"))
            EXPECT_GT(soundtest::loudFrames(first, out.channels), size_t(out.rate / 2));
        else
            EXPECT_GT(toneShare(first, out.channels, out.rate, 440), 0.8);
    }
}

TEST_F(HostileSounds, ALongAnnouncementStartsWhileItIsStillBeingSynthesised)
{
    std::unique_ptr<SpeechEngine> engine = SpeechEngine::create();
    ASSERT_TRUE(engine) << "the dictionary or the Japanese voice is missing";
    engine->Speak(QStringLiteral("あ")); // the dictionary and the voice open at the first speech
    engine->waitUntilSynthesised();

    QString text;
    while (text.size() < 2000)
        text += QStringLiteral("次は市役所前です。お降りの方はボタンを押してください。");
    text.truncate(2000);
    mixer::setCapture(false);
    mixer::clearCapture();
    mixer::setCapture(true);
    FrameProbe probe;
    QElapsedTimer t;
    t.start();
    engine->Speak(text);
    const qint64 speakMs = t.elapsed();
    EXPECT_EQ(engine->Status(), 1);
    auto sounding = [] {
        const std::vector<int16_t> heard = mixer::captured(mixer::speechChannel());
        return std::any_of(heard.begin(), heard.end(), [](int16_t s) { return s != 0; });
    };
    ASSERT_TRUE(runUntil(sounding, 30000));
    const qint64 firstSoundMs = t.elapsed();
    const size_t madeAtFirstSound = engine->lastPcmSamples();
    // Counted, not copied: a copy of the minutes made so far at every look
    // would be a stall of the test's own making.
    ASSERT_TRUE(runUntil([&] { return engine->lastPcmSamples() >= size_t(60 * SpeechEngine::pcmRate()); }, 30000));
    const qint64 gap = probe.longestGapMs(), wallGap = probe.longestWallGapMs();
    engine->waitUntilSynthesised();
    const size_t made = engine->lastPcmSamples();
    mixer::setCapture(false);
    std::cout << "[ figures  ] Speak of 2000 characters " << speakMs << " ms, first sound after " << firstSoundMs
              << " ms, " << madeAtFirstSound * 1000 / size_t(SpeechEngine::pcmRate()) << " ms of "
              << made * 1000 / size_t(SpeechEngine::pcmRate()) << " ms made by then, longest frame gap " << gap
              << " ms (" << wallGap << " ms by the clock)\n";
    EXPECT_LT(speakMs, kStallMs);
    EXPECT_LT(gap, kStallMs);
    EXPECT_LT(madeAtFirstSound, made / 4) << "the speech waited for its synthesis";
    EXPECT_EQ(engine->Status(), 1);
    engine->Stop();
    EXPECT_EQ(engine->Status(), 0);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
