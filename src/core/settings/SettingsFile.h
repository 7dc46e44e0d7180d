#pragma once

#include "core/settings/SettingsRecord.h"

#include <QByteArray>
#include <QString>

// The settings file (<model>.in4): every field of SettingsRecord in order, no
// header, no gaps. 538 fixed bytes plus the bytes of the 17 texts.

// The bytes of the file for record. The cell count is always written as 50. A
// text longer than the 65535 bytes its count can say is cut at the last whole
// character that fits.
QByteArray encodeSettings(const SettingsRecord &record);

// Reads the bytes of a file over record, field by field. Fields past the end
// of a short file read as 0 and empty texts; a text whose count runs past the
// end is cut at the end; the cell count is read and not used; exactly fifty
// cell records are read; bytes after them are ignored.
void decodeSettings(const QByteArray &bytes, SettingsRecord &record);

// Replaces the file at path atomically (temporary file in the same folder,
// flushed, renamed over). Failures throw RtError; the old file then stays.
void writeSettingsFile(const QString &path, const SettingsRecord &record);

// Reads the file at path: a missing file throws 53 (52 for an empty path),
// other failures their own numbers.
SettingsRecord readSettingsFile(const QString &path);

// The same at the settings file's own place (appinfo::settingsReadPath() and
// appinfo::settingsWritePath()).
SettingsRecord readSettingsFile();
// Reads the file at its own place into record; false, with record untouched,
// when there is no file yet (firststart::meansNoSettingsFile). Other failures throw.
bool readSettingsFileIfAny(SettingsRecord &record);
void writeSettingsFile(const SettingsRecord &record);
