// import-gtfs and import-table run as a user runs them, on the small feeds and
// tables in tests/tools/feeds and tests/tools/tables, on the sample feed and
// on broken copies of them.
#include "RouteCsv.h"
#include "RouteToolFixture.h"
#include "TestSupport.h"

#include "core/platform/ShiftJis.h"
#include "core/route/FareFile.h"
#include "core/sound/TapeFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <zip.h>

namespace {

using testsupport::readBytes;
using testsupport::u;
using testsupport::writeBytes;

// The tests need KESTROVA_SOURCE_DIR in their environment. Unset, it yields an empty string, and
// the feed paths built on it would start at the root of the file system.
QString sourceDir()
{
    return QString::fromLocal8Bit(qgetenv("KESTROVA_SOURCE_DIR"));
}

QString feedDir(const QString &name)
{
    return sourceDir() + QStringLiteral("/tests/tools/feeds/") + name;
}

QString builtSample(const QString &name)
{
    return QString::fromLocal8Bit(qgetenv("KESTROVA_BUILD_DIR")) + QStringLiteral("/share/kestrova/samples/") + name;
}

// Packs the tables of a feed folder into a zip archive, inside a folder of
// its own as feeds often come.
void zipFeed(const QString &folder, const QString &zipPath)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    // zip_source_buffer does not copy the data, and its last argument 0 leaves the freeing to the
    // caller. libzip reads the buffers when the archive is closed, so the byte arrays have to live
    // here until zip_close returns.
    QList<QByteArray> keep;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        keep.append(readBytes(QDir(folder).filePath(name)));
        zip_source_t *s = zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        // The feed/ prefix makes the inner folder, which shows up in the tool's messages as
        // feed.zip/feed/routes.txt.
        ASSERT_GE(zip_file_add(z, (QByteArray("feed/") + name.toUtf8()).constData(), s, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// A copy of a feed folder to break.
void copyFeed(const QString &from, const QString &to)
{
    ASSERT_TRUE(QDir().mkpath(to));
    // QFile::copy does not overwrite, so the target must not yet hold files of these names;
    // callers pass a folder not used before in the test.
    for (const QString &name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)));
}

farefile::Inspection inspect(const QString &path)
{
    fileio::BufferReader in(readBytes(path));
    return farefile::inspect(in, 301);
}

// Reads one column down the stops, in file order. Number 0 stands for the ticket number, which a
// record keeps apart from its data columns; other numbers go to data(k), where 1 to 50 are the
// fare cells.
QList<int> column(const farefile::Inspection &i, int k)
{
    QList<int> out;
    for (const StopRecord &r : i.records)
        out << (k == 0 ? r.ticketNumber : r.data(k));
    return out;
}

// Returns the announcements in order and checks on the way that both flags of each entry are 1, so
// callers compare texts alone. A failed load is reported, yet the test goes on with whatever
// entries there are.
QStringList tapeTexts(const QString &path)
{
    const TapeRead t = readTapeFile(path);
    EXPECT_EQ(t.result, TapeRead::Result::Loaded) << t.message.toStdString();
    QStringList out;
    for (const TapeEntry &e : t.entries) {
        EXPECT_EQ(e.stepFlag, 1);
        EXPECT_EQ(e.soundFlag, 1);
        out << e.text;
    }
    return out;
}

class RouteImportTest : public RouteToolTest
{
protected:
    // out is a folder: the tool puts <number>.hy3, <number>.csv and <number>tp.csv in it. The
    // options in more follow the two paths.
    ToolRun importGtfs(const QString &feed, const QString &out, const QStringList &more)
    {
        return run(QStringList{QStringLiteral("import-gtfs"), feed, out} + more);
    }
    // A passed import passes check too.
    void expectChecked(const QString &hy3)
    {
        const ToolRun c = run({QStringLiteral("check"), hy3});
        EXPECT_EQ(c.exitCode, 0) << c.out.toStdString();
    }
};

TEST_F(RouteImportTest, TheSampleFeedGivesTheShippedRoutesByteForByte)
{
    zipFeed(sourceDir() + QStringLiteral("/samples/gtfs"), path(QStringLiteral("feed.zip")));
    for (const QString &feed : {sourceDir() + QStringLiteral("/samples/gtfs"), path(QStringLiteral("feed.zip"))}) {
        for (const char *route : {"12", "7"}) {
            SCOPED_TRACE(feed.toStdString() + " route " + route);
            // The four imports share this folder, so those from the zip must accept that it exists
            // and already holds files of the same names.
            const QString out = path(QStringLiteral("out"));
            const ToolRun r = importGtfs(feed, out, {QStringLiteral("--route"), QString::fromLatin1(route)});
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            const QString hy3 = out + u'/' + QString::fromLatin1(route) + QStringLiteral(".hy3");
            EXPECT_EQ(readBytes(hy3), readBytes(builtSample(QString::fromLatin1(route) + QStringLiteral(".hy3"))));
            expectChecked(hy3);
            // The route CSV written beside it imports to the same bytes.
            const ToolRun again =
                run({QStringLiteral("import"), out + u'/' + QString::fromLatin1(route) + QStringLiteral(".csv"),
                     path(QStringLiteral("again.hy3"))});
            ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
            EXPECT_EQ(readBytes(path(QStringLiteral("again.hy3"))), readBytes(hy3));
        }
    }
    const ToolRun r = importGtfs(sourceDir() + QStringLiteral("/samples/gtfs"), path(QStringLiteral("out")),
                                 {QStringLiteral("--route"), QStringLiteral("12")});
    // The line begins with the path of a temporary folder, so its end is compared. With 20 zones
    // reached one after another there is a fare for each pair: 20 × 19 / 2 = 190.
    EXPECT_TRUE(QString::fromUtf8(r.out).endsWith(
        QStringLiteral("12.hy3: route 12 (route_id 12), trip 12_0800: 20 stops, 20 zones, 190 fares found, 20 "
                       "readings used\n")))
        << r.out.toStdString();
    const QStringList tape = tapeTexts(path(QStringLiteral("out/12tp.csv")));
    // The first stop has no announcement as the next one, so 20 stops give 19 lines and tape[0] is
    // for the second stop.
    ASSERT_EQ(tape.size(), 19);
    EXPECT_EQ(tape[0], u(u"次は、しやくしょまえです。"));         // by the stop's id
    EXPECT_EQ(tape[1], u(u"次は、ほんちょうさんちょうめです。")); // by the name itself
    EXPECT_EQ(tape[2], u(u"次は、もりです。"));                   // by its parent station's id
    EXPECT_EQ(tape[18], u(u"次は、かすみのしゃこです。"));
}

// The trip starts and ends in zone A, so the return has to take the zone's old ticket number and
// still get a fare.
TEST_F(RouteImportTest, ALoopRouteNumbersItsZonesByFirstReach)
{
    const QString out = path(QStringLiteral("out"));
    ToolRun r = importGtfs(feedDir(QStringLiteral("loop")), out, {QStringLiteral("--route"), QStringLiteral("C3")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // "循環３" names route 3; the longest trip, its stops in stop_sequence order.
    EXPECT_TRUE(QString::fromUtf8(r.out).endsWith(
        QStringLiteral("3.hy3: route 3 (route_id C3), trip loop: 5 stops, 4 zones, 10 fares found, 0 readings used\n")))
        << r.out.toStdString();
    // The 10 fares are 4 + 3 + 2 + 1, from tickets 1 to 4 to the stops after them: the 6 pairs of
    // four zones and the 4 fares back to zone A.
    const farefile::Inspection i = inspect(out + QStringLiteral("/3.hy3"));
    ASSERT_EQ(i.records.size(), 5);
    EXPECT_EQ(i.records[0].name, u(u"駅前"));
    EXPECT_EQ(i.records[4].name, u(u"駅前"));
    EXPECT_EQ(column(i, 0), (QList<int>{1, 2, 3, 4, 1}));          // back in zone A: ticket 1 again
    EXPECT_EQ(column(i, 1), (QList<int>{-1, 150, 200, 250, 300})); // the whole loop: the A to A fare
    // In cell k a stop holds 0 before zone k is reached, -1 while the trip is still in it, and
    // after that the fare from ticket k. The last stop lies in zone A again but shows 300, since
    // the zone was left in between.
    EXPECT_EQ(column(i, 2), (QList<int>{0, -1, 150, 200, 250}));
    // The first stop comes before zone B (0), the second opens it (-1), and the rest cost 150, 200
    // and 250 from there.
    EXPECT_EQ(column(i, 4), (QList<int>{0, 0, 0, -1, 150}));
    EXPECT_EQ(column(i, 5), (QList<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(column(i, 51), (QList<int>{1, 1, 1, 1, 3}));
    EXPECT_EQ(column(i, 52), (QList<int>{0, 0, 0, 0, 0})); // no shape_dist_traveled
    expectChecked(out + QStringLiteral("/3.hy3"));
    // Without readings the announcements say the names.
    EXPECT_EQ(tapeTexts(out + QStringLiteral("/3tp.csv")),
              (QStringList{u(u"次は、市役所です。"), u(u"次は、病院です。"), u(u"次は、団地です。"),
                           u(u"次は、駅前です。")}));

    // A trip named, and a number given.
    r = importGtfs(feedDir(QStringLiteral("loop")), out,
                   {QStringLiteral("--route"), QStringLiteral("循環３"), QStringLiteral("--trip"),
                    QStringLiteral("short"), QStringLiteral("--number"), QStringLiteral("00031")});
    // The route is found by its short name this time, not by its id. The leading zeros of 00031
    // are dropped for the file names, so 31.hy3 appears beside the earlier 3.hy3.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(inspect(out + QStringLiteral("/31.hy3")).records.size(), 3);
}

TEST_F(RouteImportTest, SharedZonesShareATicketNumber)
{
    zipFeed(feedDir(QStringLiteral("shared-zones")), path(QStringLiteral("feed.zip")));
    const QString out = path(QStringLiteral("out"));
    // "急行" holds no digits: the files need a number.
    ToolRun r = importGtfs(path(QStringLiteral("feed.zip")), out, {QStringLiteral("--route"), QStringLiteral("S1")});
    EXPECT_EQ(r.exitCode, 1);
    // The place is the zip's path, the inner folder and the table, then the line, counted from 1
    // with the header, so :2: is the first route.
    EXPECT_TRUE(r.err.contains(path(QStringLiteral("feed.zip")) +
                               u(u"/feed/routes.txt:2:route_short_name: the short name \"急行\" of route S1 gives no "
                                 u"route number")))
        << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));

    r = importGtfs(path(QStringLiteral("feed.zip")), out,
                   {QStringLiteral("--route"), QStringLiteral("S1"), QStringLiteral("--direction"), QStringLiteral("0"),
                    QStringLiteral("--number"), QStringLiteral("5")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const farefile::Inspection i = inspect(out + QStringLiteral("/5.hy3"));
    // Tickets follow zones, not stops: six stops in three zones get 1, 1, 2, 2, 2, 3.
    EXPECT_EQ(column(i, 0), (QList<int>{1, 1, 2, 2, 2, 3}));
    EXPECT_EQ(column(i, 1), (QList<int>{-1, -1, 200, 200, 200, 280})); // this route's rule before any route's
    EXPECT_EQ(column(i, 2), (QList<int>{0, 0, -1, -1, -1, 200}));
    EXPECT_EQ(column(i, 3), (QList<int>{0, 0, 0, 0, 0, -1}));
    // Route S2 stops at 中央 and at the other pole of 中ノ橋.
    EXPECT_EQ(column(i, 51), (QList<int>{1, 1, 2, 1, 2, 3}));
    // From the first stop, in units of 100 m, rounded half away from zero.
    EXPECT_EQ(column(i, 52), (QList<int>{0, 3, 13, 20, 24, 31}));
    expectChecked(out + QStringLiteral("/5.hy3"));

    r = importGtfs(path(QStringLiteral("feed.zip")), out,
                   {QStringLiteral("--route"), QStringLiteral("S1"), QStringLiteral("--direction"), QStringLiteral("1"),
                    QStringLiteral("--number"), QStringLiteral("6")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The trip back has two stops, hence one fare in cell 1. Its own number keeps its files apart
    // from those of direction 0.
    EXPECT_EQ(column(inspect(out + QStringLiteral("/6.hy3")), 1), (QList<int>{-1, 200}));
}

TEST_F(RouteImportTest, ReadingsByRecordIdByParentStationAndByFieldValue)
{
    const QString out = path(QStringLiteral("out"));
    ToolRun r = importGtfs(feedDir(QStringLiteral("readings")), out, {QStringLiteral("--route"), QStringLiteral("R8")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Five zones give 5 × 4 / 2 = 10 fares. Four readings serve five stops: 緑町 has none, so its
    // announcement uses the name as written.
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(QStringLiteral("5 stops, 5 zones, 10 fares found, 4 readings used")))
        << r.out.toStdString();
    const farefile::Inspection i = inspect(out + QStringLiteral("/8.hy3"));
    ASSERT_EQ(i.records.size(), 5);
    EXPECT_EQ(i.records[0].name, u(u"市役所前, 北口")); // quoted, with a comma; the file has a BOM and CR LF
    EXPECT_EQ(i.records[2].name, u(u"「ひばり」\"公園\""));
    EXPECT_EQ(tapeTexts(out + QStringLiteral("/8tp.csv")),
              (QStringList{u(u"次は、かすみのです。"), u(u"次は、ひばりこうえんです。"), u(u"次は、もりです。"),
                           u(u"次は、緑町です。")}));
    // The route CSV keeps every reading, the first stop's too.
    const routecsv::Route csv = routecsv::parse(readBytes(out + QStringLiteral("/8.csv")), QString());
    // The list has one element per stop, so the stop without a reading keeps its place as an empty
    // string.
    EXPECT_EQ(csv.readings, (QStringList{u(u"しやくしょまえ きたぐち"), u(u"かすみの"), u(u"ひばりこうえん"),
                                         u(u"もり"), QString()}));

    // The first edition's form of translations.txt: the Japanese text is the key.
    copyFeed(feedDir(QStringLiteral("readings")), path(QStringLiteral("older")));
    writeBytes(path(QStringLiteral("older/translations.txt")),
               u(u"trans_id,lang,translation\n森,ja-Hrkt,もり\n森,en,Mori\n\"「ひばり」\"\"公園\"\"\",ja-Hrkt,ひばり\n")
                   .toUtf8());
    r = importGtfs(path(QStringLiteral("older")), out, {QStringLiteral("--route"), QStringLiteral("8")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // value(2) gives an empty string if the list is shorter, so a wrong length fails the
    // comparison instead of stopping the run.
    EXPECT_EQ(tapeTexts(out + QStringLiteral("/8tp.csv")).value(2), u(u"次は、もりです。"));
    // Of the three rows the English one does not count, which leaves the readings of 森 and
    // 「ひばり」"公園".
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(QStringLiteral("2 readings used"))) << r.out.toStdString();
}

// A feed of one route through stops named S1…Sn, each in a zone of its own
// when zones is true (with every fare), else all in one zone.
void writeLongFeed(const QString &dir, int stops, bool zones)
{
    ASSERT_TRUE(QDir().mkpath(dir));
    QByteArray st = "stop_id,stop_name,zone_id\n",
               times = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";
    QByteArray rules = "fare_id,origin_id,destination_id\n";
    for (int s = 1; s <= stops; ++s) {
        const QByteArray n = QByteArray::number(s);
        st += "S" + n + ",停" + n + "," + (zones ? "Z" + n : QByteArray("Z")) + "\n";
        times += "T,08:00:00,08:00:00,S" + n + "," + n + "\n";
        // Writes a rule from each earlier zone to this one, so 50 stops make 50 × 49 / 2 = 1225
        // rules. With a single zone the condition is false from the start: no zone is ever left,
        // so no fare is needed.
        for (int o = 1; zones && o < s; ++o)
            rules += "f,Z" + QByteArray::number(o) + ",Z" + n + "\n";
    }
    writeBytes(dir + QStringLiteral("/stops.txt"), st);
    writeBytes(dir + QStringLiteral("/stop_times.txt"), times);
    writeBytes(dir + QStringLiteral("/fare_rules.txt"), rules);
    writeBytes(dir + QStringLiteral("/fare_attributes.txt"), "fare_id,price\nf,200\n");
    writeBytes(dir + QStringLiteral("/routes.txt"), "route_id,route_short_name\nL,9\n");
    writeBytes(dir + QStringLiteral("/trips.txt"), "route_id,trip_id\nL,T\n");
}

// Runs a list of broken feeds through the tool. A feed is copied and edited where the case asks
// for it, then imported, and the exit code, the message and the absence of output are checked. At
// the end the two feeds exactly at the limits must pass.
TEST_F(RouteImportTest, EachFaultOfAFeedNamesItsPlaceAndWritesNothing)
{
    // The pairs lie on both sides of a limit: 50 zones and 301 stops pass, 51 and 302 fail. The
    // long routes stay in one zone so that they do not meet the limit on zones first.
    writeLongFeed(path(QStringLiteral("zones-50")), 50, true);
    writeLongFeed(path(QStringLiteral("zones-51")), 51, true);
    writeLongFeed(path(QStringLiteral("stops-301")), 301, false);
    writeLongFeed(path(QStringLiteral("stops-302")), 302, false);
    writeBytes(path(QStringLiteral("not-a-zip")), "stop_id,stop_name\n");
    struct Edit
    {
        const char *file;
        QString from, to; // from empty: the whole file becomes to; to empty as well: the file is removed
    };
    struct Case
    {
        const char *what;
        QString feed; // a folder of tests/tools/feeds, or a path
        QList<Edit> edits;
        QStringList args;
        // Runs on to the space before the message, so that feed path, place and message join into
        // one unbroken piece of the error text.
        QString where; // after the feed's path
        QString message;
    };
    const QString loop = QStringLiteral("loop");
    const QStringList c3{QStringLiteral("--route"), QStringLiteral("C3")};
    // The expected lines depend on the layout of the small feeds, so a changed feed can move them.
    // A column is given by name, except for the open quote, where it is a number (5:2), and it is
    // left out where a whole table or header is at fault.
    const Case cases[] = {
        {"a fare pair with no rule",
         loop,
         {{"fare_rules.txt", QStringLiteral("f150,C3,ZC,ZD\n"), QString()}},
         c3,
         QStringLiteral("/stop_times.txt:5:stop_id: "),
         u(u"fare_rules.txt has no fare from zone ZC to zone ZD (route C3 or any route): the fare from ticket 3 to "
           u"stop 4 団地")},
        {"more than 50 zones",
         path(QStringLiteral("zones-51")),
         {},
         {QStringLiteral("--route"), QStringLiteral("L")},
         QStringLiteral("/stops.txt:52:zone_id: "),
         QStringLiteral("trip T reaches a 51st zone here (zone_id Z51): the board has 50 fare cells")},
        {"more than 301 stops",
         path(QStringLiteral("stops-302")),
         {},
         {QStringLiteral("--route"), QStringLiteral("L")},
         QStringLiteral("/stop_times.txt:303:trip_id: "),
         QStringLiteral("trip T has 302 stops, more than the 301 a route holds")},
        {"a name Shift-JIS cannot hold",
         loop,
         {{"stops.txt", u(u"病院"), u(u"病院€")}},
         c3,
         QStringLiteral("/stops.txt:4:stop_name: "),
         QStringLiteral("code page 932 cannot hold the character \"€\" (U+20ac)")},
        {"a name that is not UTF-8",
         loop,
         {{"stops.txt", u(u"病院"), QString::fromLatin1("\xff")}},
         c3,
         QStringLiteral("/stops.txt:4:stop_name: "),
         QStringLiteral("invalid UTF-8")},
        {"a stop without a zone",
         loop,
         {{"stops.txt", QStringLiteral(",ZD"), QStringLiteral(",")}},
         c3,
         QStringLiteral("/stops.txt:5:zone_id: "),
         u(u"stop D (団地) has no zone_id: the fares go by zone")},
        {"a price that is no whole number",
         loop,
         {{"fare_attributes.txt", QStringLiteral("250.0"), QStringLiteral("250.5")}},
         c3,
         QStringLiteral("/fare_attributes.txt:4:price: "),
         QStringLiteral("\"250.5\" is not a whole number of yen from 0 to 32767")},
        {"a rule of a fare that is not there",
         loop,
         {{"fare_rules.txt", QStringLiteral("f150,C3,ZA,ZB"), QStringLiteral("f999,C3,ZA,ZB")}},
         c3,
         QStringLiteral("/fare_rules.txt:2:fare_id: "),
         QStringLiteral("fare_attributes.txt has no fare f999")},
        {"a missing table",
         loop,
         {{"stops.txt", QString(), QString()}},
         c3,
         QStringLiteral("/stops.txt: "),
         QStringLiteral("the feed has no stops.txt")},
        {"a missing column",
         loop,
         {{"stop_times.txt", QStringLiteral("stop_sequence"), QStringLiteral("seq")}},
         c3,
         QStringLiteral("/stop_times.txt:1: "),
         QStringLiteral("the table has no column stop_sequence")},
        {"a quote left open",
         loop,
         {{"stops.txt", QStringLiteral("D,"), QStringLiteral("D,\"")}},
         c3,
         QStringLiteral("/stops.txt:5:2: "),
         QStringLiteral("the quoted field has no closing quote")},
        {"a stop_sequence twice",
         loop,
         {{"stop_times.txt", QStringLiteral("A,50"), QStringLiteral("A,40")}},
         c3,
         QStringLiteral("/stop_times.txt:7:stop_sequence: "),
         QStringLiteral("trip loop has stop_sequence 40 twice (lines 5 and 7)")},
        {"a stop_sequence that is no number",
         loop,
         {{"stop_times.txt", QStringLiteral("A,50"), QStringLiteral("A,5x")}},
         c3,
         QStringLiteral("/stop_times.txt:7:stop_sequence: "),
         QStringLiteral("\"5x\" is not a whole number")},
        {"a stop that is not there",
         loop,
         {{"stop_times.txt", QStringLiteral(",D,"), QStringLiteral(",Q,")}},
         c3,
         QStringLiteral("/stop_times.txt:5:stop_id: "),
         QStringLiteral("stops.txt has no stop Q")},
        {"no such route",
         loop,
         {},
         {QStringLiteral("--route"), QStringLiteral("X")},
         QStringLiteral("/routes.txt: "),
         QStringLiteral("no route has the route_id or route_short_name \"X\"")},
        {"a short name of two routes",
         loop,
         {{"routes.txt", QStringLiteral("\n"), u(u"\nC4,1000000000001,循環３,,3\n")}},
         {QStringLiteral("--route"), u(u"循環３")},
         QStringLiteral("/routes.txt:3:route_short_name: "),
         u(u"\"循環３\" is the short name of 2 routes (route_id C4, C3): name one by its route_id")},
        {"a trip of another route",
         QStringLiteral("shared-zones"),
         {},
         {QStringLiteral("--route"), QStringLiteral("S1"), QStringLiteral("--trip"), QStringLiteral("S2-a")},
         QStringLiteral("/trips.txt:4:route_id: "),
         QStringLiteral("the trip S2-a is a trip of route S2, not of route S1")},
        {"no trip of that direction",
         loop,
         {},
         {QStringLiteral("--route"), QStringLiteral("C3"), QStringLiteral("--direction"), QStringLiteral("1")},
         QStringLiteral("/trips.txt: "),
         QStringLiteral("route C3 has no trips with direction_id 1")},
        {"a reading the announcement file cannot hold",
         QStringLiteral("readings"),
         {{"translations.txt", u(u"かすみの"), u(u"かすみ\"の")}},
         {QStringLiteral("--route"), QStringLiteral("R8")},
         QStringLiteral("/translations.txt:3:translation: "),
         QStringLiteral("an announcement cannot hold a double quote")},
        {"a file that is no zip archive",
         path(QStringLiteral("not-a-zip")),
         {},
         c3,
         QStringLiteral(": "),
         QStringLiteral("cannot open the zip archive: Not a zip archive")},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The names of feeds have no leading slash, while the paths made from the test's folder
        // are absolute.
        QString feed = c.feed.startsWith(u'/') ? c.feed : feedDir(c.feed);
        if (!c.edits.isEmpty()) {
            const QString copy = path(QStringLiteral("broken%1").arg(++n));
            copyFeed(feed, copy);
            for (const Edit &e : c.edits) {
                const QString file = copy + u'/' + QString::fromLatin1(e.file);
                if (e.from.isEmpty() && e.to.isEmpty()) {
                    ASSERT_TRUE(QFile::remove(file));
                    continue;
                }
                QByteArray bytes = readBytes(file);
                const QByteArray from = e.from.toUtf8();
                // indexOf would give -1 for text that is not there; this check stops with the
                // file's name before replace gets such a position.
                ASSERT_TRUE(bytes.contains(from)) << e.file;
                // The string "\xff" is the character U+00FF, and toUtf8 would make of it the valid
                // bytes C3 BF. The lone byte FF, which no UTF-8 text can hold, is therefore put in
                // directly.
                const QByteArray to = e.to == QString::fromLatin1("\xff") ? QByteArray("\xff") : e.to.toUtf8();
                bytes.replace(bytes.indexOf(from), from.size(), to);
                writeBytes(file, bytes);
            }
            feed = copy;
        }
        // n rises with edited cases alone. An unedited case shares its out folder with the case
        // before it, which works because a failed import leaves no folder behind.
        const QString out = path(QStringLiteral("out%1").arg(n));
        const ToolRun r = importGtfs(feed, out, c.args);
        EXPECT_EQ(r.exitCode, 1);
        // feed is the path of the copy where one was made, so the message has to name the very
        // file that was read.
        EXPECT_TRUE(r.err.contains(feed + c.where + c.message)) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out)) << "nothing is written";
    }
    // The largest the board and the table take pass.
    for (const char *feed : {"zones-50", "stops-301"}) {
        // Both feeds hold route 9 and go to the same folder, so the second import replaces 9.hy3
        // after the first one was checked.
        const ToolRun r = importGtfs(path(QString::fromLatin1(feed)), path(QStringLiteral("big")),
                                     {QStringLiteral("--route"), QStringLiteral("L")});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        expectChecked(path(QStringLiteral("big/9.hy3")));
    }
}

// Takes out the same rule as the first fault above, from zone C to zone D, but allows gaps: the
// import has to pass and still name the place.
TEST_F(RouteImportTest, MissingFaresAllowedAreWrittenAsZeroAndListed)
{
    copyFeed(feedDir(QStringLiteral("loop")), path(QStringLiteral("feed")));
    QByteArray rules = readBytes(path(QStringLiteral("feed/fare_rules.txt")));
    rules.replace("f150,C3,ZC,ZD\n", "");
    writeBytes(path(QStringLiteral("feed/fare_rules.txt")), rules);
    const ToolRun r =
        importGtfs(path(QStringLiteral("feed")), path(QStringLiteral("out")),
                   {QStringLiteral("--route"), QStringLiteral("C3"), QStringLiteral("--allow-missing-fares")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(r.out).startsWith(QStringLiteral("missing fares, written as 0:\n  ") +
                                                    path(QStringLiteral("feed/stop_times.txt:5:stop_id: "))))
        << r.out.toStdString();
    // The full feed gives 10 fares, and the pair without a rule is not counted as found.
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(QStringLiteral("9 fares found"))) << r.out.toStdString();
    // The fourth stop would hold 150 from zone C. Its 0 looks the same as that of the stops before
    // the zone, so the printed list is what tells the two apart.
    EXPECT_EQ(column(inspect(path(QStringLiteral("out/3.hy3"))), 3), (QList<int>{0, 0, -1, 0, 200}));
}

// Gives route 12 as a fare triangle with a list of stops, and expects the same three files as from
// the feed. The second half follows the numbering of sections on a small table.
TEST_F(RouteImportTest, ATriangularTableGivesWhatTheFeedGives)
{
    const QString tables = sourceDir() + QStringLiteral("/tests/tools/tables/");
    ToolRun r = run({QStringLiteral("import-table"), tables + QStringLiteral("12-table.csv"),
                     tables + QStringLiteral("12-stops.csv"), path(QStringLiteral("12.hy3")), QStringLiteral("--csv"),
                     path(QStringLiteral("12.csv")), QStringLiteral("--tape"), path(QStringLiteral("12tp.csv"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.out),
              path(QStringLiteral("12.hy3")) + QStringLiteral(": 20 stops, 20 fare sections, 190 fares found, 20 "
                                                              "readings used\n"));
    r = importGtfs(sourceDir() + QStringLiteral("/samples/gtfs"), path(QStringLiteral("feed")),
                   {QStringLiteral("--route"), QStringLiteral("12")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const char *name : {"12.hy3", "12.csv", "12tp.csv"})
        EXPECT_EQ(readBytes(path(QString::fromLatin1(name))),
                  readBytes(path(QStringLiteral("feed/") + QString::fromLatin1(name))))
            << name;
    EXPECT_EQ(readBytes(path(QStringLiteral("12.hy3"))), readBytes(builtSample(QStringLiteral("12.hy3"))));

    // Sections shared by stops, and a section with none: a ticket is its section's number.
    writeBytes(path(QStringLiteral("t.csv")), u(u"北,,\n中,200\n南,250,200,\n東,300,250,200\n").toUtf8());
    // Some rows of the table end in empty fields, which have to be accepted. In this list 中 has no
    // stop, the first two stops share 北, and there is no header row.
    writeBytes(path(QStringLiteral("s.csv")), u(u"北口,北\n北町,北,ほくまち\n南口,南\n東口,東,,2,15\n").toUtf8());
    r = run({QStringLiteral("import-table"), path(QStringLiteral("t.csv")), path(QStringLiteral("s.csv")),
             path(QStringLiteral("t.hy3"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const farefile::Inspection i = inspect(path(QStringLiteral("t.hy3")));
    // Sections count from 1 in the table's order: 北 1, 中 2, 南 3, 東 4. With no stop in 中, ticket 2
    // is left out and the later ones do not move up.
    EXPECT_EQ(column(i, 0), (QList<int>{1, 1, 3, 4}));
    EXPECT_EQ(column(i, 1), (QList<int>{-1, -1, 250, 300}));
    // Cell 2 belongs to 中. No stop issues that ticket, so the cell stays 0 even for 南 and 東,
    // although the table has fares of 200 and 250 for them.
    EXPECT_EQ(column(i, 2), (QList<int>{0, 0, 0, 0}));
    EXPECT_EQ(column(i, 3), (QList<int>{0, 0, -1, 200}));
    EXPECT_EQ(column(i, 51), (QList<int>{1, 1, 1, 2})); // as the list gives it
    EXPECT_EQ(column(i, 52), (QList<int>{0, 0, 0, 15}));
    expectChecked(path(QStringLiteral("t.hy3")));
}

TEST_F(RouteImportTest, EachFaultOfATableNamesItsPlaceAndWritesNothing)
{
    struct Case
    {
        const char *what;
        QString table, stops;
        QString where; // "t.csv:…" or "s.csv:…"
        QString message;
    };
    // A valid table, for the cases that break the list. Row r holds the section's name and r - 1
    // fares, so row 3 has its fares in fields 2 and 3.
    const QString table = u(u"北\n中,200\n南,250,200\n");
    const QString stops = u(u"stop,section\n北口,北\n南口,南\n");
    // Lines and fields count from 1. 南,250 lacks its second fare, so the place is 3:3, the field
    // that is not there; 南,,200 has field 2 empty, so the place is 3:2. A fault of the whole file
    // has no line.
    const Case cases[] = {
        {"a row short of a fare", u(u"北\n中,200\n南,250\n"), stops, QStringLiteral("t.csv:3:3: "),
         u(u"a ragged triangle: row 3 (南) has 1 fares, where the 2 from the sections before it belong")},
        {"a row with an empty fare", u(u"北\n中,200\n南,,200\n"), stops, QStringLiteral("t.csv:3:2: "),
         u(u"a ragged triangle: row 3 (南) has no fare from section 1 (北)")},
        {"a row with a fare too many", u(u"北\n中,200,170\n南,250,200\n"), stops, QStringLiteral("t.csv:2:3: "),
         u(u"a ragged triangle: row 2 (中) holds more than the 1 fares from the sections before it")},
        {"a fare that is no number", u(u"北\n中,200\n南,250,2O0\n"), stops, QStringLiteral("t.csv:3:3: "),
         QStringLiteral("\"2O0\" is not a fare from 0 to 32767")},
        {"a section named twice", u(u"北\n中,200\n北,250,200\n"), stops, QStringLiteral("t.csv:3:1: "),
         u(u"the fare section \"北\" is named twice (line 1)")},
        {"an empty table", QString(), stops, QStringLiteral("t.csv: "),
         QStringLiteral("the table holds no fare sections")},
        {"a section the table lacks", table, u(u"北口,北\n西口,西\n"), QStringLiteral("s.csv:2:2: "),
         u(u"the table has no fare section \"西\"")},
        {"sections out of order", table, u(u"南口,南\n北口,北\n"), QStringLiteral("s.csv:2:2: "),
         u(u"section \"北\" comes before \"南\" in the table")},
        {"a sound that is no number", table, u(u"stop,section,sound\n北口,北,x\n南口,南,3\n"),
         QStringLiteral("s.csv:2:3: "), QStringLiteral("\"x\" is not an integer")},
        {"one stop", table, u(u"北口,北\n"), QStringLiteral("s.csv: "), QStringLiteral("the list holds 1 stop")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path(QStringLiteral("t.csv")), c.table.toUtf8());
        writeBytes(path(QStringLiteral("s.csv")), c.stops.toUtf8());
        const ToolRun r = run({QStringLiteral("import-table"), path(QStringLiteral("t.csv")),
                               path(QStringLiteral("s.csv")), path(QStringLiteral("out.hy3"))});
        EXPECT_EQ(r.exitCode, 1);
        // path joins its argument on as text, so a place with its line and field can be passed
        // like a file name and comes out as the full path the tool prints.
        EXPECT_TRUE(r.err.contains(path(c.where) + c.message)) << r.err.toStdString();
        // The cases share this name, so a file left behind by one would fail the later ones too.
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out.hy3"))));
    }
}

} // namespace
