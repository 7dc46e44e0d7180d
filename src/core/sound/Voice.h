#pragma once

#include "core/sound/SpeechEngine.h"

#include <QString>

#include <memory>

// The voice that speaks the announcements: it speaks one text at a time in
// the background, until the next text or a stop. Tests put a recorder in its
// place.
class Voice
{
public:
    virtual ~Voice() = default;

    // Stops what is being spoken and starts text.
    virtual void speak(const QString &text) = 0;
    virtual void stop() = 0;
    // 0 while idle, 1 while speaking, -1 when the last text could not be spoken.
    virtual qint32 status() const = 0;
    // Speed, pitch and volume.
    virtual VoiceParams params() const = 0;
    virtual void setParams(const VoiceParams &params) = 0;
    // Keeps the values for the next run; false when they could not be kept.
    virtual bool saveParams(const VoiceParams &params) = 0;
};

// The speech synthesis of core/sound/SpeechEngine.h as the tape's voice.
class SynthesizedVoice final : public Voice
{
public:
    // nullptr when speech synthesis is not available on this system.
    static std::unique_ptr<SynthesizedVoice> create();

    void speak(const QString &text) override { m_engine->Speak(text); }
    void stop() override { m_engine->Stop(); }
    qint32 status() const override { return m_engine->Status(); }
    VoiceParams params() const override { return m_engine->params(); }
    void setParams(const VoiceParams &params) override { m_engine->setParams(params); }
    bool saveParams(const VoiceParams &params) override { return SpeechEngine::saveParams(params); }

    SpeechEngine &engine() { return *m_engine; }

private:
    explicit SynthesizedVoice(std::unique_ptr<SpeechEngine> engine) : m_engine(std::move(engine)) {}

    std::unique_ptr<SpeechEngine> m_engine;
};
