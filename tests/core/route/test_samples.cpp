// Loads every shipped sample route the way the route setting does and checks
// that it is a sound, realistic route; checks the shipped announcement file.

#include "core/platform/FileIo.h"
#include "core/platform/RtError.h"
#include "core/platform/ShiftJis.h"
#include "core/route/FareFile.h"
#include "core/route/RouteData.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

QString samplesDir()
{
    // With the variable unset the prefix is empty and the path becomes /share/kestrova/samples.
    return QString::fromLocal8Bit(qgetenv("KESTROVA_BUILD_DIR")) + QStringLiteral("/share/kestrova/samples");
}

QStringList sampleRoutes()
{
    // A missing folder gives an empty list rather than an error. The loop over every route would
    // then run zero times, so it is the test for the two shipped names that notices.
    return QDir(samplesDir()).entryList({QStringLiteral("*.hy3")}, QDir::Files);
}

TEST(SampleRoutes, BothRoutesAreShipped)
{
    const QStringList routes = sampleRoutes();
    EXPECT_TRUE(routes.contains(QStringLiteral("12.hy3"))) << samplesDir().toStdString();
    EXPECT_TRUE(routes.contains(QStringLiteral("7.hy3")));
}

// The file is first inspected for faults, then loaded into the shared route table, whose rows are
// checked cell by cell. Rows are stops and columns 1 to 50 are ticket numbers, so the fares form a
// triangle below a diagonal of markers.
TEST(SampleRoutes, EachLoadsAndHasRealisticFares)
{
    for (const QString &file : sampleRoutes()) {
        SCOPED_TRACE(file.toStdString());
        const QString path = QDir(samplesDir()).filePath(file);
        fileio::InputFile in(path);
        const farefile::Inspection found = farefile::inspect(in, RouteTable::kRows);
        EXPECT_TRUE(found.faults().isEmpty()) << found.faults().join(u'\n').toStdString();

        ASSERT_NO_THROW(routedata::readFareFile(path));
        const int n = routedata::cursor().count;
        // These bounds stop the test at once because the code below relies on them: row 2 is read
        // for the comparison at the end, and a stop past 50 would have no fare column for its own
        // ticket.
        ASSERT_GE(n, 2);
        ASSERT_LE(n, 50);
        const RouteTable &t = routedata::routeTable();
        for (int s = 1; s <= n; ++s) {
            const StopRecord &stop = t(s);
            EXPECT_GE(stop.name.size(), 1) << s;
            EXPECT_LE(stop.name.size(), 12) << s;
            EXPECT_TRUE(sjis::canEncode(stop.name)) << s;
            EXPECT_EQ(stop.ticketNumber, s) << "one ticket number per stop";
            for (int k = 1; k <= 50; ++k) {
                const int fare = stop.data(k);
                // At stop 3, for example, cells 1 and 2 hold fares, cell 3 holds -1 and cells 4 to
                // 50 hold 0.
                if (k < s) {
                    EXPECT_GE(fare, 100) << "stop " << s << " cell " << k;
                    EXPECT_EQ(fare % 10, 0);
                    // Fares rise with distance: further from where the ticket was taken, never cheaper.
                    if (k < s - 1) {
                        // The cell just before the diagonal is left out, since in the row above it
                        // is the marker. At stop 3 only cell 1 is compared with stop 2, whose cell
                        // 2 is -1.
                        EXPECT_GE(fare, t(s - 1).data(k)) << "stop " << s << " cell " << k;
                    }
                    if (k > 1) {
                        EXPECT_LE(fare, stop.data(k - 1)) << "a later ticket is never dearer";
                    }
                } else if (k == s) {
                    EXPECT_EQ(fare, -1) << "the marker where the ticket is being taken";
                } else {
                    EXPECT_EQ(fare, 0) << "no ticket of this number issued yet";
                }
            }
            // Column 51 comes straight after the fifty fare columns and is no fare, so the
            // triangle's rules do not reach it.
            EXPECT_GE(stop.data(51), 1) << "step sound selector";
            EXPECT_LE(stop.data(51), 3);
        }
        EXPECT_EQ(t(n).data(51), 3) << "the last stop has the terminal's sound";
        EXPECT_GT(t(n).data(1), t(2).data(1)) << "the whole route costs more than one stop";
        // The table is shared between loads, so a short route read after a longer one must leave
        // none of the longer one's stops behind its own last row.
        for (int s = n + 1; s <= RouteTable::kRows; ++s)
            ASSERT_TRUE(t(s).isEmpty());
    }
}

TEST(SampleRoutes, Route12ShowsEveryKindOfName)
{
    routedata::readFareFile(QDir(samplesDir()).filePath(QStringLiteral("12.hy3")));
    const int n = routedata::cursor().count;
    EXPECT_GE(n, 18);
    EXPECT_LE(n, 24);
    QStringList names;
    for (int s = 1; s <= n; ++s)
        names << routedata::routeTable()(s).name;
    // One matching name is enough for each check, and different names may satisfy different
    // checks.
    auto any = [&](auto pred) { return std::any_of(names.begin(), names.end(), pred); };
    EXPECT_TRUE(any([](const QString &s) { return s.size() == 1; }));
    EXPECT_TRUE(any([](const QString &s) { return s.size() == 12; }));
    EXPECT_TRUE(any([](const QString &s) { return s.size() > 6; })) << "a name that scrolls";
    EXPECT_TRUE(any([](const QString &s) { return s.contains(u'ー'); }));
    EXPECT_TRUE(any([](const QString &s) { return s.contains(u'「') && s.contains(u'」'); }));
    // The class holds full-width digits only; an ASCII digit in a name does not count.
    EXPECT_TRUE(any([](const QString &s) { return s.contains(QRegularExpression(QStringLiteral("[０-９]"))); }));

    // Loading replaces the shared route, so the count now belongs to this file and no longer to
    // route 12.
    routedata::readFareFile(QDir(samplesDir()).filePath(QStringLiteral("7.hy3")));
    EXPECT_EQ(routedata::cursor().count, 4);
}

TEST(SampleRoutes, AnnouncementsOfRoute12)
{
    const QByteArray bytes = fileio::readAll(QDir(samplesDir()).filePath(QStringLiteral("12tp.csv")), 1 << 20);
    ASSERT_FALSE(bytes.isEmpty());
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder notes an error only while decoding, so the text is made for that effect and then
    // dropped.
    const QString asUtf8 = utf8.decode(bytes);
    Q_UNUSED(asUtf8);
    EXPECT_TRUE(utf8.hasError()) << "Shift-JIS, not UTF-8";
    const QString text = sjis::toUnicode(bytes);
    // Bytes that cannot be decoded come out as U+FFFD, so its absence shows that the whole file is
    // valid Shift-JIS.
    EXPECT_FALSE(text.contains(QChar(QChar::ReplacementCharacter)));
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // The final CR LF, asserted just above, is cut off first; otherwise the split would end in an
    // empty entry that fails the pattern below.
    const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
    EXPECT_EQ(text.count(u'\n'), text.count(QStringLiteral("\r\n"))) << "every line ends in CR LF";

    routedata::readFareFile(QDir(samplesDir()).filePath(QStringLiteral("12.hy3")));
    const int stops = routedata::cursor().count;
    // A quoted text without inner quotes, then two integers. A minus sign is let through here, so
    // a negative value fails at the range checks instead.
    const QRegularExpression line(QStringLiteral("^\"([^\"]+)\",(-?\\d+),(-?\\d+)$"));
    int steps = 0;
    int withComma = 0;
    QSet<int> sounds;
    for (const QString &l : lines) {
        const QRegularExpressionMatch m = line.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        const int step = m.captured(2).toInt();
        const int sound = m.captured(3).toInt();
        EXPECT_TRUE(step == 0 || step == 1) << l.toStdString();
        EXPECT_TRUE(sound >= 0 && sound <= 3) << l.toStdString();
        sounds.insert(sound);
        withComma += m.captured(1).contains(u'、') || m.captured(1).contains(u',');
        if (step == 1) {
            // Counted before the name is looked up: the first stepping entry makes this 1 and must
            // name stop 2.
            ++steps;
            // Stepping the tape onto this entry steps the display to stop steps + 1, named in the text.
            EXPECT_TRUE(m.captured(1).contains(routedata::routeTable()(steps + 1).name)) << l.toStdString();
        }
    }
    // The display starts at stop 1, so a route of 20 stops needs 19 steps.
    EXPECT_EQ(steps, stops - 1) << "the tape steps the display through the whole route";
    EXPECT_GT(withComma, 0);
    // The range check above would pass with fewer kinds; this demands that all four occur.
    EXPECT_EQ(sounds, (QSet<int>{0, 1, 2, 3}));
}

} // namespace
