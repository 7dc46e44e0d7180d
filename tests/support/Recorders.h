#pragma once

// Stand-ins for the sound channels and the voice, so that the core runs and
// is tested without an audio device: they keep what they were asked to do.

#include "core/sound/SoundOutput.h"
#include "core/sound/Voice.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct PlayedSound
{
    QString path;
    QString channel;
    bool toTheEnd = false;

    friend bool operator==(const PlayedSound &, const PlayedSound &) = default;
};

class RecordingSound final : public SoundOutput
{
public:
    void play(const QString &path, const QString &channel, bool toTheEnd, int = 0) override
    {
        if (path.isEmpty())
            return;
        m_played.append({path, channel, toTheEnd});
        if (m_onPlay)
            m_onPlay(m_played.last());
    }
    void closeAll() override { ++m_closes; }

    const QList<PlayedSound> &played() const { return m_played; }
    // The files played on one channel, oldest first.
    QStringList playedOn(const QString &channel) const
    {
        QStringList out;
        for (const PlayedSound &p : m_played)
            if (p.channel == channel)
                out << p.path;
        return out;
    }
    void clear() { m_played.clear(); }
    int closes() const { return m_closes; }
    // Called at every sound played, to look at the program meanwhile.
    void setOnPlay(std::function<void(const PlayedSound &)> f) { m_onPlay = std::move(f); }

private:
    QList<PlayedSound> m_played;
    int m_closes = 0;
    std::function<void(const PlayedSound &)> m_onPlay;
};

class RecordingVoice final : public Voice
{
public:
    void speak(const QString &text) override
    {
        m_spoken << text;
        m_status = m_failNext ? -1 : 1;
        m_failNext = false;
    }
    void stop() override
    {
        ++m_stops;
        m_status = 0;
    }
    qint32 status() const override { return m_status; }
    VoiceParams params() const override { return m_params; }
    void setParams(const VoiceParams &params) override { m_params = params.clamped(); }
    bool saveParams(const VoiceParams &params) override
    {
        m_saved = params;
        return true;
    }

    const QStringList &spoken() const { return m_spoken; }
    int stops() const { return m_stops; }
    // The next text cannot be spoken.
    void failNext() { m_failNext = true; }
    VoiceParams saved() const { return m_saved; }

private:
    QStringList m_spoken;
    int m_stops = 0;
    qint32 m_status = 0;
    bool m_failNext = false;
    VoiceParams m_params;
    VoiceParams m_saved;
};
