#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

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

// The Standard MIDI File in bytes: bytes themselves, or the "data" chunk of a
// RIFF RMID wrapper (which the synthesiser does not read). Nothing, with the
// reason in error, when the wrapper is broken.
std::optional<QByteArray> standardMidiFile(const QByteArray &bytes, QString *error = nullptr);

// True when bytes start like a MIDI file (SMF or RIFF RMID).
bool looksLikeMidi(const QByteArray &bytes);
