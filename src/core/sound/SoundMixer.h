#pragma once

#include "core/sound/SoundDecoder.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

struct Mix_Chunk;

// The program's one audio output, over SDL_mixer. It opens on first use;
// when no audio device can be opened it opens SDL's dummy driver instead, so
// that sounds still "play" (silently) for their real length. Every sound is a
// decoded chunk (SoundDecoder, SoundStore) on a mixer channel of its own: one
// channel per sound alias and one for speech, so that they cut off only
// themselves.
namespace mixer {

// Opens the output when it is not open yet. False only when not even the
// dummy driver opens; then nothing plays and nothing loads.
bool ensureOpen();
bool isOpen();
// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", "disk", …), "" when closed.
QString driverName();
// Halts and frees everything, drops the decoded sounds (SoundStore) and
// closes the output (program end, tests).
void shutdown();

// The output format: signed 16-bit samples, interleaved.
int outputRate();
int outputChannels();
// The time a sound takes to come out after it starts (one device buffer).
int latencyMs();

// The mixer channel of an alias (allocated on first use) and of the speech.
int aliasChannel(const QString &alias);
int speechChannel();

// The output format, for the decoding of sounds.
AudioFormat format();

// A chunk that plays sound's samples without owning them: the caller keeps
// sound alive until the chunk is freed.
Mix_Chunk *chunkOf(const DecodedSound &sound);
void freeChunk(Mix_Chunk *chunk);
// The length of a chunk in milliseconds.
qint64 chunkMs(const Mix_Chunk *chunk);

// These may be called from any thread.
bool play(int channel, Mix_Chunk *chunk);
void halt(int channel);
bool playing(int channel);

// A sound that plays while it is still being made (speech): samples in the
// output format are added as they come and played as they arrive; a gap in
// their arrival is silence. Thread-safe: one thread adds, the audio thread plays.
class PcmStream
{
public:
    void push(const int16_t *samples, size_t count);
    // No more samples will come.
    void finish();
    // Finished, and everything pushed has been played.
    bool drained() const;
    // Samples pushed and not yet played.
    size_t pending() const;

    // For the audio thread: fills dst with the next samples, silence where none are there yet.
    void readInto(int16_t *dst, size_t count);

private:
    mutable std::mutex m_mutex;
    std::deque<std::vector<int16_t>> m_blocks;
    size_t m_frontRead = 0; // samples of the first block already played
    size_t m_pending = 0;
    bool m_finished = false;
};

// Plays stream on channel until halt or, once the stream has finished, until
// its last sample has been played.
bool playStream(int channel, const std::shared_ptr<PcmStream> &stream);
// Ends the channel after what is pending in stream has been played.
void endStreamWhenDrained(int channel, const PcmStream &stream);

// ---- observation for tests -----------------------------------------------
// While capture is on, what each channel contributes to the output is kept
// (interleaved, output format; at most about a minute per channel).
void setCapture(bool on);
std::vector<int16_t> captured(int channel);
void clearCapture();

// ---- processing of rendered MIDI (pure functions on interleaved S16) ------
// The number of frames to keep so that trailing samples at or below
// threshold are cut, keeping marginFrames after the last loud one and never
// cutting before keepFrames (the end of the music's last event).
size_t trimmedFrames(const int16_t *samples, size_t frames, int channels, int threshold, size_t marginFrames,
                     size_t keepFrames);
// Multiplies the samples by gain, lowered when needed so that the peak stays
// at or below ceiling (but never below 1: loud music is left as it is).
// Returns the gain applied.
double raiseGain(int16_t *samples, size_t count, double gain, int ceiling);

} // namespace mixer
