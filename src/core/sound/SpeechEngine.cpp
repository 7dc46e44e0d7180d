/*
 * Speaks Japanese text: a KanaReader turns it into kana, espeak-ng turns the kana into samples,
 * and these go to the mixer's speech channel while later ones are still being made. Speak only
 * records the request in m_current and m_queued; the thread in run takes it from there and make
 * does the work. m_mutex guards those two, and g_espeakMutex the synthesiser shared by the whole
 * process. The sink in make takes m_mutex while g_espeakMutex is held, so code that holds m_mutex
 * must not wait for g_espeakMutex.
 */
#include "core/sound/SpeechEngine.h"

#include "core/platform/AppInfo.h"
#include "core/sound/SoundMixer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <SDL2/SDL.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <functional>

namespace {

QString g_dictionaryOverride;
QString g_voiceOverride;
// Set when either override is given, and then both replace the normal look-up, even one that is
// empty.
bool g_overridden = false;

// espeak-ng keeps one global state per process: it is opened once, on the
// first speech of any engine, stays open, and is used by one thread at a time.
bool g_espeakOpen = false;
std::mutex g_espeakMutex;

// Five minutes at 22050 samples a second, 6615000 in all. The sinks check it after adding a piece,
// so the result can exceed it by part of the last piece.
constexpr size_t kMaxSpeechSamples = size_t(5) * 60 * 22050;

// Takes each piece of sound as the synthesiser makes it; false stops the synthesis.
using Sink = std::function<bool(const int16_t *samples, size_t count)>;

// The sink travels as the user data of espeak_Synth and comes back in each event. A call without
// samples carries nothing to pass on, so it returns 0 and the synthesis goes on.
int synthCallback(short *wav, int count, espeak_EVENT *events)
{
    const Sink *sink = events ? static_cast<const Sink *>(events->user_data) : nullptr;
    if (!sink || !wav || count <= 0)
        return 0;
    return (*sink)(wav, size_t(count)) ? 0 : 1; // 1 stops the synthesis
}

// With g_espeakMutex held.
bool synthesizeInto(const QString &kana, const VoiceParams &params, const Sink &sink)
{
    espeak_SetParameter(espeakRATE, params.speed, 0);
    espeak_SetParameter(espeakPITCH, params.pitch, 0);
    espeak_SetParameter(espeakVOLUME, params.volume, 0);
    const QByteArray utf8 = reading::forVoice(kana).toUtf8();
    // The size counts the terminating zero, hence the + 1. The output mode is synchronous, so the
    // call returns only after the last callback, and a sink that lives on the caller's stack lasts
    // long enough.
    const espeak_ERROR e = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                        espeakCHARS_UTF8, nullptr, const_cast<Sink *>(&sink));
    return e == EE_OK;
}

// Checks for the phoneme table, the Japanese dictionary and the Japanese voice, so a folder of
// espeak-ng data without Japanese is passed over.
bool isVoiceData(const QString &dir)
{
    const QDir d(dir);
    return QFileInfo(d.filePath(QStringLiteral("phontab"))).isFile() &&
           QFileInfo(d.filePath(QStringLiteral("ja_dict"))).isFile() &&
           QFileInfo(d.filePath(QStringLiteral("lang/jpx/ja"))).isFile();
}

// With g_espeakMutex held. Once this has succeeded, dataDir is ignored: a later engine with
// another folder shares the data already loaded.
bool openEspeak(const QString &dataDir)
{
    if (g_espeakOpen)
        return true;
    const QByteArray path = QFile::encodeName(dataDir);
    // The path must be set before espeak_ng_Initialize, which loads its data from there.
    espeak_ng_InitializePath(path.constData());
    espeak_ng_ERROR_CONTEXT context = nullptr;
    if (espeak_ng_Initialize(&context) != ENS_OK) {
        espeak_ng_ClearErrorContext(&context);
        return false;
    }
    if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK)
        return false;
    espeak_SetSynthCallback(synthCallback);
    if (espeak_ng_SetVoiceByName("ja") != ENS_OK)
        return false;
    // The samples are later converted as if they were at pcmRate(), so another rate would change
    // speed and pitch; it counts as a failure to open.
    g_espeakOpen = espeak_ng_GetSampleRate() == SpeechEngine::pcmRate();
    return g_espeakOpen;
}

// Punctuation alone, such as "。、", has nothing to pronounce.
bool speakable(const QString &kana)
{
    return std::any_of(kana.begin(), kana.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

} // namespace

VoiceParams VoiceParams::clamped() const
{
    VoiceParams p;
    p.speed = std::clamp(speed, kMinSpeed, kMaxSpeed);
    p.pitch = std::clamp(pitch, 0, kMaxPitch);
    p.volume = std::clamp(volume, 0, kMaxVolume);
    return p;
}

// Giving only one folder leaves the other empty, and create then returns nullptr. Two empty
// strings bring the normal look-up back.
void SpeechEngine::setResourceDirs(const QString &dictionaryDir, const QString &voiceDataDir)
{
    g_overridden = !dictionaryDir.isEmpty() || !voiceDataDir.isEmpty();
    g_dictionaryOverride = dictionaryDir;
    g_voiceOverride = voiceDataDir;
}

QString SpeechEngine::dictionaryDir()
{
    if (g_overridden)
        return g_dictionaryOverride;
    return KanaReader::findDictionary();
}

QString SpeechEngine::voiceDataDir()
{
    if (g_overridden)
        return isVoiceData(g_voiceOverride) ? g_voiceOverride : QString();
        // The usual place first: listing the library folders for other
        // architectures takes longer than the rest of the look-up.
#ifdef KESTROVA_MULTIARCH
    if (qstrlen(KESTROVA_MULTIARCH) > 0) {
        const QString usual = QStringLiteral("/usr/lib/" KESTROVA_MULTIARCH "/espeak-ng-data");
        if (isVoiceData(usual))
            return usual;
    }
#endif
    QStringList candidates;
    for (const QString &lib : {QStringLiteral("/usr/lib"), QStringLiteral("/usr/local/lib")}) {
        for (const QString &arch : QDir(lib).entryList({QStringLiteral("*-linux-*")}, QDir::Dirs))
            candidates << lib + QLatin1Char('/') + arch + QStringLiteral("/espeak-ng-data");
        candidates << lib + QStringLiteral("/espeak-ng-data");
    }
    candidates << QStringLiteral("/usr/share/espeak-ng-data") << QStringLiteral("/usr/local/share/espeak-ng-data");
    for (const QString &c : candidates)
        if (isVoiceData(c))
            return c;
    return QString();
}

// Looks only for files, which is quick; the dictionary and the voice are loaded later by
// ensureOpen, which can still fail.
std::unique_ptr<SpeechEngine> SpeechEngine::create()
{
    QString dic = dictionaryDir();
    QString voice = voiceDataDir();
    if (dic.isEmpty() || !QFileInfo(QDir(dic).filePath(QStringLiteral("sys.dic"))).isFile() || voice.isEmpty())
        return nullptr;
    return std::unique_ptr<SpeechEngine>(new SpeechEngine(std::move(dic), std::move(voice)));
}

// One Speak: its text and adjustments, and what the thread has made of them.
struct SpeechEngine::Speech
{
    QString text;
    VoiceParams params;
    // Atomic because the synthesis reads it for each piece without taking m_mutex.
    std::atomic<bool> cut{false}; // stopped or replaced: the thread gives up on it
    // Under the engine's m_mutex:
    bool made = false; // the synthesis has ended, whatever its outcome
    bool failed = false;
    QString kana;
    std::vector<int16_t> pcm;                 // mono at pcmRate()
    std::shared_ptr<mixer::PcmStream> stream; // set once it sounds
};

SpeechEngine::SpeechEngine(QString dictionaryDir, QString voiceDataDir)
    : m_dictionaryDir(std::move(dictionaryDir)), m_voiceDataDir(std::move(voiceDataDir)), m_params(loadParams())
{
}

// cutOff makes the sink refuse the next piece, so the join does not wait for a long text to be
// finished. Speech still queued is dropped, since run looks at m_quit first.
SpeechEngine::~SpeechEngine()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        cutOff();
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

// Any thread may come first; m_openMutex makes the others wait for its outcome. A failure is
// remembered, so this engine does not try again. The espeak-ng part is skipped when the reader
// does not open.
bool SpeechEngine::ensureOpen()
{
    std::lock_guard<std::mutex> lock(m_openMutex);
    if (m_opened)
        return true;
    if (m_openFailed)
        return false;
    QElapsedTimer t;
    t.start();
    {
        std::lock_guard<std::mutex> reader(m_readerMutex);
        m_opened = prepareReader(m_reader, m_dictionaryDir);
    }
    if (m_opened) {
        std::lock_guard<std::mutex> espeak(g_espeakMutex);
        m_opened = openEspeak(m_voiceDataDir);
    }
    m_openFailed = !m_opened;
    // An opening that takes less than a millisecond is recorded as 1, never as 0.
    m_openMs = std::max<qint64>(1, t.elapsed());
    return m_opened;
}

QString SpeechEngine::toKana(const QString &text)
{
    ensureOpen();
    std::lock_guard<std::mutex> lock(m_readerMutex);
    return m_reader.toKana(text);
}

bool SpeechEngine::synthesize(const QString &kana, std::vector<int16_t> &pcm)
{
    pcm.clear();
    // Before g_espeakMutex is taken, because ensureOpen locks it itself and a std::mutex cannot be
    // locked twice by one thread.
    if (!ensureOpen())
        return false;
    const Sink collect = [&pcm](const int16_t *samples, size_t count) {
        pcm.insert(pcm.end(), samples, samples + count);
        return pcm.size() <= kMaxSpeechSamples;
    };
    std::lock_guard<std::mutex> lock(g_espeakMutex);
    return synthesizeInto(kana, m_params, collect) && !pcm.empty();
}

// With m_mutex held. Speech that has no stream yet needs no halt: pass checks cut under the same
// mutex before it starts the channel, so it cannot begin to sound afterwards.
void SpeechEngine::cutOff()
{
    if (!m_current)
        return;
    m_current->cut = true;
    if (m_current->stream)
        mixer::halt(mixer::speechChannel());
}

bool SpeechEngine::prepareReader(KanaReader &reader, const QString &dictionaryDir, QStringList *errors)
{
    reader.setTable(PhraseTable::shipped(errors));
    reader.setUserTable(PhraseTable::user(errors));
    return reader.open(dictionaryDir);
}

QString SpeechEngine::phonemes(const QString &text)
{
    if (!ensureOpen())
        return QString();
    // p walks through this array, so it must outlive the loop.
    const QByteArray utf8 = text.toUtf8();
    const void *p = utf8.constData();
    QStringList clauses;
    std::lock_guard<std::mutex> lock(g_espeakMutex);
    // One clause a call; p is null after the last.
    while (p)
        if (const char *clause = espeak_TextToPhonemes(&p, espeakCHARS_UTF8, 0))
            clauses << QString::fromUtf8(clause);
        else
            break;
    return clauses.join(u' ');
}

// Returns before anything is synthesised. Replacing m_queued drops a speech the thread has not
// taken yet, so of three quick calls perhaps only the first and the last reach make, the first
// already cut.
void SpeechEngine::Speak(const QString &text)
{
    mixer::ensureOpen(); // the output opens on this thread, as for the sounds
    auto speech = std::make_shared<Speech>();
    speech->text = text;
    // A copy, so settings changed later affect only the next Speak.
    speech->params = m_params;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        cutOff();
        // Only a new Speak clears an earlier failure; Stop leaves Status at -1.
        m_failed = false;
        m_current = speech;
        m_queued = speech;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_changed.notify_all();
}

void SpeechEngine::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    cutOff();
}

// -1 after a failure, 1 while speech is being made or heard, 0 otherwise. Once the synthesis has
// ended, the stream decides: it stays 1 until the last sample has been played.
qint32 SpeechEngine::Status() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_failed)
        return -1;
    if (!m_current || m_current->cut)
        return 0;
    if (!m_current->made)
        return 1;
    return m_current->stream && !m_current->stream->drained() ? 1 : 0;
}

// Waits for the synthesis, not for the sound to end. A cut speech also gets made set, once the
// thread gives up on it.
void SpeechEngine::waitUntilSynthesised() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_current || m_current->made; });
}

QString SpeechEngine::lastKana() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_current ? m_current->kana : QString();
}

// Copied under the lock because the thread may still be appending; until the synthesis ends this
// is only the part made so far.
std::vector<int16_t> SpeechEngine::lastPcm() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_current ? m_current->pcm : std::vector<int16_t>();
}

size_t SpeechEngine::lastPcmSamples() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_current ? m_current->pcm.size() : 0;
}

void SpeechEngine::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_quit || m_queued; });
        if (m_quit)
            return;
        const std::shared_ptr<Speech> speech = std::move(m_queued);
        m_queued.reset();
        // make runs unlocked, since it takes m_mutex itself and Speak, Stop and Status must not
        // wait for a whole synthesis.
        lock.unlock();
        make(*speech);
        lock.lock();
        speech->made = true;
        // The failure of a speech that has been replaced says nothing about the new one, so it is
        // not reported.
        if (speech->failed && speech == m_current)
            m_failed = true;
        m_changed.notify_all();
    }
}

// Runs on the engine's thread. The text becomes kana, the kana becomes samples, and each piece is
// both kept in pcm and converted for the output. cut is looked at between the steps and at every
// piece.
void SpeechEngine::make(Speech &speech)
{
    if (speech.cut)
        return;
    if (!ensureOpen()) {
        speech.failed = true;
        return;
    }
    QString kana;
    {
        std::lock_guard<std::mutex> lock(m_readerMutex);
        kana = m_reader.toKana(speech.text);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        speech.kana = kana;
    }
    if (!speakable(kana) || speech.cut)
        return; // nothing to say is silence, not a failure

    const AudioFormat out = mixer::format();
    // With the output closed there is no converter: the samples are still collected in pcm, but
    // nothing sounds.
    SDL_AudioStream *converter =
        mixer::isOpen() ? SDL_NewAudioStream(AUDIO_S16SYS, 1, pcmRate(), AUDIO_S16SYS, Uint8(out.channels), out.rate)
                        : nullptr;
    auto stream = std::make_shared<mixer::PcmStream>();
    std::vector<int16_t> converted;
    size_t made = 0;
    // Converts what the converter holds and hands it to the output; the first
    // sound made starts the speech.
    const auto pass = [&]() {
        const int bytes = converter ? SDL_AudioStreamAvailable(converter) : 0;
        if (bytes <= 0)
            return;
        // The converter counts bytes and the stream counts samples of two bytes, so 4096 bytes are
        // 2048 samples.
        converted.resize(size_t(bytes) / sizeof(int16_t));
        const int got = SDL_AudioStreamGet(converter, converted.data(), bytes);
        if (got > 0)
            stream->push(converted.data(), size_t(got) / sizeof(int16_t));
        // Checking cut and starting the channel under one lock keeps Stop from falling between
        // them. stream is set only when the start succeeds, so a failed start is tried again with
        // the next piece.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!speech.stream && !speech.cut && mixer::playStream(mixer::speechChannel(), stream))
            speech.stream = stream;
    };
    const Sink sink = [&](const int16_t *samples, size_t count) {
        if (speech.cut)
            return false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            speech.pcm.insert(speech.pcm.end(), samples, samples + count);
        }
        made += count;
        if (converter && SDL_AudioStreamPut(converter, samples, int(count * sizeof(int16_t))) == 0)
            pass();
        return made <= kMaxSpeechSamples;
    };
    bool ok = false;
    {
        std::lock_guard<std::mutex> lock(g_espeakMutex);
        ok = synthesizeInto(kana, speech.params, sink);
    }
    if (converter) {
        // The converter can hold back the last samples while it waits for more input; without the
        // flush the end of the speech would be missing.
        SDL_AudioStreamFlush(converter);
        pass();
        SDL_FreeAudioStream(converter);
    }
    // The stream can only count as drained after this, so without it Status would stay at 1.
    stream->finish();
    std::lock_guard<std::mutex> lock(m_mutex);
    // cutOff has already halted the channel, and a newer speech may be about to use it; ending
    // early is not a failure either.
    if (speech.cut)
        return;
    if (!ok || speech.pcm.empty())
        speech.failed = true;
    if (speech.stream)
        mixer::endStreamWhenDrained(mixer::speechChannel(), *stream);
}

QString SpeechEngine::paramsPath()
{
    return QDir(appinfo::userConfigDir()).filePath(QStringLiteral("speech.ini"));
}

VoiceParams SpeechEngine::loadParams()
{
    VoiceParams p;
    if (!QFileInfo(paramsPath()).isFile())
        return p;
    QSettings s(paramsPath(), QSettings::IniFormat);
    // A missing key or a value that is not a whole number keeps the default; a number out of range
    // is brought into it by clamped below.
    auto read = [&s](const char *key, int fallback) {
        bool ok = false;
        const int v = s.value(QLatin1String(key)).toInt(&ok);
        return ok ? v : fallback;
    };
    p.speed = read("voice/speed", p.speed);
    p.pitch = read("voice/pitch", p.pitch);
    p.volume = read("voice/volume", p.volume);
    return p.clamped();
}

bool SpeechEngine::saveParams(const VoiceParams &params)
{
    if (!QDir().mkpath(appinfo::userConfigDir()))
        return false;
    const VoiceParams p = params.clamped();
    QSettings s(paramsPath(), QSettings::IniFormat);
    s.setValue(QStringLiteral("voice/speed"), p.speed);
    s.setValue(QStringLiteral("voice/pitch"), p.pitch);
    s.setValue(QStringLiteral("voice/volume"), p.volume);
    // Writes the file now rather than when s is destroyed, so that status can tell whether it
    // worked.
    s.sync();
    return s.status() == QSettings::NoError;
}
