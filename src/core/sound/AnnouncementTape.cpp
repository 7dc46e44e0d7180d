#include "core/sound/AnnouncementTape.h"

#include "core/platform/ByteString.h"
#include "core/settings/Settings.h"
#include "core/sound/SoundOutput.h"
#include "core/sound/Voice.h"

#include <exception>

namespace {

constexpr qsizetype kSpokenLogSize = 256;

} // namespace

QString AnnouncementTape::availableTitle()
{
    return QStringLiteral("音合使用可");
}

QString AnnouncementTape::unavailableTitle()
{
    return QStringLiteral("音合使用不可");
}

AnnouncementTape::AnnouncementTape(const Settings &settings, SoundOutput &sound, QObject *parent)
    : QObject(parent), m_settings(settings), m_sound(sound)
{
}

AnnouncementTape::~AnnouncementTape() = default;

// The speech component would not run on that one system, and the tape has
// always switched itself off there.
bool AnnouncementTape::unsupportedSystem() const
{
    const QString name = m_systemName ? m_systemName() : systemName();
    return name == QLatin1String("Windows Vista");
}

void AnnouncementTape::setState(bool frameEnabled, bool buttonsEnabled)
{
    if (frameEnabled == m_frameEnabled && buttonsEnabled == m_buttonsEnabled)
        return;
    m_frameEnabled = frameEnabled;
    m_buttonsEnabled = buttonsEnabled;
    emit stateChanged();
}

void AnnouncementTape::setFrameEnabled(bool enabled)
{
    setState(enabled, m_buttonsEnabled);
}

void AnnouncementTape::init(const VoiceMaker &makeVoice)
{
    m_voice.reset();
    if (!unsupportedSystem() && makeVoice)
        m_voice = makeVoice();
    m_available = m_voice != nullptr;
    m_frameEnabled = m_available;
    // The title follows the availability even where the frame's state stays.
    emit stateChanged();
}

void AnnouncementTape::load(const QString &folder, const QString &route)
{
    if (unsupportedSystem())
        return;
    const TapeRead r = readTapeFile(findTapeFile(folder, route));
    if (r.result == TapeRead::Result::NotOpened) {
        // The previous route's announcements, count and position stay.
        setFrameEnabled(false);
        return;
    }
    m_count = r.lineCount;
    m_entries = r.entries;
    m_pos = 0;
    if (r.result == TapeRead::Result::Failed) {
        m_pos = r.failedRecord;
        setFrameEnabled(false);
        return;
    }
    if (m_available)
        setState(true, true);
    m_pos = 0;
}

// The pre-announcement sound of the announcement's flag 1, 2 or 3; "" for any other flag.
QString AnnouncementTape::flagSound(qint16 flag) const
{
    const Options &o = m_settings.options();
    return flag >= 1 && flag <= 3 ? o.preAnnouncementSoundsByFlag[static_cast<size_t>(flag - 1)] : QString();
}

void AnnouncementTape::playBefore(const QString &sound, const QString &channel)
{
    if (!sound.isEmpty())
        m_sound.play(sound, channel, m_settings.options().preAnnouncementPlayback == Playback::ToTheEnd);
}

void AnnouncementTape::next()
{
    if (++m_pos > m_count) {
        m_pos = m_count;
        return;
    }
    try {
        const Options &o = m_settings.options();
        playBefore(o.preAnnouncementRule == PreAnnouncementRule::Always ? o.preAnnouncementSound
                                                                        : flagSound(soundFlag(m_pos)),
                   QStringLiteral("S3"));
        speak(m_pos);
    } catch (const std::exception &) {
        // a failing step ends in silence
    }
}

void AnnouncementTape::back()
{
    if (--m_pos < 1) {
        m_pos = 1;
        return;
    }
    try {
        // The "always" sound is for the next step only.
        playBefore(flagSound(soundFlag(m_pos)), QStringLiteral("S2"));
        speak(m_pos);
    } catch (const std::exception &) {
        // a failing step ends in silence
    }
}

void AnnouncementTape::speak(qint32 n)
{
    if (n < 1 || n > m_count || n > m_entries.size())
        return;
    speakText(m_entries[n - 1].text);
}

void AnnouncementTape::speakText(const QString &text)
{
    // The log keeps the latest announcements only: it must not grow with every
    // announcement of a day's operation.
    if (m_spoken.size() >= kSpokenLogSize)
        m_spoken.removeFirst();
    m_spoken << text;
    if (!m_voice)
        return;
    m_voice->stop();
    m_voice->speak(text);
    if (m_voice->status() == -1)
        m_voice->stop();
}

void AnnouncementTape::stop()
{
    if (m_voice)
        m_voice->stop();
}

void AnnouncementTape::release()
{
    m_voice.reset();
}

qint16 AnnouncementTape::stepFlag(qint32 n) const
{
    return n >= 1 && n <= m_count && n <= m_entries.size() ? m_entries[n - 1].stepFlag : qint16(0);
}

qint16 AnnouncementTape::soundFlag(qint32 n) const
{
    return n >= 1 && n <= m_count && n <= m_entries.size() ? m_entries[n - 1].soundFlag : qint16(0);
}
