#pragma once

#include <QString>
#include <QStringList>

// Facts about the running program that come from how it was launched: the
// executable's folder and base name (the model number), the settings file's
// place and the folders of the shipped files.
namespace appinfo {

// Records argv[0] as launched. A name without a slash is looked up on PATH;
// a symbolic link is not followed, so a link named K100 is model K100.
void init(const char *argv0);

// Sets the executable path directly (tests, tools).
void setExecutablePath(const QString &path);

QString executablePath();
QString executableDir();
// The executable's base name without its extension: the model number.
QString modelName();

// The application's title, used by message boxes that have no title of their own.
QString appTitle();

// Version "major.minor.revision" from the build.
int versionMajor();
int versionMinor();
int versionRevision();

// The settings file: <exe folder>/<model>.in4 while that folder is writable,
// else $XDG_CONFIG_HOME/kestrova/<model>.in4 (or ~/.config/kestrova). The read
// path is where the last save went: beside the executable when that file
// exists and the folder is writable; in the user's folder when the executable's
// folder is not writable and a file has been saved there; otherwise a file
// beside the executable (settings shipped with an installation) when present.
// settingsWritePath() creates the user's folder when it chooses it.
QString settingsReadPath();
// The choice behind settingsReadPath().
enum class SettingsPlace { BesideExecutable, UserFolder };
SettingsPlace settingsReadPlace(bool folderWritable, bool besideExists, bool ownExists);
QString settingsWritePath();
// <model>.ini, the settings the settings file has no room for: found by the
// same rules as the settings file, from where the .ini files lie.
QString extraSettingsReadPath();
QString extraSettingsWritePath();
// The user's configuration folder of the program (created on demand by writers).
QString userConfigDir();

// Folders that may hold the shipped files (plugins, sample routes, speech
// readings): <exe>/share/kestrova in the build tree, <exe>/../share/kestrova
// when installed. Only existing folders are listed.
QStringList dataDirs();
// The first existing file named relative under one of dataDirs(), or "".
QString findDataFile(const QString &relative);

} // namespace appinfo
