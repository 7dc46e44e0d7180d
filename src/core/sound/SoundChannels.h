#pragma once

#include <QString>
#include <QStringList>

// The sound channels: the short sound effects of the simulator, each on a named
// channel (alias) = the executable's base name + a suffix ("S1" to "S4").
// A new sound on an alias cuts off the one still playing there; sounds on
// other aliases go on. Nothing here reports a failure: a sound that cannot
// play is silence.

// Plays the file at path on the alias of suffix. The kind of sound comes from
// the last three characters of the path (WAV, MP3, MID, letter case ignored);
// any other ending closes the alias and plays nothing. An empty path or one
// that names no normal file changes nothing, not even a sound still playing.
// The file is decoded on a thread of its own and kept (SoundStore): a play
// that does not wait returns at once, and a sound played before starts at
// once, one still decoding as soon as it is there. With wait nonzero, returns
// when the sound has ended (windows keep repainting, user input waits until
// then) and then waits pause milliseconds more.
void playSound(const QString &path, const QString &suffix, qint16 wait, qint16 pause);

// Closes the four aliases S1 to S4.
void closeAllSounds();

// The device type the path's ending chooses: "waveaudio", "mpegvideo",
// "sequencer", or "" for an ending that is not played.
QString soundDeviceType(const QString &path);

// ---- observation, for the tests of this and of the calling parts ---------
// What the player did, newest last (at most the last 256), written as the
// equivalent multimedia command strings:
//   close K100S1
//   open "/path/a.wav" type waveaudio alias K100S1 wait
//   play K100S1 from 0 wait        (a waiting play)
//   stop K100S1 / play K100S1 from 0  (a play that returns at once)
QStringList soundCommandLog();
void clearSoundLog();
// The file open on the alias of suffix ("" when the alias is closed).
QString soundOpenPath(const QString &suffix);
// True while the alias of suffix is sounding, or decoding a sound that plays once it is there.
bool soundIsPlaying(const QString &suffix);
// The mixer channel of the alias of suffix (see mixer::captured).
int soundChannel(const QString &suffix);
