/*
 * Reads a tab-separated list of names with their published readings, and tells whether a
 * pronunciation matches one of a name's readings. load keeps the well-formed lines, and readsAs
 * compares sounds rather than spellings.
 */
#include "core/sound/ReadingList.h"

#include "core/sound/KanaReader.h"

#include <QFile>

namespace readinglist {
namespace {

constexpr qint64 kMaxListBytes = 4 << 20;

} // namespace

QList<Name> load(const QString &path, QStringList *errors)
{
    QList<Name> names;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (errors)
            *errors << path + QStringLiteral(": cannot be opened");
        return names;
    }
    const QStringList lines = QString::fromUtf8(f.read(kMaxListBytes)).split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Trimming also removes the carriage return of a CRLF file, which would otherwise make the
        // last field differ from both part names.
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 4 || fields[0].isEmpty() || fields[1].isEmpty() ||
            (fields[3] != u"working" && fields[3] != u"held-out")) {
            if (errors)
                *errors << QStringLiteral("%1:%2: expected name, readings, kind and part").arg(path).arg(n + 1);
            continue;
        }
        // Empty pieces are dropped, so a readings field of slashes alone gives an empty list, for
        // which readsAs is false.
        names.append({fields[0], fields[1].split(u'/', Qt::SkipEmptyParts), fields[2], fields[3] == u"held-out"});
    }
    return names;
}

bool readsAs(const QString &pronunciation, const QStringList &readings)
{
    const QString sound = reading::soundOf(pronunciation);
    for (const QString &r : readings)
        if (reading::soundOf(r) == sound)
            return true;
    return false;
}

} // namespace readinglist
