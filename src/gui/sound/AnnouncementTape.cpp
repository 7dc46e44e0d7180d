/*
 * Steps through a route's announcements and has the speech engine read them. TapeLoad() fills the
 * entries and resets the position; TapeNext() and TapeBack() move it, play the sound that goes
 * before and pass the entry to TapeSpeak(). All functions share one Tape object. The controls and
 * the system name source must be set before TapeInit(), which reads both, and TapeInit() must come
 * before TapeLoad() for a load to enable the frame.
 */
#include "gui/sound/AnnouncementTape.h"

#include "core/platform/ByteString.h"
#include "core/sound/SoundChannels.h"
#include "core/sound/SpeechEngine.h"
#include "gui/platform/Modal.h"
#include "gui/sound/VoiceDialog.h"

#include <QGroupBox>
#include <QPushButton>

#include <exception>
#include <memory>

namespace {

struct Tape
{
    QList<TapeEntry> entries; // entry n is entries[n - 1]
    // Taken from the file's line count, apart from entries.size(), so look-ups check n against
    // both.
    qint32 count = 0;
    // The current entry, counted from 1; 0 after a load, so that the first TapeNext() reads entry
    // 1.
    qint32 pos = 0;
    bool available = false;
    std::unique_ptr<SpeechEngine> voice;
    TapeControls controls;
    // Asked anew at each step, so changed options count from the next one. Without it no sound
    // goes before the speech.
    std::function<TapeOptions()> options;
    std::function<QString()> osInfo;
    QStringList spoken;
};

constexpr qsizetype kSpokenLogSize = 256;

Tape &tape()
{
    static Tape t;
    return t;
}

// The speech component would not run on that one system, and the tape has
// always switched itself off there.
bool isVista()
{
    const QString os = tape().osInfo ? tape().osInfo() : systemName();
    return os == QLatin1String("Windows Vista");
}

void showUnavailable()
{
    Tape &t = tape();
    t.available = false;
    if (t.controls.grpTape) {
        t.controls.grpTape->setTitle(QStringLiteral("音合使用不可"));
        t.controls.grpTape->setEnabled(false);
    }
}

void setFrameEnabled(bool on)
{
    if (tape().controls.grpTape)
        tape().controls.grpTape->setEnabled(on);
}

void enableButtons()
{
    const TapeControls &c = tape().controls;
    for (QPushButton *b : {c.cmdTapeBack, c.cmdTapeNext, c.cmdTapeStop, c.cmdTapeSet})
        if (b)
            b->setEnabled(true);
}

// The pre-announcement sound of the entry's flag 1, 2 or 3; "" for any other flag.
QString flagSound(const TapeOptions &o, qint16 flag)
{
    // Flags 1, 2 and 3 take sounds 4, 5 and 6; sound 3 is the one TapeNext() uses for every entry
    // under Option2_2.
    return flag >= 1 && flag <= 3 ? o.txtSelectSound[size_t(3 + flag)] : QString();
}

void playBefore(const QString &sound, const char *suffix, const TapeOptions &o)
{
    if (!sound.isEmpty())
        playSound(sound, QLatin1String(suffix), o.Option7_0 ? -1 : 0, 0);
}

} // namespace

void TapeSetControls(const TapeControls &controls)
{
    tape().controls = controls;
}

void TapeSetOptionsSource(std::function<TapeOptions()> source)
{
    tape().options = std::move(source);
}

void TapeInit()
{
    Tape &t = tape();
    if (isVista()) {
        showUnavailable();
        return;
    }
    t.voice = SpeechEngine::create();
    if (!t.voice) {
        showUnavailable();
        return;
    }
    t.available = true;
    if (t.controls.grpTape) {
        t.controls.grpTape->setEnabled(true);
        t.controls.grpTape->setTitle(QStringLiteral("音合使用可"));
    }
}

void TapeLoad(const QString &folder, const QString &route)
{
    Tape &t = tape();
    if (isVista())
        return;
    const TapeRead r = readTapeFile(findTapeFile(folder, route));
    if (r.result == TapeRead::Result::NotOpened) {
        // The previous route's entries, count and position stay.
        setFrameEnabled(false);
        return;
    }
    // The result is taken over even when reading failed; the position then goes to the failed
    // record and the frame is disabled.
    t.count = r.lineCount;
    t.entries = r.entries;
    t.pos = 0;
    if (r.result == TapeRead::Result::Failed) {
        t.pos = r.failedRecord;
        setFrameEnabled(false);
        return;
    }
    // Without a voice the frame stays disabled, though the entries are loaded and can still be
    // stepped through.
    if (t.available) {
        setFrameEnabled(true);
        enableButtons();
    }
    t.pos = 0;
}

void TapeNext()
{
    Tape &t = tape();
    // At the end, say entry 3 of 3, the position goes to 4 and back to 3, and nothing is played or
    // spoken.
    if (++t.pos > t.count) {
        t.pos = t.count;
        return;
    }
    // The position has already moved, and stays moved if the options, the sound or the speech
    // throws.
    try {
        const TapeOptions o = t.options ? t.options() : TapeOptions();
        if (t.options)
            playBefore(o.Option2_2 ? o.txtSelectSound[3] : flagSound(o, GetSoundFlag(t.pos)), "S3", o);
        TapeSpeak(t.pos);
    } catch (const std::exception &) {
        // a failing step ends in silence
    }
}

void TapeBack()
{
    Tape &t = tape();
    if (--t.pos < 1) {
        t.pos = 1;
        return;
    }
    try {
        const TapeOptions o = t.options ? t.options() : TapeOptions();
        if (t.options)
            playBefore(flagSound(o, GetSoundFlag(t.pos)), "S2", o); // the "always" sound is for the next step only
        TapeSpeak(t.pos);
    } catch (const std::exception &) {
        // a failing step ends in silence
    }
}

void TapeSpeak(qint32 n)
{
    Tape &t = tape();
    if (n < 1 || n > t.count || n > t.entries.size())
        return;
    const QString &text = t.entries[n - 1].text;
    // The log keeps the latest announcements only: it must not grow with every
    // announcement of a day's operation.
    if (t.spoken.size() >= kSpokenLogSize)
        t.spoken.removeFirst();
    // Logged before the voice is looked at, so the log also fills where no speech engine runs.
    t.spoken << text;
    if (!t.voice)
        return;
    // Cuts off an announcement still being spoken, so the new one does not wait behind it.
    t.voice->Stop();
    t.voice->Speak(text);
    if (t.voice->Status() == -1)
        t.voice->Stop();
}

void TapeStop()
{
    if (tape().voice)
        tape().voice->Stop();
}

void TapeAdjust()
{
    Tape &t = tape();
    if (!t.voice)
        return;
    // The dialog works on the engine in use, so any result but Accepted has to be reverted.
    VoiceDialog dialog(*t.voice, t.controls.owner, QStringLiteral("音声の調節"));
    if (modal::exec(dialog) == QDialog::Accepted)
        dialog.apply();
    else
        dialog.revert();
}

void TapeRelease()
{
    // Entries and position stay: later steps still move and log, but are silent.
    tape().voice.reset();
}

qint32 GetTapePos()
{
    return tape().pos;
}

qint32 GetTapeCount()
{
    return tape().count;
}

qint16 GetStepFlag(qint32 n)
{
    const Tape &t = tape();
    return n >= 1 && n <= t.count && n <= t.entries.size() ? t.entries[n - 1].stepFlag : qint16(0);
}

qint16 GetSoundFlag(qint32 n)
{
    const Tape &t = tape();
    return n >= 1 && n <= t.count && n <= t.entries.size() ? t.entries[n - 1].soundFlag : qint16(0);
}

bool TapeAvailable()
{
    return tape().available;
}

SpeechEngine *TapeVoice()
{
    // The tape keeps ownership; the pointer is invalid after TapeRelease(), TapeReset() or another
    // TapeInit().
    return tape().voice.get();
}

void TapeSetOsInfo(std::function<QString()> osInfo)
{
    tape().osInfo = std::move(osInfo);
}

QStringList TapeSpokenLog()
{
    return tape().spoken;
}

void TapeClearSpokenLog()
{
    tape().spoken.clear();
}

void TapeReset()
{
    Tape &t = tape();
    t.voice.reset();
    // Controls, options source and system name source are cleared too, and must be set again
    // before the next TapeInit().
    t = Tape();
}
