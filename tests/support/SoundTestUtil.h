#pragma once

// Test media and checks of rendered sound for the tests of src/sound.

#include "core/sound/KanaReader.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace soundtest {

inline QString u16(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// Whether a text still holds a kanji (which must never reach the voice).
inline bool hasKanji(const QString &s)
{
    for (char32_t c : s.toUcs4())
        if (reading::isKanji(c))
            return true;
    return false;
}

// A variable-length quantity of a MIDI file.
inline QByteArray vlq(quint32 v)
{
    QByteArray out(1, char(v & 0x7F));
    while (v >>= 7)
        out.prepend(char((v & 0x7F) | 0x80));
    return out;
}

// A one-track MIDI file (format 0, 96 ticks per quarter note at 120 bpm, so
// a tick is 1/192 s): piano notes of the given pitch, each lasting ticks,
// then restTicks of nothing before the end of the track.
inline QByteArray midiFile(const std::vector<int> &notes, quint32 ticks, quint32 restTicks = 0, int velocity = 110)
{
    QByteArray ev;
    ev += vlq(0) + QByteArray("\xFF\x51\x03\x07\xA1\x20", 6); // 500000 us per quarter note
    ev += vlq(0) + QByteArray("\xC0\x00", 2);                 // acoustic grand piano
    for (int n : notes) {
        ev += vlq(0) + char(0x90) + char(n) + char(velocity);
        ev += vlq(ticks) + char(0x80) + char(n) + char(64);
    }
    ev += vlq(restTicks) + QByteArray("\xFF\x2F\x00", 3);
    auto be32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = char(v >> (24 - 8 * i));
        return b;
    };
    return QByteArray("MThd", 4) + be32(6) + QByteArray("\x00\x00\x00\x01\x00\x60", 6) + QByteArray("MTrk", 4) +
           be32(quint32(ev.size())) + ev;
}

// Makes a sine tone with sox; the format follows the file's ending.
inline bool makeTone(const QString &path, double freq, double seconds, double volume = 0.5)
{
    QProcess sox;
    sox.start(QStringLiteral("sox"),
              {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
               QStringLiteral("1"), path, QStringLiteral("synth"), QString::number(seconds), QStringLiteral("sine"),
               QString::number(freq), QStringLiteral("vol"), QString::number(volume)});
    return sox.waitForFinished(20000) && sox.exitStatus() == QProcess::NormalExit && sox.exitCode() == 0;
}

// The share of a signal's energy at freq (Goertzel), 0..1, over the first
// channel of interleaved samples.
inline double toneShare(const std::vector<int16_t> &samples, int channels, int rate, double freq)
{
    const size_t frames = samples.size() / size_t(channels);
    if (frames == 0)
        return 0;
    const double w = 2 * M_PI * freq / rate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0, energy = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double x = samples[i * size_t(channels)];
        energy += x * x;
        const double s0 = x + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2; // |X(f)|^2
    return energy > 0 ? 2 * power / (double(frames) * energy) : 0;
}

inline double rms(const std::vector<int16_t> &samples)
{
    double sum = 0;
    for (int16_t s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

// Frames of the first channel whose magnitude passes threshold.
inline size_t loudFrames(const std::vector<int16_t> &samples, int channels, int threshold = 200)
{
    size_t n = 0;
    for (size_t i = 0; i < samples.size(); i += size_t(channels))
        n += std::abs(int(samples[i])) > threshold ? 1 : 0;
    return n;
}

// Waits for the audio thread (never for the program's own timing): polls
// until done() or timeoutMs passes.
inline bool waitForAudio(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(2);
    }
    return true;
}

} // namespace soundtest
