#include "core/sound/SoundMixer.h"

#include "core/sound/MidiScan.h"

#include <QFile>
#include <QFileInfo>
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

// Sizes beyond which a file is not decoded: sound effects are seconds long,
// and a decoded minute of CD-quality sound is already 10 MB.
constexpr qint64 kMaxWaveBytes = 64LL << 20;
constexpr qint64 kMaxCompressedBytes = 8LL << 20;
constexpr qint64 kMaxMidiBytes = 1LL << 20;
constexpr qint64 kMaxMidiMs = 3 * 60 * 1000;

// FluidSynth renders General MIDI about 15 dB below a normal WAV; it also
// keeps rendering some 3 s of silence after the last event.
constexpr double kMidiGain = 5.623; // +15 dB
constexpr int kMidiCeiling = 29000; // about -1 dBFS
constexpr int kSilence = 16;        // about -66 dBFS
constexpr int kTailMarginMs = 50;

constexpr size_t kCaptureSeconds = 60;

// Rendered MIDI is kept: FluidSynth takes a quarter of a second to render even
// a short chime, and a step sound is played at every stop. Kept by the file's
// bytes (so a changed file is rendered again), up to a total size.
constexpr qsizetype kMaxKeptMidiBytes = 48 << 20;
constexpr qsizetype kMaxKeptMidiChunk = 16 << 20;

struct KeptMidi
{
    QByteArray file;    // the MIDI file's bytes
    QByteArray samples; // the rendered chunk's samples, gain raised and tail cut
};

struct State
{
    bool open = false;
    bool failed = false;
    int rate = kWantedRate;
    int channels = kWantedChannels;
    int allocated = 0;
    QHash<QString, int> aliasChannels;
    QList<KeptMidi> keptMidi;
    qsizetype keptMidiBytes = 0;
    qint64 midiRenders = 0;

    std::mutex captureMutex;
    bool capture = false;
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
    const size_t n = std::min(size_t(len) / sizeof(int16_t), limit - std::min(limit, buf.size()));
    const auto *p = static_cast<const int16_t *>(stream);
    buf.insert(buf.end(), p, p + n);
}

// A chunk of its own holding a copy of samples (already in the output format).
Mix_Chunk *rawChunk(const QByteArray &samples)
{
    auto *buf = static_cast<Uint8 *>(samples.isEmpty() ? nullptr : SDL_malloc(size_t(samples.size())));
    if (!buf)
        return nullptr;
    std::memcpy(buf, samples.constData(), size_t(samples.size()));
    Mix_Chunk *chunk = Mix_QuickLoad_RAW(buf, Uint32(samples.size()));
    if (!chunk) {
        SDL_free(buf);
        return nullptr;
    }
    chunk->allocated = 1; // the chunk owns buf: Mix_FreeChunk releases it with SDL_free
    return chunk;
}

const char *soundFont()
{
    // Debian's timgm6mb-soundfont, else any General MIDI font the system names as default.
    static const char *const candidates[] = {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    };
    for (const char *c : candidates)
        if (QFileInfo(QString::fromLatin1(c)).isReadable())
            return c;
    return nullptr;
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
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void growChannels(int needed)
{
    State &s = state();
    if (needed < s.allocated)
        return;
    s.allocated = std::max(needed + 1, s.allocated + kFirstChannels);
    Mix_AllocateChannels(s.allocated);
}

} // namespace

bool ensureOpen()
{
    State &s = state();
    if (s.open)
        return true;
    if (s.failed)
        return false;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_MID);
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
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    s.rate = rate > 0 ? rate : kWantedRate;
    s.channels = channels > 0 ? channels : kWantedChannels;
    if (const char *sf = soundFont())
        Mix_SetSoundFonts(sf); // Debian's build ignores SDL_SOUNDFONTS
    s.allocated = 0;
    growChannels(kFirstChannels - 1);
    s.open = true;
    return true;
}

bool isOpen()
{
    return state().open;
}

QString driverName()
{
    if (!state().open)
        return QString();
    const char *d = SDL_GetCurrentAudioDriver();
    return d ? QString::fromLatin1(d) : QString();
}

void shutdown()
{
    State &s = state();
    if (s.open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Mix_Quit();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    s.open = false;
    s.failed = false;
    s.aliasChannels.clear();
    s.allocated = 0;
    s.keptMidi.clear(); // rendered for the output format of this opening
    s.keptMidiBytes = 0;
    std::lock_guard<std::mutex> lock(s.captureMutex);
    s.captured.clear();
}

int outputRate()
{
    return state().rate;
}
int outputChannels()
{
    return state().channels;
}
int latencyMs()
{
    return kBufferFrames * 1000 / std::max(1, state().rate);
}

int aliasChannel(const QString &alias)
{
    State &s = state();
    const auto it = s.aliasChannels.constFind(alias);
    if (it != s.aliasChannels.constEnd())
        return it.value();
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

Mix_Chunk *loadFile(const QString &path)
{
    if (!ensureOpen())
        return nullptr;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray head = f.peek(16);
    const bool midi = looksLikeMidi(head);
    const bool wave = head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
    const qint64 limit = midi ? kMaxMidiBytes : wave ? kMaxWaveBytes : kMaxCompressedBytes;
    if (f.size() > limit)
        return nullptr;
    const QByteArray bytes = f.read(limit + 1);
    if (bytes.isEmpty() || bytes.size() > limit)
        return nullptr;

    MidiInfo info;
    if (midi) {
        for (const KeptMidi &k : state().keptMidi)
            if (k.file == bytes)
                return rawChunk(k.samples);
        info = scanMidi(bytes);
        if (!info.valid || info.lengthMs > kMaxMidiMs)
            return nullptr;
    }

    SDL_RWops *rw = SDL_RWFromConstMem(bytes.constData(), int(bytes.size()));
    if (!rw)
        return nullptr;
    Mix_Chunk *chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk)
        return nullptr;

    if (midi) {
        State &s = state();
        auto *samples = reinterpret_cast<int16_t *>(chunk->abuf);
        const size_t frames = chunk->alen / (sizeof(int16_t) * size_t(s.channels));
        raiseGain(samples, frames * size_t(s.channels), kMidiGain, kMidiCeiling);
        const size_t keep = size_t(info.lengthMs) * size_t(s.rate) / 1000;
        const size_t margin = size_t(kTailMarginMs) * size_t(s.rate) / 1000;
        const size_t kept = trimmedFrames(samples, frames, s.channels, kSilence, margin, keep);
        chunk->alen = Uint32(kept * sizeof(int16_t) * size_t(s.channels));
        ++s.midiRenders;
        if (qsizetype(chunk->alen) <= kMaxKeptMidiChunk) {
            while (!s.keptMidi.isEmpty() && s.keptMidiBytes + qsizetype(chunk->alen) > kMaxKeptMidiBytes) {
                s.keptMidiBytes -= s.keptMidi.first().samples.size();
                s.keptMidi.removeFirst();
            }
            s.keptMidi.append({bytes, QByteArray(reinterpret_cast<const char *>(chunk->abuf), qsizetype(chunk->alen))});
            s.keptMidiBytes += qsizetype(chunk->alen);
        }
    }
    return chunk;
}

qint64 midiRenders()
{
    return state().midiRenders;
}

Mix_Chunk *chunkFromMono(const int16_t *samples, size_t count, int rate)
{
    if (!ensureOpen() || !samples || count == 0 || rate <= 0)
        return nullptr;
    State &s = state();
    SDL_AudioStream *stream = SDL_NewAudioStream(AUDIO_S16SYS, 1, rate, AUDIO_S16SYS, Uint8(s.channels), s.rate);
    if (!stream)
        return nullptr;
    Mix_Chunk *chunk = nullptr;
    if (SDL_AudioStreamPut(stream, samples, int(count * sizeof(int16_t))) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        const int bytes = SDL_AudioStreamAvailable(stream);
        auto *buf = static_cast<Uint8 *>(bytes > 0 ? SDL_malloc(size_t(bytes)) : nullptr);
        if (buf) {
            const int got = SDL_AudioStreamGet(stream, buf, bytes);
            chunk = got > 0 ? Mix_QuickLoad_RAW(buf, Uint32(got)) : nullptr;
            if (chunk)
                chunk->allocated = 1; // the chunk owns buf: Mix_FreeChunk releases it with SDL_free
            else
                SDL_free(buf);
        }
    }
    SDL_FreeAudioStream(stream);
    return chunk;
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
    const State &s = state();
    const qint64 frames = qint64(chunk->alen) / (qint64(sizeof(int16_t)) * s.channels);
    return frames * 1000 / s.rate;
}

bool play(int channel, Mix_Chunk *chunk)
{
    if (!state().open || !chunk || channel < 0)
        return false;
    growChannels(channel);
    // A new play on a playing channel ends the old one first, which removes
    // its effects; so halt, then attach the capture, then play.
    Mix_HaltChannel(channel);
    Mix_UnregisterEffect(channel, captureTap);
    if (state().capture)
        Mix_RegisterEffect(channel, captureTap, nullptr, nullptr);
    return Mix_PlayChannel(channel, chunk, 0) == channel;
}

void halt(int channel)
{
    if (state().open && channel >= 0 && channel < state().allocated)
        Mix_HaltChannel(channel);
}

bool playing(int channel)
{
    return state().open && channel >= 0 && channel < state().allocated && Mix_Playing(channel) != 0;
}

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
    gain = std::max(1.0, std::min(gain, double(ceiling) / peak));
    for (size_t i = 0; i < count; ++i)
        samples[i] = int16_t(std::clamp(std::lround(samples[i] * gain), -32768L, 32767L));
    return gain;
}

} // namespace mixer
