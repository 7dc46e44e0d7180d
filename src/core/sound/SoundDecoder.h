#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The sample rate and channel count of the audio output; every decoded sound
// is in this format, as signed 16-bit samples, interleaved.
struct AudioFormat
{
    int rate = 44100;
    int channels = 2;
    bool operator==(const AudioFormat &) const = default;
};

// A sound file decoded for the output.
struct DecodedSound
{
    std::vector<int16_t> samples;
    AudioFormat format;
    bool cut = false; // the file holds more than kMaxSoundMs: this is its beginning

    qint64 frames() const { return qint64(samples.size()) / format.channels; }
    qint64 ms() const { return frames() * 1000 / format.rate; }
    qint64 bytes() const { return qint64(samples.size() * sizeof(int16_t)); }
};

// Decoding sound files: WAV and MP3 through libsndfile, MIDI rendered by
// FluidSynth through a General MIDI SoundFont. What a file is comes from its
// contents, not its name. A hostile file is bounded by what it decodes to, not
// by its size: no more than kMaxSoundMs is ever decoded (a few megabytes
// of file may hold hours of sound), so a longer sound plays its first part.
namespace sounddecoder {

// The longest sound kept: three minutes, some 32 MB at 44.1 kHz stereo.
constexpr qint64 kMaxSoundMs = 3 * 60 * 1000;
// A MIDI file is read whole before it is rendered.
constexpr qint64 kMaxMidiFileBytes = 1 << 20;

// FluidSynth renders General MIDI about 15 dB below a normal WAV; its player
// also ends later than the music (the voices' release).
constexpr double kMidiGain = 5.623; // +15 dB
constexpr int kMidiCeiling = 29000; // about -1 dBFS
constexpr int kSilence = 16;        // about -66 dBFS
constexpr int kTailMarginMs = 50;

// Decodes the file at path for the output format out. Returns nullptr when
// the file cannot be read, is no sound of these kinds, or holds no sound.
// Stops early, returning nullptr, once cancel becomes true.
std::shared_ptr<DecodedSound> decodeFile(const QString &path, AudioFormat out,
                                         const std::atomic<bool> *cancel = nullptr);

// The same for the bytes of a MIDI file, and for a MIDI file rendered as
// FluidSynth gives it (no gain, no cut): what the processing is measured against.
std::shared_ptr<DecodedSound> decodeMidi(const QByteArray &bytes, AudioFormat out,
                                         const std::atomic<bool> *cancel = nullptr);
std::shared_ptr<DecodedSound> renderMidiRaw(const QByteArray &bytes, AudioFormat out);

// The General MIDI SoundFont used, "" when none is installed.
QString soundFont();

} // namespace sounddecoder
