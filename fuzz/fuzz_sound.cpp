// Sound files as the sound thread decodes them before a play: whatever the
// file's name, its contents pick the decoder (libsndfile for RIFF WAVE and
// MPEG audio, FluidSynth for MIDI), and no file decodes to more than the
// longest sound kept.
#include "FuzzSupport.h"

#include "core/sound/MidiScan.h"
#include "core/sound/SoundDecoder.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace {

qint64 framesOf(qint64 ms, int rate)
{
    return ms * rate / 1000;
}

// FluidSynth renders in blocks of this many frames.
constexpr qint64 kMidiBlockFrames = 1024;
// How long the voices may sound on after the music's last event.
constexpr qint64 kMaxReleaseMs = 3000;

void checkDecoded(const std::shared_ptr<DecodedSound> &sound, AudioFormat out)
{
    if (!sound)
        return;
    FUZZ_CHECK(sound->format == out);
    FUZZ_CHECK(sound->samples.size() % size_t(out.channels) == 0 && sound->frames() >= 1);
    FUZZ_CHECK(sound->frames() <= framesOf(sounddecoder::kMaxSoundMs, out.rate));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static MemoryFile file("fuzz.wav");
    file.set(data, size);
    const QByteArray bytes = fuzzBytes(data, size);
    // The mixer's format most of the time, and two others a device may give.
    static constexpr std::array<AudioFormat, 4> kFormats = {AudioFormat{44100, 2}, AudioFormat{44100, 2},
                                                            AudioFormat{48000, 2}, AudioFormat{22050, 1}};
    const AudioFormat out = kFormats[size % kFormats.size()];

    const std::shared_ptr<DecodedSound> sound = sounddecoder::decodeFile(file.path(), out);
    checkDecoded(sound, out);

    if (!looksLikeMidi(bytes)) {
        // What fills the longest sound is cut there, and says so.
        if (sound && sound->cut)
            FUZZ_CHECK(sound->frames() == framesOf(sounddecoder::kMaxSoundMs, out.rate));
        // A cancelled decoding gives nothing.
        const std::atomic<bool> cancelled{true};
        FUZZ_CHECK(!sounddecoder::decodeFile(file.path(), out, &cancelled));
        return 0;
    }
    // A MIDI file is read whole, up to its limit; what its scan refuses is never rendered.
    if (qint64(size) > sounddecoder::kMaxMidiFileBytes) {
        FUZZ_CHECK(!sound);
        return 0;
    }
    const MidiInfo info = scanMidi(bytes);
    if (!info.valid || !standardMidiFile(bytes)) {
        FUZZ_CHECK(!sound);
        return 0;
    }
    if (!sound)
        return 0;
    // It ends with its music and the voices' release, and is cut only when its music is longer.
    FUZZ_CHECK(sound->cut == (info.lengthMs > sounddecoder::kMaxSoundMs));
    FUZZ_CHECK(sound->frames() <= framesOf(info.lengthMs + kMaxReleaseMs, out.rate) + kMidiBlockFrames);
    return 0;
}
