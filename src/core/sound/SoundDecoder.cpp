#include "core/sound/SoundDecoder.h"

#include "core/sound/MidiScan.h"
#include "core/sound/SoundMixer.h"

#include <QFile>
#include <QFileInfo>

#include <SDL2/SDL.h>
#include <fluidsynth.h>
#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace sounddecoder {
namespace {

// Sample rates a sound file may have; a rate of a few hertz would make every
// block of it minutes of output.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
// Samples read from a file at a time (all its channels together).
constexpr int kBlockSamples = 1 << 16;
constexpr int kMidiBlockFrames = 1024;
// How long the voices may sound on after the music's last event.
constexpr qint64 kMaxMidiReleaseMs = 3000;

bool cancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

qint64 framesOf(qint64 ms, int rate)
{
    return ms * rate / 1000;
}

// Turns blocks of 16-bit sound of any rate and one or two channels into the
// output format, keeping no more than a limit of output frames.
class Converter
{
public:
    Converter(int inRate, int inChannels, AudioFormat out, qint64 limitFrames, qint64 expectedFrames)
        : m_format(out), m_limit(limitFrames * out.channels)
    {
        m_stream =
            SDL_NewAudioStream(AUDIO_S16SYS, Uint8(inChannels), inRate, AUDIO_S16SYS, Uint8(out.channels), out.rate);
        if (expectedFrames > 0)
            m_out.reserve(size_t(std::min(expectedFrames * out.channels, m_limit)));
    }
    ~Converter()
    {
        if (m_stream)
            SDL_FreeAudioStream(m_stream);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool ok() const { return m_stream != nullptr; }
    // True once the limit is reached: nothing more is taken.
    bool full() const { return m_full; }

    // Adds samples (whole frames); false when they could not be converted.
    bool put(const int16_t *samples, size_t count)
    {
        if (m_full)
            return true;
        if (SDL_AudioStreamPut(m_stream, samples, int(count * sizeof(int16_t))) != 0)
            return false;
        return pull();
    }
    bool finish() { return m_full || (SDL_AudioStreamFlush(m_stream) == 0 && pull()); }
    std::vector<int16_t> take() { return std::move(m_out); }

private:
    bool pull()
    {
        const qint64 available = SDL_AudioStreamAvailable(m_stream) / qint64(sizeof(int16_t));
        const qint64 room = m_limit - qint64(m_out.size());
        qint64 n = std::min(available, room);
        n -= n % m_format.channels;
        if (available >= room)
            m_full = true;
        if (n <= 0)
            return true;
        const size_t old = m_out.size();
        m_out.resize(old + size_t(n));
        const int got = SDL_AudioStreamGet(m_stream, m_out.data() + old, int(n * qint64(sizeof(int16_t))));
        m_out.resize(old + size_t(std::max(0, got)) / sizeof(int16_t));
        return got >= 0;
    }

    SDL_AudioStream *m_stream = nullptr;
    AudioFormat m_format;
    qint64 m_limit = 0; // samples
    bool m_full = false;
    std::vector<int16_t> m_out;
};

std::shared_ptr<DecodedSound> finished(std::vector<int16_t> samples, AudioFormat out, bool cut)
{
    if (samples.size() < size_t(out.channels))
        return nullptr;
    // A reservation made for a length the file only claimed is given back.
    if (samples.capacity() - samples.size() > samples.size() / 8)
        samples.shrink_to_fit();
    auto sound = std::make_shared<DecodedSound>();
    sound->samples = std::move(samples);
    sound->format = out;
    sound->cut = cut;
    return sound;
}

// Sampled sound through libsndfile: RIFF WAVE (with every coding libsndfile
// reads) and MPEG audio. Other kinds it knows are not sounds of this program.
std::shared_ptr<DecodedSound> decodeSampled(int fd, AudioFormat out, const std::atomic<bool> *cancel)
{
    SF_INFO info{};
    SNDFILE *file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    if (!file)
        return nullptr;
    struct Closer
    {
        SNDFILE *file;
        ~Closer() { sf_close(file); }
    } closer{file};

    const int major = info.format & SF_FORMAT_TYPEMASK;
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX && major != SF_FORMAT_RF64 && major != SF_FORMAT_MPEG)
        return nullptr;
    if (info.channels < 1 || info.samplerate < kMinRate || info.samplerate > kMaxRate)
        return nullptr;
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE); // floats over full scale clip instead of wrapping

    const qint64 limit = framesOf(kMaxSoundMs, out.rate);
    // The length the header claims, if any, sizes the buffer; it is never trusted further.
    const qint64 claimed = info.frames > 0 ? std::min<qint64>(info.frames, framesOf(kMaxSoundMs, info.samplerate)) : 0;
    const qint64 expected = claimed * out.rate / info.samplerate + out.rate / 10;
    // More than two channels are mixed down to one here: the output has at most two.
    const int inChannels = info.channels > 2 ? 1 : info.channels;
    Converter converter(info.samplerate, inChannels, out, limit, expected);
    if (!converter.ok())
        return nullptr;

    const sf_count_t blockFrames = std::max(1, kBlockSamples / info.channels);
    std::vector<int16_t> block(size_t(blockFrames) * size_t(info.channels));
    for (;;) {
        if (cancelled(cancel))
            return nullptr;
        const sf_count_t got = sf_readf_short(file, block.data(), blockFrames);
        if (got <= 0)
            break;
        if (info.channels > 2) {
            for (sf_count_t f = 0; f < got; ++f) {
                int sum = 0;
                for (int c = 0; c < info.channels; ++c)
                    sum += block[size_t(f * info.channels + c)];
                block[size_t(f)] = int16_t(sum / info.channels);
            }
        }
        if (!converter.put(block.data(), size_t(got) * size_t(inChannels)))
            return nullptr;
        if (converter.full())
            break;
    }
    const bool cut = converter.full();
    if (!converter.finish())
        return nullptr;
    return finished(converter.take(), out, cut);
}

void silenceFluidSynth()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

// Renders MIDI until its music and the voices' release have ended, at most
// to limitFrames. Empty when it cannot be rendered.
std::vector<int16_t> renderMidi(const QByteArray &bytes, qint64 lengthMs, AudioFormat out,
                                const std::atomic<bool> *cancel, bool *cut)
{
    const QByteArray font = QFile::encodeName(soundFont());
    if (font.isEmpty())
        return {};
    silenceFluidSynth();
    struct Synth
    {
        fluid_settings_t *settings = new_fluid_settings();
        fluid_synth_t *synth = nullptr;
        fluid_player_t *player = nullptr;
        ~Synth()
        {
            if (player) {
                fluid_player_stop(player);
                delete_fluid_player(player);
            }
            if (synth)
                delete_fluid_synth(synth);
            if (settings)
                delete_fluid_settings(settings);
        }
    } s;
    if (!s.settings)
        return {};
    fluid_settings_setnum(s.settings, "synth.sample-rate", double(out.rate));
    fluid_settings_setint(s.settings, "synth.lock-memory", 0);           // locking pages needs privileges we lack
    fluid_settings_setstr(s.settings, "player.timing-source", "sample"); // no timer thread: the rendering drives it
    s.synth = new_fluid_synth(s.settings);
    if (!s.synth || fluid_synth_sfload(s.synth, font.constData(), 1) == FLUID_FAILED)
        return {};
    s.player = new_fluid_player(s.synth);
    if (!s.player || fluid_player_add_mem(s.player, bytes.constData(), size_t(bytes.size())) != FLUID_OK ||
        fluid_player_play(s.player) != FLUID_OK)
        return {};

    const qint64 limit = framesOf(kMaxSoundMs, out.rate);
    const qint64 end = std::min(limit, framesOf(lengthMs + kMaxMidiReleaseMs, out.rate));
    Converter converter(out.rate, 2, out, limit, end);
    if (!converter.ok())
        return {};
    int16_t block[kMidiBlockFrames * 2];
    for (qint64 rendered = 0; rendered < end; rendered += kMidiBlockFrames) {
        if (cancelled(cancel))
            return {};
        if (fluid_player_get_status(s.player) != FLUID_PLAYER_PLAYING &&
            fluid_synth_get_active_voice_count(s.synth) == 0)
            break;
        if (fluid_synth_write_s16(s.synth, kMidiBlockFrames, block, 0, 2, block, 1, 2) != FLUID_OK ||
            !converter.put(block, sizeof block / sizeof block[0]))
            return {};
        if (converter.full())
            break;
    }
    *cut = lengthMs > kMaxSoundMs;
    if (!converter.finish())
        return {};
    return converter.take();
}

int openSoundFile(const QString &path)
{
    // Non-blocking for the opening only: a pipe in place of the file cannot hold us.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// Reads the whole file when it holds no more than maxBytes.
bool readSmallFile(int fd, qint64 maxBytes, QByteArray &out)
{
    out.clear();
    char buf[1 << 16];
    for (;;) {
        const ssize_t got = ::pread(fd, buf, sizeof buf, off_t(out.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (out.size() + got > maxBytes)
            return false;
        out.append(buf, got);
    }
}

} // namespace

QString soundFont()
{
    // Debian's timgm6mb-soundfont, else any General MIDI font the system names as default.
    static const char *const candidates[] = {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    };
    for (const char *c : candidates)
        if (QFileInfo(QString::fromLatin1(c)).isReadable())
            return QString::fromLatin1(c);
    return QString();
}

std::shared_ptr<DecodedSound> renderMidiRaw(const QByteArray &bytes, AudioFormat out)
{
    const MidiInfo info = scanMidi(bytes);
    const std::optional<QByteArray> smf = standardMidiFile(bytes);
    if (!info.valid || !smf)
        return nullptr;
    bool cut = false;
    return finished(renderMidi(*smf, info.lengthMs, out, nullptr, &cut), out, cut);
}

std::shared_ptr<DecodedSound> decodeMidi(const QByteArray &bytes, AudioFormat out, const std::atomic<bool> *cancel)
{
    // The scan refuses what is no MIDI before the synthesiser sees it, and
    // tells where the music ends.
    const MidiInfo info = scanMidi(bytes);
    const std::optional<QByteArray> smf = standardMidiFile(bytes);
    if (!info.valid || !smf)
        return nullptr;
    bool cut = false;
    std::vector<int16_t> samples = renderMidi(*smf, info.lengthMs, out, cancel, &cut);
    if (samples.empty())
        return nullptr;
    const size_t frames = samples.size() / size_t(out.channels);
    mixer::raiseGain(samples.data(), samples.size(), kMidiGain, kMidiCeiling);
    const size_t keep = size_t(framesOf(std::min(info.lengthMs, kMaxSoundMs), out.rate));
    const size_t margin = size_t(framesOf(kTailMarginMs, out.rate));
    samples.resize(mixer::trimmedFrames(samples.data(), frames, out.channels, kSilence, margin, keep) *
                   size_t(out.channels));
    return finished(std::move(samples), out, cut);
}

std::shared_ptr<DecodedSound> decodeFile(const QString &path, AudioFormat out, const std::atomic<bool> *cancel)
{
    if (out.rate <= 0 || out.channels <= 0)
        return nullptr;
    const int fd = openSoundFile(path);
    if (fd < 0)
        return nullptr;
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    char head[16] = {};
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    if (got <= 0)
        return nullptr;
    if (looksLikeMidi(QByteArray(head, int(got)))) {
        QByteArray bytes;
        if (!readSmallFile(fd, kMaxMidiFileBytes, bytes))
            return nullptr;
        return decodeMidi(bytes, out, cancel);
    }
    return decodeSampled(fd, out, cancel);
}

} // namespace sounddecoder
