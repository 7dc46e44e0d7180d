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

// The settings file: <exe folder>/<model>.in4. When that folder is not
// writable, $XDG_CONFIG_HOME/kestrova/<model>.in4 (or ~/.config/kestrova).
// A file beside the executable, when present, is always the one read.
QString settingsReadPath();
QString settingsWritePath();
// The user's configuration folder of the program (created on demand by writers).
QString userConfigDir();

// Folders that may hold the shipped files (plugins, sample routes, speech
// readings): <exe>/share/kestrova in the build tree, <exe>/../share/kestrova
// when installed. Only existing folders are listed.
QStringList dataDirs();
// The first existing file named relative under one of dataDirs(), or "".
QString findDataFile(const QString &relative);

} // namespace appinfo
