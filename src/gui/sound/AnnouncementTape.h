#pragma once

#include "core/sound/TapeFile.h"

#include <QString>

#include <array>
#include <functional>

class QGroupBox;
class QPushButton;
class QWidget;
class SpeechEngine;

// The announcement tape. It holds the announcements of the current
// route, read from the route's announcement file at every route setting,
// steps through them and speaks them, each after its pre-announcement sound.

// The controls of the control panel's tape frame that the tape drives. The
// panel hands them over when it is built; a missing control is left alone.
struct TapeControls
{
    QGroupBox *grpTape = nullptr;
    QPushButton *cmdTapeBack = nullptr;
    QPushButton *cmdTapeNext = nullptr;
    QPushButton *cmdTapeStop = nullptr;
    QPushButton *cmdTapeSet = nullptr;
    QWidget *owner = nullptr; // the control panel: owner of the adjustment dialog
};
void TapeSetControls(const TapeControls &controls);

// The options a tape step reads, as the options dialog shows them at the
// moment of the step.
struct TapeOptions
{
    std::array<QString, 11> txtSelectSound; // the sound files; the tape uses 3 ("always") and 4..6 (flags 1..3)
    bool Option2_2 = false; // "常に右記のサウンドを鳴らす" chosen (else by the entry's flag)
    bool Option7_0 = false; // "同期再生(…)" chosen: the sound ends before the speech starts
};
// Installs where the options come from (the options side). Without it a step
// plays no sound.
void TapeSetOptionsSource(std::function<TapeOptions()> source);

void TapeInit();
void TapeLoad(const QString &folder, const QString &route);
void TapeNext();
void TapeBack();
void TapeSpeak(qint32 n);
void TapeStop();
void TapeAdjust();
void TapeRelease();

qint32 GetTapePos();
qint32 GetTapeCount();
qint16 GetStepFlag(qint32 n);
qint16 GetSoundFlag(qint32 n);
// True when speech synthesis could be started by TapeInit.
bool TapeAvailable();

// ---- for tests ---------------------------------------------------------------
// The speech engine (nullptr before TapeInit, after TapeRelease or when unavailable).
SpeechEngine *TapeVoice();
// Replaces the system's name that TapeInit and TapeLoad consult (nullptr: the real one).
void TapeSetOsInfo(std::function<QString()> osInfo);
// The entry texts spoken, in order, since the last clear (kept whether or not a voice exists);
// the latest 256 at most.
QStringList TapeSpokenLog();
void TapeClearSpokenLog();
// Forgets every state: entries, position, controls, options, voice.
void TapeReset();
