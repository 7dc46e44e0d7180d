#pragma once

#include <QString>

#include <cstdint>
#include <vector>

struct Mix_Chunk;

// The program's one audio output, over SDL_mixer. It opens on first use;
// when no audio device can be opened it opens SDL's dummy driver instead, so
// that sounds still "play" (silently) for their real length. Every sound is a
// decoded chunk on a mixer channel of its own: one channel per sound alias and
// one for speech, so that they cut off only themselves.
namespace mixer {

// Opens the output when it is not open yet. False only when not even the
// dummy driver opens; then nothing plays and nothing loads.
bool ensureOpen();
bool isOpen();
// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", "disk", …), "" when closed.
QString driverName();
// Halts and frees everything and closes the output (program end, tests).
void shutdown();

// The output format: signed 16-bit samples, interleaved.
int outputRate();
int outputChannels();
// The time a sound takes to come out after it starts (one device buffer).
int latencyMs();

// The mixer channel of an alias (allocated on first use) and of the speech.
int aliasChannel(const QString &alias);
int speechChannel();

// A decoded sound. Files are limited in size (a hostile file must not eat
// the memory); MIDI is rendered through the General MIDI SoundFont with its
// trailing silence cut and its gain raised to the level of the other kinds.
// Returns nullptr when the file cannot be read or decoded.
Mix_Chunk *loadFile(const QString &path);
// A chunk made from mono 16-bit PCM at rate, converted to the output format.
Mix_Chunk *chunkFromMono(const int16_t *samples, size_t count, int rate);
void freeChunk(Mix_Chunk *chunk);
// The length of a chunk in milliseconds.
qint64 chunkMs(const Mix_Chunk *chunk);

bool play(int channel, Mix_Chunk *chunk);
void halt(int channel);
bool playing(int channel);

// ---- observation for tests -----------------------------------------------
// While capture is on, what each channel contributes to the output is kept
// (interleaved, output format; at most about a minute per channel).
// How many times a MIDI file has been rendered since the start (a file played
// again is taken from the renderings kept, by its bytes).
qint64 midiRenders();
void setCapture(bool on);
std::vector<int16_t> captured(int channel);
void clearCapture();

// ---- processing of decoded MIDI (pure functions on interleaved S16) -------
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
