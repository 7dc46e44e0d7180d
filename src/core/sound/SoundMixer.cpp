/*
 * Plays decoded sounds and streamed samples through one shared SDL_mixer device, giving aliases
 * and speech separate channels. ensureOpen has to succeed before anything sounds; until then play
 * and playStream return false and chunkOf gives null. A decoded sound becomes a chunk through
 * chunkOf and goes to play, while a stream is fed by push and drained by an effect on the audio
 * thread. State about the device and channels sits behind one recursive lock, and captured output
 * behind a second one. shutdown returns the state to closed, so that a later ensureOpen starts
 * afresh.
 */
#include "core/sound/SoundMixer.h"

#include "core/sound/SoundStore.h"

#include <QHash>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace mixer {
namespace {

constexpr int kWantedRate = 44100;
constexpr int kWantedChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kFirstChannels = 16;
constexpr int kSpeechChannel = 0;

constexpr size_t kCaptureSeconds = 60;
// The silence a stream's channel plays in a loop while the stream fills it.
constexpr size_t kCarrierBytes = 4096;

// Read by the decoding and speech threads as well: the open state, the format
// and the channels are changed under the lock.
struct State
{
    // Recursive because functions holding it call others that take it again: endStreamWhenDrained
    // calls latencyMs, which calls outputRate.
    std::recursive_mutex mutex;
    bool open = false;
    // Remembers that even the dummy driver failed, so that later calls give up at once; shutdown
    // clears it.
    bool failed = false;
    int rate = kWantedRate;
    int channels = kWantedChannels;
    int allocated = 0;
    QHash<QString, int> aliasChannels;
    // carrierChunk points into this buffer without owning it, so the buffer must keep its size and
    // place until that chunk is freed.
    std::vector<int16_t> carrier;
    Mix_Chunk *carrierChunk = nullptr;

    // Separate from mutex because captureTap runs while SDL_mixer holds its own audio lock. A
    // thread in play holds mutex and then waits for that audio lock, so a tap waiting for mutex
    // would deadlock.
    std::mutex captureMutex;
    // Atomic because play and playStream read it without captureMutex.
    std::atomic<bool> capture{false};
    QHash<int, std::vector<int16_t>> captured;
};

State &state()
{
    static State s;
    return s;
}

void SDLCALL captureTap(int channel, void *stream, int len, void *)
{
    State &s = state();
    std::lock_guard<std::mutex> lock(s.captureMutex);
    if (!s.capture)
        return;
    std::vector<int16_t> &buf = s.captured[channel];
    const size_t limit = kCaptureSeconds * size_t(s.rate) * size_t(s.channels);
    // The inner min keeps the unsigned subtraction from wrapping once the buffer is full. At 44100
    // Hz stereo the limit is 60 * 44100 * 2 = 5292000 samples, and what comes after is dropped.
    const size_t n = std::min(size_t(len) / sizeof(int16_t), limit - std::min(limit, buf.size()));
    const auto *p = static_cast<const int16_t *>(stream);
    buf.insert(buf.end(), p, p + n);
}

void SDLCALL streamEffect(int, void *stream, int len, void *holder)
{
    auto &pcm = *static_cast<std::shared_ptr<PcmStream> *>(holder);
    pcm->readInto(static_cast<int16_t *>(stream), size_t(len) / sizeof(int16_t));
}

// SDL_mixer calls this when the effect leaves the channel, by a halt, an expiry or an
// unregistering. It drops the mixer's share of the stream, which may be the last one.
void SDLCALL streamDone(int, void *holder)
{
    delete static_cast<std::shared_ptr<PcmStream> *>(holder);
}

bool openDevice()
{
    // The audio subsystem brings SDL's event subsystem, which would catch
    // SIGINT and SIGTERM for an event queue nobody reads: the program could
    // no longer be stopped by them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(kWantedRate, AUDIO_S16SYS, kWantedChannels, kBufferFrames) != 0) {
        // Undoes the initialisation, so that the next attempt initialises the subsystem again and
        // picks its driver anew.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// With the lock held.
void growChannels(int needed)
{
    State &s = state();
    if (needed < s.allocated)
        return;
    // needed is a channel index, hence the + 1. Growth goes in steps of at least 16: index 15 with
    // none allocated gives 16, index 16 then gives 32.
    s.allocated = std::max(needed + 1, s.allocated + kFirstChannels);
    Mix_AllocateChannels(s.allocated);
}

} // namespace

bool ensureOpen()
{
    State &s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (s.open)
        return true;
    if (s.failed)
        return false;
    bool ok = openDevice();
    if (!ok) {
        // SDL never falls back to its dummy driver on its own; without it a
        // machine without sound could not even time a waiting play.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ok = openDevice();
    }
    if (!ok) {
        s.failed = true;
        return false;
    }
    // Reads back what the device really uses: sounds are decoded to format(), and chunkOf refuses
    // a sound in any other format.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    s.rate = rate > 0 ? rate : kWantedRate;
    s.channels = channels > 0 ? channels : kWantedChannels;
    s.carrier.assign(kCarrierBytes / sizeof(int16_t), 0);
    s.carrierChunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8 *>(s.carrier.data()), Uint32(kCarrierBytes));
    s.allocated = 0;
    growChannels(kFirstChannels - 1);
    s.open = true;
    return true;
}

bool isOpen()
{
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    return state().open;
}

QString driverName()
{
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    if (!state().open)
        return QString();
    const char *d = SDL_GetCurrentAudioDriver();
    return d ? QString::fromLatin1(d) : QString();
}

void shutdown()
{
    // First, without the lock: the decoding thread may be starting a sound on the mixer.
    soundstore::clear();
    State &s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (s.open) {
        // Channels stop first, which also releases the streams held by their effects; the carrier
        // chunk is freed before its samples are cleared below.
        Mix_HaltChannel(-1);
        if (s.carrierChunk)
            Mix_FreeChunk(s.carrierChunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Lifts the forced dummy driver, so that the next opening tries the real one again.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    s.carrierChunk = nullptr;
    s.carrier.clear();
    s.open = false;
    s.failed = false;
    s.aliasChannels.clear();
    s.allocated = 0;
    std::lock_guard<std::mutex> captureLock(s.captureMutex);
    s.captured.clear();
}

int outputRate()
{
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    return state().rate;
}
int outputChannels()
{
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    return state().channels;
}
// The length of one device buffer: 1024 * 1000 / 44100 gives 23 ms.
int latencyMs()
{
    return kBufferFrames * 1000 / std::max(1, outputRate());
}

AudioFormat format()
{
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    return AudioFormat{state().rate, state().channels};
}

int aliasChannel(const QString &alias)
{
    State &s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    const auto it = s.aliasChannels.constFind(alias);
    if (it != s.aliasChannels.constEnd())
        return it.value();
    // Numbers follow the order of first use: the first alias gets 1, the second 2, and 0 stays
    // with speech. An alias keeps its number until shutdown. When the device is closed no channel
    // is allocated here; play does that later.
    const int channel = kSpeechChannel + 1 + int(s.aliasChannels.size());
    s.aliasChannels.insert(alias, channel);
    if (s.open)
        growChannels(channel);
    return channel;
}

int speechChannel()
{
    return kSpeechChannel;
}

// The chunk points straight at the sound's samples, so the caller must keep the sound alive until
// freeChunk. A sound in another format is refused because raw samples are played without
// conversion.
Mix_Chunk *chunkOf(const DecodedSound &sound)
{
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    if (!state().open || sound.samples.empty() || !(sound.format == AudioFormat{state().rate, state().channels}))
        return nullptr;
    // The mixer only reads the samples; the chunk does not own them (allocated stays 0).
    auto *bytes = reinterpret_cast<Uint8 *>(const_cast<int16_t *>(sound.samples.data()));
    return Mix_QuickLoad_RAW(bytes, Uint32(sound.bytes()));
}

void freeChunk(Mix_Chunk *chunk)
{
    if (chunk)
        Mix_FreeChunk(chunk); // halts any channel still playing it
}

qint64 chunkMs(const Mix_Chunk *chunk)
{
    if (!chunk)
        return 0;
    const AudioFormat f = format();
    const qint64 frames = qint64(chunk->alen) / (qint64(sizeof(int16_t)) * f.channels);
    return frames * 1000 / f.rate;
}

bool play(int channel, Mix_Chunk *chunk)
{
    State &s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (!s.open || !chunk || channel < 0)
        return false;
    growChannels(channel);
    // A new play on a playing channel ends the old one first, which removes
    // its effects; so halt, then attach the capture, then play.
    Mix_HaltChannel(channel);
    // A tap left on the channel would otherwise be joined by a second one, storing each block
    // twice.
    Mix_UnregisterEffect(channel, captureTap);
    if (s.capture)
        Mix_RegisterEffect(channel, captureTap, nullptr, nullptr);
    return Mix_PlayChannel(channel, chunk, 0) == channel;
}

bool playStream(int channel, const std::shared_ptr<PcmStream> &stream)
{
    State &s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (!s.open || !s.carrierChunk || !stream || channel < 0)
        return false;
    growChannels(channel);
    Mix_HaltChannel(channel); // removes the effects of what played before
    // The stream writes over the carrier's silence; the capture, registered after it, hears the result.
    auto *holder = new std::shared_ptr<PcmStream>(stream);
    if (Mix_RegisterEffect(channel, streamEffect, streamDone, holder) == 0) {
        // A failed registration never calls streamDone, so the holder is deleted here. After a
        // failed play below, unregistering runs streamDone, and deleting there as well would free
        // it twice.
        delete holder;
        return false;
    }
    if (s.capture)
        Mix_RegisterEffect(channel, captureTap, nullptr, nullptr);
    // The carrier loops without end, so an empty stream gives silence and the channel stays busy
    // until it is halted or expires.
    if (Mix_PlayChannel(channel, s.carrierChunk, -1) != channel) {
        Mix_UnregisterAllEffects(channel);
        return false;
    }
    return true;
}

void endStreamWhenDrained(int channel, const PcmStream &stream)
{
    State &s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (!s.open || channel < 0 || channel >= s.allocated)
        return;
    const qint64 frames = qint64(stream.pending()) / s.channels;
    // The expiry is fixed from what is queued now: 88200 stereo samples at 44100 Hz are 1000 ms,
    // plus 2 * 23 for the device's delay, so 1046 ms. Samples pushed later do not extend it.
    Mix_ExpireChannel(channel, int(frames * 1000 / s.rate) + 2 * latencyMs());
}

void halt(int channel)
{
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    // The range check matters for -1, which SDL_mixer takes to mean all channels; an alias not yet
    // given a channel holds that value.
    if (state().open && channel >= 0 && channel < state().allocated)
        Mix_HaltChannel(channel);
}

bool playing(int channel)
{
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    return state().open && channel >= 0 && channel < state().allocated && Mix_Playing(channel) != 0;
}

void PcmStream::push(const int16_t *samples, size_t count)
{
    if (!samples || count == 0)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_blocks.emplace_back(samples, samples + count);
    m_pending += count;
}

void PcmStream::finish()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_finished = true;
}

// An empty queue alone may only mean that the producer is behind, so finish must have been called
// too.
bool PcmStream::drained() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_finished && m_pending == 0;
}

size_t PcmStream::pending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending;
}

void PcmStream::readInto(int16_t *dst, size_t count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A read may span blocks: with 300 and 500 samples queued, a read of 400 uses up the first
    // block and leaves m_frontRead at 100 in the second.
    while (count > 0 && !m_blocks.empty()) {
        const std::vector<int16_t> &front = m_blocks.front();
        const size_t n = std::min(count, front.size() - m_frontRead);
        std::copy_n(front.data() + m_frontRead, n, dst);
        dst += n;
        count -= n;
        m_pending -= n;
        m_frontRead += n;
        if (m_frontRead == front.size()) {
            m_blocks.pop_front();
            m_frontRead = 0;
        }
    }
    // A queue that runs short leaves silence in the rest of the buffer.
    std::fill_n(dst, count, int16_t(0));
}

// The tap is attached when a play starts, so switching on reaches only plays started afterwards,
// while switching off also stops taps already attached.
void setCapture(bool on)
{
    std::lock_guard<std::mutex> lock(state().captureMutex);
    state().capture = on;
}

std::vector<int16_t> captured(int channel)
{
    std::lock_guard<std::mutex> lock(state().captureMutex);
    return state().captured.value(channel);
}

void clearCapture()
{
    std::lock_guard<std::mutex> lock(state().captureMutex);
    state().captured.clear();
}

size_t trimmedFrames(const int16_t *samples, size_t frames, int channels, int threshold, size_t marginFrames,
                     size_t keepFrames)
{
    if (!samples || channels <= 0)
        return 0;
    size_t last = 0; // one past the last frame with a loud sample
    for (size_t f = frames; f > 0 && last == 0; --f)
        for (int c = 0; c < channels; ++c)
            if (std::abs(int(samples[(f - 1) * size_t(channels) + size_t(c)])) > threshold) {
                last = f;
                break;
            }
    // With the last loud frame at index 399, last is 400; a margin of 50 gives 450, unless
    // keepFrames is larger. Without a loud sample the margin is not added and keepFrames alone
    // decides.
    const size_t end = std::max(keepFrames, last == 0 ? 0 : last + marginFrames);
    return std::min(end, frames);
}

double raiseGain(int16_t *samples, size_t count, double gain, int ceiling)
{
    if (!samples || count == 0 || gain <= 0)
        return 1.0;
    int peak = 0;
    for (size_t i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    if (peak == 0)
        return 1.0;
    // The sound is never made quieter. With gain 5.623 and ceiling 29000, a peak of 4000 gets the
    // full gain, a peak of 10000 gets 2.9, and a peak of 30000 stays as it is.
    gain = std::max(1.0, std::min(gain, double(ceiling) / peak));
    for (size_t i = 0; i < count; ++i)
        samples[i] = int16_t(std::clamp(std::lround(samples[i] * gain), -32768L, 32767L));
    return gain;
}

} // namespace mixer
