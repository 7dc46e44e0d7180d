/*
 * Loads plugin files by path and keeps the latest results in a small list, most recently used
 * first. A path is checked on disk at each call, then looked up by absolute path, size and
 * modification time, and only a miss reads and parses the file. Parse failures are cached like
 * successes; errors from reaching the file are not, so those are tried afresh.
 */
#include "core/ticket/TicketPlugin.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace ticket {
namespace {

struct CacheEntry
{
    QString path;
    qint64 size = 0;
    qint64 modified = 0;
    PluginLoad load;
};
constexpr int kCacheSize = 8;
QList<CacheEntry> &cache()
{
    static QList<CacheEntry> entries;
    return entries;
}

PluginLoad fileError(const QString &path, const QString &what)
{
    PluginLoad out;
    out.errors.append(QStringLiteral("%1: %2").arg(path, what));
    return out;
}

} // namespace

PluginLoad loadTicketPlugin(const QString &path)
{
    if (path.isEmpty())
        return fileError(path, QStringLiteral("no file named"));
    const QFileInfo fi(path);
    if (!fi.exists())
        return fileError(path, QStringLiteral("no such file"));
    // Only a regular file: a pipe or a device could block the reading or never end.
    if (!fi.isFile())
        return fileError(path, QStringLiteral("not a regular file"));
    if (fi.size() > kMaxFileBytes)
        return fileError(path, QStringLiteral("file is larger than %1 bytes").arg(kMaxFileBytes));

    const QString key = fi.absoluteFilePath();
    const qint64 modified = fi.lastModified().toMSecsSinceEpoch();
    QList<CacheEntry> &entries = cache();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].path == key && entries[i].size == fi.size() && entries[i].modified == modified) {
            // Moving a hit to the front makes the end of the list the least recently used entry,
            // which is the one dropped when the list is full.
            entries.move(i, 0);
            return entries.first().load;
        }
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fileError(path, QStringLiteral("cannot be read: %1").arg(file.errorString()));
    // One byte more than allowed is requested, so a file that grew after the size check is noticed
    // and not cut short.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes)
        return fileError(path, QStringLiteral("file is larger than %1 bytes").arg(kMaxFileBytes));

    CacheEntry entry{key, fi.size(), modified, parseTicketPlugin(bytes, path)};
    // An entry with the same path but another size or time is outdated; removing it leaves one
    // entry per path.
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].path == key) {
            entries.removeAt(i);
            break;
        }
    entries.prepend(entry);
    while (entries.size() > kCacheSize)
        entries.removeLast();
    return entry.load;
}

void clearTicketPluginCache()
{
    cache().clear();
}

} // namespace ticket
