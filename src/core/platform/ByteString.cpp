/*
 * Measures and slices text by its Shift-JIS bytes, where a full-width digit counts as two, and
 * names the running system.
 */
#include "core/platform/ByteString.h"

#include "core/platform/ShiftJis.h"

#include <sys/utsname.h>

qint32 byteLength(const QString &text)
{
    return static_cast<qint32>(sjis::fromUnicode(text).size());
}

QString byteMid(const QString &text, qint32 start, qint32 length)
{
    const QByteArray bytes = sjis::fromUnicode(text);
    if (start < 1 || length <= 0 || start > bytes.size())
        return QString();
    // Positions are 1-based: in "A７B", start 2 and length 2 give "７".
    return sjis::toUnicode(bytes.mid(start - 1, length));
}

QString systemName()
{
    struct utsname u
    {
    };
    if (uname(&u) == 0 && u.sysname[0] != '\0')
        return QString::fromLocal8Bit(u.sysname);
    return QStringLiteral("Linux");
}
