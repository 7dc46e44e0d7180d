#pragma once

#include "core/sound/KanaReader.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct Mix_Chunk;

// The voice's adjustments, in espeak-ng's units.
struct VoiceParams
{
    int speed = 160;  // words per minute, 80..450
    int pitch = 50;   // 0..100
    int volume = 100; // percent, 0..200

    static constexpr int kMinSpeed = 80, kMaxSpeed = 450;
    static constexpr int kMaxPitch = 100, kMaxVolume = 200;
    VoiceParams clamped() const;
    bool operator==(const VoiceParams &) const = default;
};

// The program's speech: Japanese text is turned into its katakana
// pronunciation (KanaReader), synthesised by espeak-ng's Japanese voice
// into memory and played on the mixer's speech channel. Speaking returns at
// once; the next speech or Stop cuts it off.
//
// MeCab and espeak-ng are opened on the first speech (some tens of
// milliseconds), not when the engine is created.
class SpeechEngine
{
public:
    // An engine, or nullptr when the dictionary or the Japanese voice is not installed.
    static std::unique_ptr<SpeechEngine> create();
    ~SpeechEngine();
    SpeechEngine(const SpeechEngine &) = delete;
    SpeechEngine &operator=(const SpeechEngine &) = delete;

    // Speaks text in the background, cutting off what is still being spoken.
    void Speak(const QString &text);
    void Stop();
    // 1 while speaking, 0 when silent, -1 when the last text could not be synthesised.
    qint32 Status() const;

    VoiceParams params() const { return m_params; }
    void setParams(const VoiceParams &params) { m_params = params.clamped(); }

    // The adjustments kept in the user's configuration folder (speech.ini),
    // apart from the settings file, whose layout is fixed.
    static QString paramsPath();
    static VoiceParams loadParams();
    static bool saveParams(const VoiceParams &params);

    // The steps of Speak, for tests and the benchmark: the pronunciation, and
    // the synthesis of a katakana text into mono PCM at pcmRate() (the text
    // goes to the voice as reading::forVoice writes it).
    QString toKana(const QString &text);
    bool synthesize(const QString &kana, std::vector<int16_t> &pcm);
    static int pcmRate() { return 22050; }

    // Makes reader read as the speech does: the shipped table, the user's
    // table over it, the dictionary in dictionaryDir. False when the
    // dictionary cannot be opened; the tables' faults go to errors.
    static bool prepareReader(KanaReader &reader, const QString &dictionaryDir, QStringList *errors = nullptr);

    // The phonemes espeak-ng makes of text as it stands (synthesize gives it
    // reading::forVoice of its text), in its own notation: a character it
    // names instead of reading shows there as a switch to English,
    // "(en)dZ'ap@ni:z(ja)l'et@" for "Japanese letter".
    QString phonemes(const QString &text);

    // What the last Speak passed to the synthesiser and what came back.
    const QString &lastKana() const { return m_lastKana; }
    const std::vector<int16_t> &lastPcm() const { return m_lastPcm; }
    // Milliseconds the opening of MeCab and espeak-ng took (0 before the first speech).
    qint64 openMs() const { return m_openMs; }

    // Where the dictionary and the voice data are looked for; tests name
    // other folders here ("" restores the search of the installed ones).
    static void setResourceDirs(const QString &dictionaryDir, const QString &voiceDataDir);
    static QString dictionaryDir();
    static QString voiceDataDir();

private:
    SpeechEngine(QString dictionaryDir, QString voiceDataDir);
    bool ensureOpen();
    void freeChunk();

    QString m_dictionaryDir;
    QString m_voiceDataDir;
    KanaReader m_reader;
    VoiceParams m_params;
    bool m_opened = false;
    bool m_openFailed = false;
    qint64 m_openMs = 0;
    bool m_failed = false;
    Mix_Chunk *m_chunk = nullptr;
    QString m_lastKana;
    std::vector<int16_t> m_lastPcm;
};
