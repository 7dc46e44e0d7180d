/*
 * Works out from the way the program was started where its files lie and which model it is. init
 * or setExecutablePath stores the executable's path in g_exePath, and the folder, model name,
 * settings paths and data folders are derived from it on each call. init therefore belongs at the
 * start, before the working directory changes or a path is asked for.
 */
#include "core/platform/AppInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace appinfo {
namespace {
QString g_exePath;

// Returns the first executable regular file in PATH order. A link keeps its own name, since
// absoluteFilePath does not resolve links, and modelName depends on that name.
QString resolveOnPath(const QString &name)
{
    const QByteArray path = qgetenv("PATH");
    for (const QString &dir : QString::fromLocal8Bit(path).split(u':', Qt::SkipEmptyParts)) {
        const QString candidate = QDir(dir).filePath(name);
        const QFileInfo fi(candidate);
        if (fi.isFile() && fi.isExecutable())
            return QDir::cleanPath(fi.absoluteFilePath());
    }
    return QString();
}

bool dirWritable(const QString &dir)
{
    const QByteArray native = QFile::encodeName(dir);
    // access asks the system itself, so a read-only mount also counts as not writable, which
    // permission bits alone would not show.
    return !dir.isEmpty() && ::access(native.constData(), W_OK) == 0;
}
} // namespace

void init(const char *argv0)
{
    const QString raw = argv0 ? QFile::decodeName(argv0) : QString();
    QString path;
    if (raw.contains(u'/'))
        path = QDir::cleanPath(QFileInfo(raw).absoluteFilePath()); // no symlink resolution
    else if (!raw.isEmpty())
        path = resolveOnPath(raw);
    // Reached when argv[0] is absent or was not found on PATH. Qt knows its own path only once the
    // application object exists; without one, a name in the current directory is used.
    if (path.isEmpty() && QCoreApplication::instance())
        path = QCoreApplication::applicationFilePath();
    if (path.isEmpty())
        path = QDir::current().filePath(QStringLiteral("kestrova"));
    g_exePath = path;
}

void setExecutablePath(const QString &path)
{
    g_exePath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString executablePath()
{
    if (g_exePath.isEmpty())
        init(nullptr);
    return g_exePath;
}

QString executableDir()
{
    return QFileInfo(executablePath()).absolutePath();
}

QString modelName()
{
    // Only the last extension goes: "K100.2.bin" gives "K100.2".
    return QFileInfo(executablePath()).completeBaseName();
}

QString appTitle()
{
    return QStringLiteral("Kestrova");
}

int versionMajor()
{
    return KESTROVA_VERSION_MAJOR;
}
int versionMinor()
{
    return KESTROVA_VERSION_MINOR;
}
int versionRevision()
{
    return KESTROVA_VERSION_PATCH;
}

QString userConfigDir()
{
    QString base = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    // A relative XDG_CONFIG_HOME is ignored like an unset one, as the XDG base directory rules
    // ask.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/kestrova");
}

// When neither file exists, the answer is the place where saves will go, so reading and writing
// then name the same path.
SettingsPlace settingsReadPlace(bool folderWritable, bool besideExists, bool ownExists)
{
    if (folderWritable) {
        // Saves go beside the executable; a file of an earlier, unwritable
        // place is taken over once when nothing lies beside it yet.
        return besideExists || !ownExists ? SettingsPlace::BesideExecutable : SettingsPlace::UserFolder;
    }
    // Saves go to the user's folder, so a file there is the latest: reading a
    // file beside the executable first would lose every save.
    if (ownExists)
        return SettingsPlace::UserFolder;
    return besideExists ? SettingsPlace::BesideExecutable : SettingsPlace::UserFolder;
}

namespace {

// The read and write places of <model><suffix>, by the settings file's rules.
QString readPathOf(const QString &suffix)
{
    const QString name = modelName() + suffix;
    const QString beside = QDir(executableDir()).filePath(name);
    const QString own = QDir(userConfigDir()).filePath(name);
    const SettingsPlace place =
        settingsReadPlace(dirWritable(executableDir()), QFileInfo::exists(beside), QFileInfo::exists(own));
    return place == SettingsPlace::BesideExecutable ? beside : own;
}

QString writePathOf(const QString &suffix)
{
    const QString name = modelName() + suffix;
    if (dirWritable(executableDir()))
        return QDir(executableDir()).filePath(name);
    // Opening a file for writing does not create its folder, so the folder is made before the path
    // is handed out.
    QDir().mkpath(userConfigDir());
    return QDir(userConfigDir()).filePath(name);
}

const QString kSettingsSuffix = QStringLiteral(".in4");
const QString kExtraSettingsSuffix = QStringLiteral(".ini");

} // namespace

QString settingsReadPath()
{
    return readPathOf(kSettingsSuffix);
}

QString settingsWritePath()
{
    return writePathOf(kSettingsSuffix);
}

QString extraSettingsReadPath()
{
    return readPathOf(kExtraSettingsSuffix);
}

QString extraSettingsWritePath()
{
    return writePathOf(kExtraSettingsSuffix);
}

QStringList dataDirs()
{
    QStringList out;
    const QString exeDir = executableDir();
    for (const QString &rel : {QStringLiteral("share/kestrova"), QStringLiteral("../share/kestrova")}) {
        const QString d = QDir::cleanPath(QDir(exeDir).filePath(rel));
        if (QFileInfo(d).isDir() && !out.contains(d))
            out << d;
    }
    return out;
}

QString findDataFile(const QString &relative)
{
    // dataDirs lists the folder below the executable first, so a file there hides one of the same
    // name in the installed folder.
    for (const QString &d : dataDirs()) {
        const QString f = QDir(d).filePath(relative);
        if (QFileInfo(f).isFile())
            return f;
    }
    return QString();
}

} // namespace appinfo
