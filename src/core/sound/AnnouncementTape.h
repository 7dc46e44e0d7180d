#pragma once

#include "core/sound/TapeFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Settings;
class SoundOutput;
class Voice;

// The announcement tape (音合): the announcements of the current route, read
// from the route's announcement file at every route setting. Its buttons
// step through them; each announcement is spoken after its pre-announcement
// sound, and its step flag may step the stop as well. Failures end in
// silence: the tape reports nothing but whether it can be used.
class AnnouncementTape final : public QObject
{
    Q_OBJECT
public:
    // The frame's captions.
    static QString availableTitle();
    static QString unavailableTitle();

    using VoiceMaker = std::function<std::unique_ptr<Voice>()>;

    AnnouncementTape(const Settings &settings, SoundOutput &sound, QObject *parent = nullptr);
    ~AnnouncementTape() override;

    // Makes the voice, which may fail (nullptr): the tape is usable only with
    // one. On a system where the speech never ran, no voice is made.
    void init(const VoiceMaker &makeVoice);

    // Reads route's announcement file from folder. A file that cannot be
    // opened keeps the previous route's announcements; one that fails part
    // way keeps what was read. Either disables the tape's frame.
    void load(const QString &folder, const QString &route);
    // The next or the previous announcement, after its sound; at either end
    // nothing happens.
    void next();
    void back();
    // Speaks announcement n (1-based) now.
    void speak(qint32 n);
    // Speaks a text now, as an announcement would be.
    void speakText(const QString &text);
    void stop();
    // Lets the voice go (at quit); the tape is unusable from then on.
    void release();

    qint32 position() const { return m_pos; }
    qint32 count() const { return m_count; }
    qint16 stepFlag(qint32 n) const;
    qint16 soundFlag(qint32 n) const;

    // Whether speech can be used at all on this system.
    bool available() const { return m_available; }
    // Whether the tape's frame and its buttons can be used now.
    bool frameEnabled() const { return m_frameEnabled; }
    bool buttonsEnabled() const { return m_buttonsEnabled; }
    QString title() const { return m_available ? availableTitle() : unavailableTitle(); }
    void setFrameEnabled(bool enabled);

    // The voice, for its adjustment dialog (nullptr when unavailable).
    Voice *voice() const { return m_voice.get(); }

    // ---- for tests
    // Replaces the system's name that the tape consults (nullptr: the real one).
    void setSystemName(std::function<QString()> systemName) { m_systemName = std::move(systemName); }
    // The texts spoken, in order, since the last clear (kept whether or not a
    // voice exists); the latest 256 at most.
    const QStringList &spokenLog() const { return m_spoken; }
    void clearSpokenLog() { m_spoken.clear(); }

signals:
    void stateChanged();

private:
    bool unsupportedSystem() const;
    void setState(bool frameEnabled, bool buttonsEnabled);
    QString flagSound(qint16 flag) const;
    void playBefore(const QString &sound, const QString &channel);

    const Settings &m_settings;
    SoundOutput &m_sound;
    std::unique_ptr<Voice> m_voice;
    QList<TapeEntry> m_entries; // announcement n is m_entries[n - 1]
    qint32 m_count = 0;
    qint32 m_pos = 0;
    bool m_available = false;
    bool m_frameEnabled = false;
    bool m_buttonsEnabled = false;
    std::function<QString()> m_systemName;
    QStringList m_spoken;
};
