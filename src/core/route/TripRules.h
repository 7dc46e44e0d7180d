#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QtGlobal>

// The rules of a trip that need no window: what the keypad and lists make of
// their digits, the section and route numbers, the late-night fare and the
// date and time texts of the ticket.
namespace trip {

// Longest route and section entries of the keypad.
constexpr int kRouteDigits = 5;
constexpr int kSectionDigits = 3;
// Sections run from 1 to 300.
constexpr int kMaxSection = 300;

// A keypad digit appended to a display holding at most maxLength characters;
// a full display stays as it is.
QString appendDigit(const QString &display, int digit, int maxLength);

// The numeric value of the leading decimal digits of text (0 when there are
// none). Values beyond what 32 bits hold stop growing at the largest one.
qint64 leadingNumber(const QString &text);

// The starting section of a section text: its numeric value, 0 taken as 1 and
// anything above 300 as 300.
qint16 sectionFromText(const QString &text);

// The route number as a file name part: the numeric value of the route text
// in decimal, no leading zeros, no sign ("00012" gives "12", "" gives "0").
QString routeNumberString(const QString &routeText);
// The same value as a number, for the ticket.
qint32 routeNumber(const QString &routeText);

// A folder with its separator at the end: empty stays empty.
QString folderWithSeparator(const QString &folder);

// The fare shown for a stored fare: doubled with the late-night fare on,
// except the marker -1. A doubled fare keeps its full value even where it
// leaves the 16-bit range.
qint32 shownFare(qint16 stored, bool lateNight);

// The ticket's date text "mm-dd-yyyy" and time text "hh:mm:ss" (24-hour).
QString ticketDate(const QDate &date);
QString ticketTime(const QTime &time);

} // namespace trip
