#include "support/SoundTestUtil.h"

#include "core/platform/AppInfo.h"
#include "core/sound/SoundChannels.h"
#include "core/sound/SoundMixer.h"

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
    // Tones of a second each: a loaded machine may start the second one a good
    // while after the first, and they must still overlap.
    ASSERT_TRUE(makeTone(a, 440, 1.0));
    ASSERT_TRUE(makeTone(b, 880, 1.0));
    ASSERT_TRUE(mixer::ensureOpen());
    ASSERT_EQ(mixer::driverName(), QStringLiteral("disk"));
    const int rate = mixer::outputRate(), channels = mixer::outputChannels();

    playSound(a, QStringLiteral("S1"), 0, 0);
    playSound(b, QStringLiteral("S2"), 0, 0);
    ASSERT_TRUE(
        waitForAudio([] { return !soundIsPlaying(QStringLiteral("S1")) && !soundIsPlaying(QStringLiteral("S2")); }));
    closeAllSounds();
    mixer::shutdown(); // closes the output file

    QFile f(g_dir->filePath(QStringLiteral("out.raw")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    std::vector<int16_t> all(size_t(raw.size()) / 2);
    memcpy(all.data(), raw.constData(), all.size() * 2);

    // The stretch where sound came out.
    size_t first = all.size(), last = 0;
    for (size_t i = 0; i < all.size(); i += size_t(channels))
        if (std::abs(int(all[i])) > 200) {
            first = std::min(first, i);
            last = i;
        }
    ASSERT_LT(first, last) << "the output is silent";
    // Both were heard at once: the stretch is shorter than the two one after
    // the other, and its middle holds both tones.
    const size_t stretch = (last - first) / size_t(channels);
    EXPECT_LT(double(stretch) / rate, 1.7) << "the two sounds did not overlap";
    const size_t mid = first + (last - first) / 2, half = size_t(rate / 20) * size_t(channels);
    const std::vector<int16_t> middle(all.begin() + std::ptrdiff_t(mid - std::min(mid, half)),
                                      all.begin() + std::ptrdiff_t(std::min(all.size(), mid + half)));
    EXPECT_GT(toneShare(middle, channels, rate, 440), 0.3);
    EXPECT_GT(toneShare(middle, channels, rate, 880), 0.3);
    EXPECT_LT(toneShare(middle, channels, rate, 660), 0.05);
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
