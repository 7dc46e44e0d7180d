/*
 * Plays a 440 Hz and an 880 Hz tone on two aliases and looks for both in the raw file that SDL's
 * disk driver writes. main names the driver and the file in the environment before the mixer first
 * opens, since SDL reads them at that moment. The test then plays, waits, shuts the mixer down and
 * only afterwards measures the file.
 */
#include "SoundTestUtil.h"

#include "platform/AppInfo.h"
#include "sound/SoundMixer.h"
#include "sound/mdlSndAPI.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace soundtest;

namespace {
QTemporaryDir *g_dir = nullptr;
}

// What reaches the device: SDL's disk driver writes the mixed output to a
// file, so the sounds of two aliases must both be in it, at the same time.
TEST(DiskOutput, TheMixedOutputHoldsBothAliasesAtOnce)
{
    appinfo::setExecutablePath(QStringLiteral("/opt/bus/K100"));
    const QString a = g_dir->filePath(QStringLiteral("a.wav")), b = g_dir->filePath(QStringLiteral("b.wav"));
    ASSERT_TRUE(makeTone(a, 440, 0.25));
    ASSERT_TRUE(makeTone(b, 880, 0.25));
    ASSERT_TRUE(mixer::ensureOpen());
    ASSERT_EQ(mixer::driverName(), QStringLiteral("disk"));
    // Taken while the mixer is still open, because the file is measured after the shutdown.
    const int rate = mixer::outputRate(), channels = mixer::outputChannels();

    SndPlay(a, QStringLiteral("S1"), 0, 0);
    SndPlay(b, QStringLiteral("S2"), 0, 0);
    ASSERT_TRUE(waitForAudio(
        [] { return !SndIsPlaying(QStringLiteral("S1")) && !SndIsPlaying(QStringLiteral("S2")); }));
    SndCloseAll();
    mixer::shutdown(); // closes the output file

    QFile f(g_dir->filePath(QStringLiteral("out.raw")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    std::vector<int16_t> all(size_t(raw.size()) / 2);
    memcpy(all.data(), raw.constData(), all.size() * 2);

    // The stretch where sound came out.
    size_t first = all.size(), last = 0;
    // Steps by whole frames and looks at the first channel only, so both ends of the stretch fall
    // on frame boundaries.
    for (size_t i = 0; i < all.size(); i += size_t(channels))
        if (std::abs(int(all[i])) > 200) {
            first = std::min(first, i);
            last = i;
        }
    // Silence leaves first at all.size() and last at 0, which would make the range below run
    // backwards.
    ASSERT_LT(first, last) << "the output is silent";
    const std::vector<int16_t> sound(all.begin() + std::ptrdiff_t(first), all.begin() + std::ptrdiff_t(last));
    // One after the other the tones would last 0.5 s, far outside 0.25 ± 0.06.
    EXPECT_NEAR(double(sound.size() / size_t(channels)) / rate, 0.25, 0.06) << "the two sounds overlap";
    EXPECT_GT(toneShare(sound, channels, rate, 440), 0.3);
    EXPECT_GT(toneShare(sound, channels, rate, 880), 0.3);
    // A frequency nobody played, to show that toneShare does not find just anything.
    EXPECT_LT(toneShare(sound, channels, rate, 660), 0.05);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(dir.filePath(QStringLiteral("out.raw"))));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
