#pragma once

#include <QByteArray>
#include <QString>

// Reads the event structure of a Standard MIDI File (also inside a RIFF
// "RMID" wrapper) without playing it: whether it is well formed and when its
// last event falls, through its tempo changes. The sound player uses it to
// refuse files that would render for absurd lengths and to know where the
// music ends.
struct MidiInfo
{
    bool valid = false;
    qint64 lengthMs = 0; // time of the last event of the longest track
    QString error;       // why the file is not valid
};

MidiInfo scanMidi(const QByteArray &bytes);

// True when bytes start like a MIDI file (SMF or RIFF RMID).
bool looksLikeMidi(const QByteArray &bytes);
