// The trip's rules that need no window: entry digits, section and route
// numbers, folders, the late-night fare and the ticket's date and time.
#include "core/route/TripRules.h"

#include <gtest/gtest.h>

TEST(TripRules, KeypadDisplaysTakeDigitsUpToTheirLength)
{
    QString route;
    // Each result is fed back in as the next input, as successive key presses would do.
    for (int d : {1, 2, 3, 4, 5, 6})
        route = trip::appendDigit(route, d, trip::kRouteDigits);
    EXPECT_EQ(route, QStringLiteral("12345")); // the sixth digit is ignored
    QString section;
    for (int d : {0, 0, 7, 9})
        section = trip::appendDigit(section, d, trip::kSectionDigits);
    // Leading zeros take up places: 0, 0 and 7 fill all three, and the 9 is dropped.
    EXPECT_EQ(section, QStringLiteral("007"));
    // Ten is not a single digit, so the text comes back unchanged although there is room for more.
    EXPECT_EQ(trip::appendDigit(QStringLiteral("1"), 10, 5), QStringLiteral("1"));
}

TEST(TripRules, SectionTexts)
{
    // Results stay within 1 to 300. Digits are read up to the first other character, so "12a"
    // gives 12, while "a12" has none in front and gives 1. A number too long for 32 bits still
    // ends at 300.
    const struct
    {
        const char *text;
        int section;
    } cases[] = {
        {"", 1},      {"0", 1},     {"000", 1},   {"1", 1},    {"005", 5}, {"50", 50},
        {"300", 300}, {"301", 300}, {"999", 300}, {"12a", 12}, {"a12", 1}, {"99999999999999", 300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(trip::sectionFromText(QString::fromUtf8(c.text)), c.section);
    }
}

TEST(TripRules, RouteNumbers)
{
    // Leading zeros go, but one digit always remains: an empty text and "00000" both give "0". The
    // string and the number must agree.
    const struct
    {
        const char *text;
        const char *name;
        qint32 number;
    } cases[] = {
        {"00012", "12", 12}, {"12", "12", 12},          {"", "0", 0},
        {"00000", "0", 0},   {"99999", "99999", 99999}, {"7", "7", 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(trip::routeNumberString(QString::fromUtf8(c.text)), QString::fromUtf8(c.name));
        EXPECT_EQ(trip::routeNumber(QString::fromUtf8(c.text)), c.number);
    }
}

TEST(TripRules, FoldersEndWithOneSeparator)
{
    EXPECT_EQ(trip::folderWithSeparator(QStringLiteral("/data")), QStringLiteral("/data/"));
    EXPECT_EQ(trip::folderWithSeparator(QStringLiteral("/data/")), QStringLiteral("/data/"));
    // An empty folder stays empty; a separator added here would turn a relative file name into one
    // at the root.
    EXPECT_EQ(trip::folderWithSeparator(QString()), QString());
    EXPECT_EQ(trip::folderWithSeparator(QStringLiteral("/data/")) + QStringLiteral("12.hy3"),
              trip::folderWithSeparator(QStringLiteral("/data")) + QStringLiteral("12.hy3"));
}

TEST(TripRules, LateNightDoublesEveryFareButTheMarker)
{
    // Only -1 is exempt from doubling; -2 becomes -4. The result needs 32 bits, because 16384
    // doubled is 32768, one more than the stored 16-bit type can hold.
    const struct
    {
        qint16 stored;
        bool lateNight;
        qint32 shown;
    } cases[] = {
        {230, false, 230}, {230, true, 460},     {-1, true, -1},       {-1, false, -1},      {0, true, 0},
        {-2, true, -4},    {16383, true, 32766}, {16384, true, 32768}, {32767, true, 65534}, {-32768, true, -65536},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(trip::shownFare(c.stored, c.lateNight), c.shown);
    }
}

TEST(TripRules, TicketDateAndTimeTexts)
{
    // Month comes before day, and both are padded to two digits, so 1 April gives 04-01.
    EXPECT_EQ(trip::ticketDate(QDate(2026, 4, 1)), QStringLiteral("04-01-2026"));
    EXPECT_EQ(trip::ticketDate(QDate(1999, 12, 31)), QStringLiteral("12-31-1999"));
    EXPECT_EQ(trip::ticketTime(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
    EXPECT_EQ(trip::ticketTime(QTime(23, 59, 59)), QStringLiteral("23:59:59"));
}
