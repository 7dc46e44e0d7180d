#include "core/sound/SpeechEngine.h"

#include "core/platform/AppInfo.h"
#include "core/sound/SoundMixer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>

namespace {

QString g_dictionaryOverride;
QString g_voiceOverride;
bool g_overridden = false;

// espeak-ng keeps one global state per process: it is opened once, on the
// first speech of any engine, and stays open.
bool g_espeakOpen = false;

constexpr size_t kMaxSpeechSamples = size_t(5) * 60 * 22050;

struct Collector
{
    std::vector<int16_t> *pcm;
};

int synthCallback(short *wav, int count, espeak_EVENT *events)
{
    Collector *c = events ? static_cast<Collector *>(events->user_data) : nullptr;
    if (!c)
        return 0;
    if (wav && count > 0)
        c->pcm->insert(c->pcm->end(), wav, wav + count);
    return c->pcm->size() > kMaxSpeechSamples ? 1 : 0; // 1 stops the synthesis
}

bool isVoiceData(const QString &dir)
{
    const QDir d(dir);
    return QFileInfo(d.filePath(QStringLiteral("phontab"))).isFile() &&
           QFileInfo(d.filePath(QStringLiteral("ja_dict"))).isFile() &&
           QFileInfo(d.filePath(QStringLiteral("lang/jpx/ja"))).isFile();
}

bool openEspeak(const QString &dataDir)
{
    if (g_espeakOpen)
        return true;
    const QByteArray path = QFile::encodeName(dataDir);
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
    g_espeakOpen = espeak_ng_GetSampleRate() == SpeechEngine::pcmRate();
    return g_espeakOpen;
}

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

std::unique_ptr<SpeechEngine> SpeechEngine::create()
{
    QString dic = dictionaryDir();
    QString voice = voiceDataDir();
    if (dic.isEmpty() || !QFileInfo(QDir(dic).filePath(QStringLiteral("sys.dic"))).isFile() || voice.isEmpty())
        return nullptr;
    return std::unique_ptr<SpeechEngine>(new SpeechEngine(std::move(dic), std::move(voice)));
}

SpeechEngine::SpeechEngine(QString dictionaryDir, QString voiceDataDir)
    : m_dictionaryDir(std::move(dictionaryDir)), m_voiceDataDir(std::move(voiceDataDir)), m_params(loadParams())
{
}

SpeechEngine::~SpeechEngine()
{
    freeChunk();
}

bool SpeechEngine::ensureOpen()
{
    if (m_opened)
        return true;
    if (m_openFailed)
        return false;
    QElapsedTimer t;
    t.start();
    m_opened = prepareReader(m_reader, m_dictionaryDir) && openEspeak(m_voiceDataDir);
    m_openFailed = !m_opened;
    m_openMs = t.elapsed();
    return m_opened;
}

void SpeechEngine::freeChunk()
{
    if (!m_chunk)
        return;
    mixer::halt(mixer::speechChannel());
    mixer::freeChunk(m_chunk);
    m_chunk = nullptr;
}

QString SpeechEngine::toKana(const QString &text)
{
    ensureOpen();
    return m_reader.toKana(text);
}

bool SpeechEngine::synthesize(const QString &kana, std::vector<int16_t> &pcm)
{
    pcm.clear();
    if (!ensureOpen())
        return false;
    espeak_SetParameter(espeakRATE, m_params.speed, 0);
    espeak_SetParameter(espeakPITCH, m_params.pitch, 0);
    espeak_SetParameter(espeakVOLUME, m_params.volume, 0);
    const QByteArray utf8 = reading::forVoice(kana).toUtf8();
    Collector collector{&pcm};
    const espeak_ERROR e = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                        espeakCHARS_UTF8, nullptr, &collector);
    return e == EE_OK && !pcm.empty();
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
    const QByteArray utf8 = text.toUtf8();
    const void *p = utf8.constData();
    QStringList clauses;
    // One clause a call; p is null after the last.
    while (p)
        if (const char *clause = espeak_TextToPhonemes(&p, espeakCHARS_UTF8, 0))
            clauses << QString::fromUtf8(clause);
        else
            break;
    return clauses.join(u' ');
}

void SpeechEngine::Speak(const QString &text)
{
    freeChunk();
    m_failed = false;
    m_lastPcm.clear();
    m_lastKana.clear();
    if (!ensureOpen()) {
        m_failed = true;
        return;
    }
    m_lastKana = m_reader.toKana(text);
    if (!speakable(m_lastKana))
        return; // nothing to say is silence, not a failure
    if (!synthesize(m_lastKana, m_lastPcm)) {
        m_failed = true;
        return;
    }
    m_chunk = mixer::chunkFromMono(m_lastPcm.data(), m_lastPcm.size(), pcmRate());
    if (m_chunk)
        mixer::play(mixer::speechChannel(), m_chunk);
}

void SpeechEngine::Stop()
{
    freeChunk();
}

qint32 SpeechEngine::Status() const
{
    if (m_failed)
        return -1;
    return m_chunk && mixer::playing(mixer::speechChannel()) ? 1 : 0;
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
    s.sync();
    return s.status() == QSettings::NoError;
}
