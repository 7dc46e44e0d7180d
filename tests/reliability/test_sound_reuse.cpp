// A MIDI step sound is rendered once, not at every stop: rendering takes a
// quarter of a second, in which the fares would wait.
#include "sound/SoundTestUtil.h"

#include "core/platform/AppInfo.h"
#include "core/sound/SoundMixer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <SDL2/SDL_mixer.h>

#include <gtest/gtest.h>

namespace {

QByteArray samplesOf(const QString &path)
{
    Mix_Chunk *chunk = mixer::loadFile(path);
    if (!chunk)
        return {};
    QByteArray out(reinterpret_cast<const char *>(chunk->abuf), qsizetype(chunk->alen));
    mixer::freeChunk(chunk);
    return out;
}

TEST(SoundReuse, AMidiFileIsRenderedOnceAndAgainOnlyWhenItChanges)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    appinfo::setExecutablePath(dir.filePath(QStringLiteral("K100")));
    ASSERT_TRUE(mixer::ensureOpen());
    const QString path = dir.filePath(QStringLiteral("chime.mid"));
    auto write = [&](const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };

    write(soundtest::midiFile({60, 64}, 48));
    const qint64 before = mixer::midiRenders();
    const QByteArray first = samplesOf(path);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(mixer::midiRenders(), before + 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(samplesOf(path), first) << "played again: the same sound";
    EXPECT_EQ(mixer::midiRenders(), before + 1) << "and not rendered again";

    // Other music in the same file is rendered afresh.
    write(soundtest::midiFile({72, 76, 79}, 48));
    const QByteArray other = samplesOf(path);
    EXPECT_EQ(mixer::midiRenders(), before + 2);
    EXPECT_NE(other, first);

    // A new opening of the output renders again, for its own format.
    mixer::shutdown();
    ASSERT_TRUE(mixer::ensureOpen());
    EXPECT_EQ(samplesOf(path), other);
    EXPECT_EQ(mixer::midiRenders(), before + 3);
    mixer::shutdown();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
