#pragma once

#include <QString>

class RtError;
struct OptionsBlock;

// A start without a settings file of its own: which failures of the read mean
// that there is none yet, and where the folders and the pickers of such a
// start point.
namespace firststart {

// Whether error, from reading the settings file, means that there is no file
// yet: the file is missing (53, or 52 for an empty name), or a folder on its
// path is (76: no ~/.config at all, or no kestrova/ in it). None of them is
// reported: the start-up values stay, and the first quit creates the file.
bool meansNoSettingsFile(const RtError &error);

// The sample routes shipped with the program (<data>/samples), or "" when the
// installation has none.
QString samplesFolder();
// The ticket plugins shipped with the program (<data>/plugins), or "".
QString pluginsFolder();

// The start-up values of the folders when no settings file exists: the
// fare-data and announcement folders are the shipped samples, so that the
// sample routes run whatever the current folder (a program started from the
// desktop menu). Without shipped samples they stay as they are.
void setFolders(OptionsBlock &options);

// Where a picker opens: what text names (a folder, or a file, which the picker
// then selects) when it exists, else the folder of a file text names when that
// exists, else fallback ("" for the current folder).
QString pickerStart(const QString &text, const QString &fallback);

} // namespace firststart
