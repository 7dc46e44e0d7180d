#include "support/SoundTestUtil.h"

#include "core/sound/MidiScan.h"
#include "core/sound/SoundMixer.h"

#include <gtest/gtest.h>

using soundtest::midiFile;
using soundtest::vlq;

TEST(MidiScan, FindsTheTimeOfTheLastEvent)
{
    // Two notes of 96 ticks (0.5 s each) and a rest of 192 ticks before the end of the track.
    const MidiInfo a = scanMidi(midiFile({60, 64}, 96, 192));
    ASSERT_TRUE(a.valid) << a.error.toStdString();
    EXPECT_NEAR(a.lengthMs, 2000, 2);

    // A tempo change halfway: 96 ticks at 120 bpm, then 96 at 60 bpm.
    QByteArray ev = vlq(0) + QByteArray("\x90\x3C\x40", 3) + vlq(96) + QByteArray("\xFF\x51\x03\x0F\x42\x40", 6) +
                    vlq(96) + QByteArray("\x80\x3C\x40", 3) + vlq(0) + QByteArray("\xFF\x2F\x00", 3);
    QByteArray smf = QByteArray("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14) + "MTrk" + QByteArray(1, 0) +
                     QByteArray(1, 0) + QByteArray(1, 0) + char(ev.size()) + ev;
    const MidiInfo b = scanMidi(smf);
    ASSERT_TRUE(b.valid) << b.error.toStdString();
    EXPECT_NEAR(b.lengthMs, 1500, 2);

    // Running status: the second note-on reuses the status byte.
    ev = vlq(0) + QByteArray("\x90\x3C\x40", 3) + vlq(48) + QByteArray("\x3E\x40", 2) + vlq(48) +
         QByteArray("\x80\x3C\x40", 3) + vlq(0) + QByteArray("\xFF\x2F\x00", 3);
    smf = QByteArray("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14) + "MTrk" + QByteArray(3, 0) + char(ev.size()) +
          ev;
    const MidiInfo c = scanMidi(smf);
    ASSERT_TRUE(c.valid) << c.error.toStdString();
    EXPECT_NEAR(c.lengthMs, 500, 2);

    // Inside a RIFF RMID wrapper.
    const QByteArray inner = midiFile({60}, 96);
    QByteArray riff = QByteArray("RIFF", 4) + QByteArray(4, 0) + "RMID" + "data";
    for (int i = 0; i < 4; ++i)
        riff += char((inner.size() >> (8 * i)) & 0xFF);
    riff += inner;
    const MidiInfo d = scanMidi(riff);
    ASSERT_TRUE(d.valid) << d.error.toStdString();
    EXPECT_NEAR(d.lengthMs, 500, 2);
}

TEST(MidiScan, RefusesBrokenFilesAndShowsAbsurdLengths)
{
    const QByteArray good = midiFile({60}, 96);
    const struct
    {
        const char *name;
        QByteArray bytes;
    } broken[] = {
        {"empty", QByteArray()},
        {"a WAV file", QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16)},
        {"header only", good.left(14)},
        {"zero division", QByteArray("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x00", 14) + good.mid(14)},
        {"cut inside a delta time", good.left(22) + char(0x81)},
        {"data byte without a status", QByteArray("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60MTrk\x00\x00\x00\x04"
                                                  "\x00\x3C\x40\x00",
                                                  26)},
        {"a meta event longer than the file", good.left(22) + QByteArray("\x00\xFF\x01\x7F", 4)},
    };
    for (const auto &b : broken)
        EXPECT_FALSE(scanMidi(b.bytes).valid) << b.name;

    // A delta of 0x0FFFFFFF ticks at the slowest tempo: days of silence, valid
    // but far beyond what the player renders.
    QByteArray ev =
        vlq(0) + QByteArray("\xFF\x51\x03\xFF\xFF\xFF", 6) + vlq(0x0FFFFFFF) + QByteArray("\xFF\x2F\x00", 3);
    QByteArray smf =
        QByteArray("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x01MTrk\x00\x00\x00", 21) + char(ev.size()) + ev;
    const MidiInfo huge = scanMidi(smf);
    ASSERT_TRUE(huge.valid) << huge.error.toStdString();
    EXPECT_GT(huge.lengthMs, 24LL * 3600 * 1000);
}

TEST(MixerProcessing, CutsTrailingSilenceButNotTheMusic)
{
    // Stereo: 100 loud frames, then 1000 frames of near silence.
    std::vector<int16_t> s(2 * 1100, 3);
    for (size_t f = 0; f < 100; ++f)
        s[2 * f + 1] = 5000; // loud on the right channel only
    EXPECT_EQ(mixer::trimmedFrames(s.data(), 1100, 2, 16, 10, 0), 110u);
    // The music's last event comes later than the last loud sample: keep up to it.
    EXPECT_EQ(mixer::trimmedFrames(s.data(), 1100, 2, 16, 10, 500), 500u);
    // Never beyond the end.
    EXPECT_EQ(mixer::trimmedFrames(s.data(), 1100, 2, 16, 5000, 0), 1100u);
    std::vector<int16_t> quiet(200, 0);
    EXPECT_EQ(mixer::trimmedFrames(quiet.data(), 100, 2, 16, 10, 0), 0u);
}

TEST(MixerProcessing, RaisesTheGainWithoutClipping)
{
    std::vector<int16_t> s = {1000, -1000, 500, 0};
    EXPECT_NEAR(mixer::raiseGain(s.data(), s.size(), 5.623, 29000), 5.623, 1e-9);
    EXPECT_EQ(s[0], 5623);
    EXPECT_EQ(s[1], -5623);
    // Loud input: raised only up to the ceiling.
    std::vector<int16_t> loud = {10000, -20000};
    EXPECT_NEAR(mixer::raiseGain(loud.data(), loud.size(), 5.623, 29000), 1.45, 1e-9);
    EXPECT_EQ(loud[1], -29000);
    // Already beyond the ceiling: left as it is.
    std::vector<int16_t> hot = {32000};
    EXPECT_EQ(mixer::raiseGain(hot.data(), hot.size(), 5.623, 29000), 1.0);
    EXPECT_EQ(hot[0], 32000);
}

TEST(MidiScan, SurvivesDamagedFiles)
{
    // Every cut and many byte changes of a valid file: no read past its end
    // (the sanitizer build watches), and a valid answer only with a sane length.
    const QByteArray good = midiFile({60, 62, 64, 65}, 48, 10);
    const qint64 full = scanMidi(good).lengthMs;
    for (qsizetype n = 0; n < good.size(); ++n) {
        const MidiInfo cut = scanMidi(good.left(n));
        EXPECT_LE(cut.valid ? cut.lengthMs : 0, full) << "a cut file never holds more music than the whole";
    }
    quint32 seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 3000; ++round) {
        QByteArray b = good;
        for (int k = 0; k < 3; ++k)
            b[qsizetype(next() % quint32(b.size()))] = char(next() >> 16);
        const MidiInfo info = scanMidi(b);
        EXPECT_EQ(info.valid, info.error.isEmpty()) << "a refusal always says why";
    }
}
