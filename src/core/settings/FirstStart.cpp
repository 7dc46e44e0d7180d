/*
 * Works out what a start without a settings file uses instead: shipped folders come from one
 * search over the data directories where the first hit wins, and each result falls back to an
 * empty text, an unchanged option or the caller's fallback when the disk holds nothing suitable.
 */
#include "core/settings/FirstStart.h"

#include "core/platform/AppInfo.h"
#include "core/platform/RtError.h"
#include "core/settings/SettingsRecord.h"

#include <QDir>
#include <QFileInfo>

namespace firststart {
namespace {

// The first shipped folder of that name, with no separator at its end.
QString shippedFolder(const QString &name)
{
    for (const QString &data : appinfo::dataDirs()) {
        const QString folder = QDir(data).filePath(name);
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return QString();
}

} // namespace

bool meansNoSettingsFile(const RtError &error)
{
    return error.number() == RtError::FileNotFound || error.number() == RtError::BadFileNameOrNumber ||
           error.number() == RtError::PathNotFound;
}

QString samplesFolder()
{
    return shippedFolder(QStringLiteral("samples"));
}

QString pluginsFolder()
{
    return shippedFolder(QStringLiteral("plugins"));
}

void setFolders(OptionsBlock &options)
{
    const QString samples = samplesFolder();
    if (samples.isEmpty())
        return;
    options.fareFolder = samples;
    options.tapeFolder = samples;
}

QString pickerStart(const QString &text, const QString &fallback)
{
    if (text.isEmpty())
        return fallback;
    const QFileInfo named(text);
    if (named.exists())
        return QDir::cleanPath(named.absoluteFilePath());
    // A text without a folder part, such as "a.csv", is resolved against the current folder, so a
    // missing file of that kind opens the picker there.
    if (named.absoluteDir().exists())
        return QDir::cleanPath(named.absolutePath());
    return fallback;
}

} // namespace firststart
