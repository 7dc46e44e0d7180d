/*
 * Works out trip values from keypad text, stored fares and dates, without keeping any state. The
 * section and route numbers all go through leadingNumber(), so they share its treatment of odd
 * text and its upper limit.
 */
#include "core/route/TripRules.h"

#include <limits>

namespace trip {

QString appendDigit(const QString &display, int digit, int maxLength)
{
    if (display.size() >= maxLength || digit < 0 || digit > 9)
        return display;
    return display + QChar(u'0' + digit);
}

qint64 leadingNumber(const QString &text)
{
    constexpr qint64 kLimit = std::numeric_limits<qint32>::max();
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        // Limiting at each digit keeps the product far inside 64 bits however long the text is,
        // and lets routeNumber() narrow the result without loss.
        value = qMin(kLimit, value * 10 + (c.unicode() - u'0'));
    }
    return value;
}

qint16 sectionFromText(const QString &text)
{
    const qint64 value = leadingNumber(text);
    if (value == 0)
        return 1;
    return static_cast<qint16>(qMin<qint64>(value, kMaxSection));
}

QString routeNumberString(const QString &routeText)
{
    return QString::number(leadingNumber(routeText));
}

qint32 routeNumber(const QString &routeText)
{
    return static_cast<qint32>(leadingNumber(routeText));
}

QString folderWithSeparator(const QString &folder)
{
    // An empty folder must not become "/", which would name the root directory.
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

qint32 shownFare(qint16 stored, bool lateNight)
{
    if (!lateNight || stored == -1)
        return stored;
    return 2 * qint32(stored);
}

QString ticketDate(const QDate &date)
{
    return date.toString(QStringLiteral("MM-dd-yyyy"));
}

QString ticketTime(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace trip
