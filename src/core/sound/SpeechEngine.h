#pragma once

#include "core/sound/KanaReader.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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
// pronunciation (KanaReader), synthesised by espeak-ng's Japanese voice and
// played on the mixer's speech channel. Both run on a thread of the engine's
// own, and the speech starts as soon as its first sound is there, while the
// rest is still being synthesised (a long announcement takes most of a second
// to synthesise). Speaking returns at once; the next speech or Stop cuts it off.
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
    // 1 while the speech is being made or spoken, 0 when silent, -1 when the
    // last text could not be synthesised (known once its synthesis has ended).
    qint32 Status() const;

    // The voice's adjustments, taken by each Speak.
    VoiceParams params() const { return m_params; }
    void setParams(const VoiceParams &params) { m_params = params.clamped(); }

    // The adjustments kept in the user's configuration folder (speech.ini),
    // apart from the settings file, whose layout is fixed.
    static QString paramsPath();
    static VoiceParams loadParams();
    static bool saveParams(const VoiceParams &params);

    // The steps of Speak on the caller's thread, for tests and the benchmark:
    // the pronunciation, and the synthesis of a katakana text into mono PCM
    // at pcmRate() (the text goes to the voice as reading::forVoice writes it).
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

    // ---- observation -------------------------------------------------------
    // Returns once the synthesis of the last Speak has ended.
    void waitUntilSynthesised() const;
    // What the last Speak passed to the synthesiser and what has come back.
    QString lastKana() const;
    std::vector<int16_t> lastPcm() const;
    // How many samples have come back, without copying them.
    size_t lastPcmSamples() const;
    // Milliseconds the opening of MeCab and espeak-ng took (0 before the first speech).
    qint64 openMs() const { return m_openMs; }

    // Where the dictionary and the voice data are looked for; tests name
    // other folders here ("" restores the search of the installed ones).
    static void setResourceDirs(const QString &dictionaryDir, const QString &voiceDataDir);
    static QString dictionaryDir();
    static QString voiceDataDir();

private:
    struct Speech;

    SpeechEngine(QString dictionaryDir, QString voiceDataDir);
    bool ensureOpen();
    // The engine's thread: makes and starts one speech after the other.
    void run();
    void make(Speech &speech);
    // With m_mutex held: ends the current speech, made or not.
    void cutOff();

    QString m_dictionaryDir;
    QString m_voiceDataDir;
    VoiceParams m_params; // the caller's thread's

    std::mutex m_openMutex;
    bool m_opened = false;
    bool m_openFailed = false;
    std::atomic<qint64> m_openMs{0};
    std::mutex m_readerMutex;
    KanaReader m_reader;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::shared_ptr<Speech> m_current; // the last Speak's
    std::shared_ptr<Speech> m_queued;  // not taken by the thread yet
    bool m_failed = false;
    bool m_quit = false;
    std::thread m_thread;
};
