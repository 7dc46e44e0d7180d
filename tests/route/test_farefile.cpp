/*
 * Checks how a fare file, a binary list of stops, is read into the program-wide route table, and
 * how the same layout is inspected and written. Test bytes are built with FareBytes, saved in a
 * temporary folder and read by readFareFile or by a FareFileReader driven step by step; the table
 * and the cursor's count are then compared with what went in. Expected failures run inside
 * errorNumberOf, which gives the number of the RtError thrown, or 0 for none. The last two tests
 * work on bytes in memory and need no fixture.
 */
#include "TestSupport.h"
#include "route/FareBytes.h"

#include "core/platform/FileIo.h"
#include "core/platform/RtError.h"
#include "core/route/FareFile.h"
#include "core/route/RouteData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>

namespace {

using testsupport::errorNumberOf;
using testsupport::u;

// Each test gets a fixture object of its own, and with it a new temporary folder, so names such as
// 12.hy3 can be used again without meeting another test's file.
class FareFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The table and the cursor belong to the program and not to the fixture, so rows and a
        // count left by the test before would still be there.
        routedata::clearTable();
        routedata::cursor() = RouteCursor{};
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is closed when f goes out of scope, so the bytes are written out before a
        // reader opens the path. Opening for writing only also truncates, so a shorter case can
        // overwrite a longer 12.hy3.
        f.write(bytes);
        return path;
    }

    // Fills the table with a recognisable longer route first.
    void fillTableWith(int rows)
    {
        FareBytes b;
        b.i16(rows);
        for (int r = 1; r <= rows; ++r)
            b.record("OLD", 99, {7, 7, 7});
        // The old rows go in through readFareFile itself, so the cursor's count is set too. OLD,
        // 99 and 7 are expected by no layout case, so a leftover in those places is noticed.
        routedata::readFareFile(write(QStringLiteral("old.hy3"), b.bytes()));
    }

    QTemporaryDir m_dir;
};

// What a file reads as: the count, the rows that follow and the error, if any.
struct ReadCase
{
    const char *what;
    QByteArray bytes;
    int count;         // RouteCursor.count afterwards
    int error;         // 0 for none
    // A view is enough here because the names are string literals, which outlive the table of
    // cases.
    QStringView name1; // row 1
    int ticket1;
    int column1;       // data column 1 of row 1
    int column150;     // data column 150 of row 1
    QStringView name2; // row 2
    int ticket2;
};

// Data that ends early is no error to the reader: a missing number reads as zero and a name is cut
// to the bytes that are there. The only error among these cases comes from a row the table does
// not have.
TEST_F(FareFileTest, ReadsEachLayoutCase)
{
    const QByteArray sanmon = QByteArray::fromHex("8e52 96e5 914f"); // 山門前: 3 double-byte characters
    FareBytes full150;
    full150.i16(1).u16(1).raw("A").i16(5);
    for (int k = 1; k <= 150; ++k)
        full150.i16(k * 10);

    // A record is a 2-byte name length, the name, a 2-byte ticket number and 150 columns of 2
    // bytes. The cut at 2 + 2 + 1 + 2 + 2 + 1 = 10 bytes keeps the count, the length, the name C,
    // the ticket number, column 1 and half of column 2, so 210 survives. With a count of 32767,
    // rows 2 to 301 come from data that has run out, and row 302 fails with row 1 already stored.
    const ReadCase cases[] = {
        {"empty file", {}, 0, 0, {}, 0, 0, 0, {}, 0},
        {"one byte", QByteArray(1, '\x05'), 0, 0, {}, 0, 0, 0, {}, 0},
        {"two bytes 00 00", FareBytes().i16(0).bytes(), 0, 0, {}, 0, 0, 0, {}, 0},
        {"zero-length name, next record right after",
         FareBytes().i16(2).record("", 3, {170}).record("B", 4, {180}).bytes(),
         2,
         0,
         {},
         3,
         170,
         0,
         u"B",
         4},
        {"three double-byte characters",
         FareBytes().i16(1).record(sanmon, 1, {-1}).bytes(),
         1,
         0,
         u"山門前",
         1,
         -1,
         0,
         {},
         0},
        {"column 1 first, column 150 last", full150.bytes(), 1, 0, u"A", 5, 10, 1500, {}, 0},
        {"negative numbers",
         FareBytes().i16(1).record("N", -32768, {-32768}).bytes(),
         1,
         0,
         u"N",
         -32768,
         -32768,
         0,
         {},
         0},
        {"count larger than the records present",
         FareBytes().i16(3).record("A", 1, {100}).bytes(),
         3,
         0,
         u"A",
         1,
         100,
         0,
         {},
         0},
        {"name length running past the end",
         FareBytes().i16(2).u16(10).raw("ABCD").bytes(),
         2,
         0,
         u"ABCD",
         0,
         0,
         0,
         {},
         0},
        {"data cut inside column 2",
         FareBytes().i16(1).record("C", 8, {210, 220}).cut(2 + 2 + 1 + 2 + 2 + 1).bytes(),
         1,
         0,
         u"C",
         8,
         210,
         0,
         {},
         0},
        {"bytes after the last record are not read",
         FareBytes().i16(1).record("A", 1).record("B", 2).bytes(),
         1,
         0,
         u"A",
         1,
         0,
         0,
         {},
         0},
        {"negative count reads no record", FareBytes().i16(-5).record("A", 1).bytes(), -5, 0, {}, 0, 0, 0, {}, 0},
        {"huge count over one record fails at row 302",
         FareBytes().i16(32767).record("A", 1, {150}).bytes(),
         32767,
         RtError::SubscriptOutOfRange,
         u"A",
         1,
         150,
         0,
         {},
         0},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Filled again for every case, since the case before has emptied rows 3 to 5 and a read
        // that left them alone would go unnoticed.
        fillTableWith(5);
        const QString path = write(QStringLiteral("12.hy3"), c.bytes);
        EXPECT_EQ(errorNumberOf([&] { routedata::readFareFile(path); }), c.error);
        const RouteTable &t = routedata::routeTable();
        // The count is kept just as the file gives it, even -5, or 32767 when the read ends in an
        // error, so it does not tell how many rows are filled.
        EXPECT_EQ(routedata::cursor().count, c.count);
        EXPECT_EQ(t(1).name, c.name1.toString());
        EXPECT_EQ(t(1).ticketNumber, c.ticket1);
        EXPECT_EQ(t(1).data(1), c.column1);
        EXPECT_EQ(t(1).data(150), c.column150);
        EXPECT_EQ(t(2).name, c.name2.toString());
        EXPECT_EQ(t(2).ticketNumber, c.ticket2);
        // Nothing of the longer route read before stays behind.
        for (int r = 3; r <= RouteTable::kRows; ++r)
            ASSERT_TRUE(t(r).isEmpty()) << "row " << r;
    }
}

TEST_F(FareFileTest, FullTableAndOneRecordTooMany)
{
    for (int n : {301, 302}) {
        SCOPED_TRACE(n);
        FareBytes b;
        b.i16(n);
        for (int r = 1; r <= n; ++r)
            b.record(QByteArray::number(r), r % 100, {r, 0, -1});
        const QString path = write(QStringLiteral("big.hy3"), b.bytes());
        const int error = errorNumberOf([&] { routedata::readFareFile(path); });
        EXPECT_EQ(error, n == 301 ? 0 : int(RtError::SubscriptOutOfRange));
        EXPECT_EQ(routedata::cursor().count, n);
        // Rows 1..301 are stored in both cases.
        for (int r = 1; r <= RouteTable::kRows; ++r) {
            // The row number serves as name and as column 1, so a record stored one row off shows
            // at once; the -1 in column 3 does the same for shifted columns.
            ASSERT_EQ(routedata::routeTable()(r).name, QString::number(r));
            ASSERT_EQ(routedata::routeTable()(r).data(1), r);
            ASSERT_EQ(routedata::routeTable()(r).data(3), -1);
        }
    }
}

TEST_F(FareFileTest, ShorterRouteEmptiesTheRowsAfterIt)
{
    // Rows 3 to 40 must be emptied although the new file says nothing about them, or stops of the
    // old route would follow the new one.
    fillTableWith(40);
    routedata::readFareFile(write(QStringLiteral("7.hy3"), FareBytes().i16(2).record("A", 1).record("B", 2).bytes()));
    EXPECT_EQ(routedata::cursor().count, 2);
    EXPECT_EQ(routedata::routeTable()(2).name, QStringLiteral("B"));
    for (int r = 3; r <= 40; ++r)
        ASSERT_TRUE(routedata::routeTable()(r).isEmpty()) << r;
}

TEST_F(FareFileTest, StepsRunSeparately)
{
    // The old rows show when the table changes. After readCount the cursor already says 2 while
    // row 1 is still OLD, so until transfer the two describe different routes.
    fillTableWith(4);
    const QString path = write(QStringLiteral("12.hy3"), FareBytes().i16(2).record("A", 1).record("B", 2).bytes());
    routedata::FareFileReader::testExists(path);
    routedata::FareFileReader reader;
    EXPECT_EQ(errorNumberOf([&] { reader.readCount(); }), RtError::BadFileNameOrNumber); // not open yet
    reader.open(path);
    EXPECT_EQ(errorNumberOf([&] { reader.readRecords(); }), RtError::BadFileNameOrNumber); // count first
    EXPECT_EQ(reader.readCount(), 2);
    EXPECT_EQ(routedata::cursor().count, 2); // stored at once
    EXPECT_EQ(routedata::routeTable()(1).name, QStringLiteral("OLD"));
    reader.readRecords();
    reader.close();
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(routedata::routeTable()(1).name, QStringLiteral("OLD")); // untouched until the transfer
    // The transfer uses the records held by the reader, so the file can be closed before it. Rows
    // 3 and 4, which the two new records do not reach, are emptied here.
    reader.transfer();
    EXPECT_EQ(routedata::routeTable()(1).name, QStringLiteral("A"));
    EXPECT_TRUE(routedata::routeTable()(3).isEmpty());
}

TEST_F(FareFileTest, NeverKeepsMoreRecordsThanTheTableCanTake)
{
    FareBytes b;
    b.i16(32767);
    for (int r = 1; r <= 400; ++r)
        b.record("S", r);
    routedata::FareFileReader reader;
    reader.open(write(QStringLiteral("many.hy3"), b.bytes()));
    // Both the count of 32767 and the 400 records present exceed the table's 301 rows. Neither
    // call is wrapped in errorNumberOf, so reading too many records must not throw by itself; the
    // reader just stops keeping them.
    reader.readCount();
    reader.readRecords();
    EXPECT_EQ(reader.records().size(), routedata::FareFileReader::kMaxKeptRecords);
}

TEST_F(FareFileTest, OpeningFailuresHaveTheStandardNumbers)
{
    const QString missing = m_dir.filePath(QStringLiteral("12.hy3"));
    EXPECT_EQ(errorNumberOf([&] { routedata::FareFileReader::testExists(missing); }), RtError::FileNotFound);
    EXPECT_EQ(errorNumberOf([&] { routedata::readFareFile(missing); }), RtError::FileNotFound);
    EXPECT_FALSE(QFile::exists(missing)) << "the test of existence must not create the file";

    EXPECT_EQ(errorNumberOf([&] { routedata::readFareFile(m_dir.filePath(QStringLiteral("nofolder/12.hy3"))); }),
              RtError::PathNotFound);
    // A plain file used as a folder counts as a missing path, just like a folder that does not
    // exist.
    const QString file = write(QStringLiteral("plain"), "x");
    EXPECT_EQ(errorNumberOf([&] { routedata::readFareFile(file + QStringLiteral("/12.hy3")); }), RtError::PathNotFound);
    QDir(m_dir.path()).mkdir(QStringLiteral("0.hy3"));
    EXPECT_EQ(errorNumberOf([&] { routedata::readFareFile(m_dir.filePath(QStringLiteral("0.hy3"))); }),
              RtError::PathFileAccessError);
    // A pipe must not block the program.
    const QString fifo = m_dir.filePath(QStringLiteral("5.hy3"));
    // Opening a pipe for reading normally waits until something opens it for writing. Nothing does
    // here, so a plain open would hang the test instead of giving an error.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(errorNumberOf([&] { routedata::readFareFile(fifo); }), RtError::PathFileAccessError);
}

TEST_F(FareFileTest, OperatingSystemErrorsMapToStandardNumbers)
{
    const QString inExistingFolder = m_dir.filePath(QStringLiteral("x.hy3"));
    const QString inMissingFolder = m_dir.filePath(QStringLiteral("none/x.hy3"));
    struct Case
    {
        int err;
        // The path matters for ENOENT, which says only that something is missing: 53 if the folder
        // exists, 76 if the folder itself is absent.
        QString path;
        int number;
    };
    const Case cases[] = {
        {ENOENT, inExistingFolder, 53}, {ENOENT, inMissingFolder, 76},  {ENOTDIR, inExistingFolder, 76},
        {EACCES, inExistingFolder, 70}, {EPERM, inExistingFolder, 70},  {EROFS, inExistingFolder, 70},
        {EIO, inExistingFolder, 57},    {EISDIR, inExistingFolder, 75}, {ENAMETOOLONG, inExistingFolder, 75},
        {ENOSPC, inExistingFolder, 61},
    };
    for (const Case &c : cases) {
        const RtError e = fileio::errorFromErrno(c.err, c.path);
        EXPECT_EQ(e.number(), c.number) << "errno " << c.err;
        EXPECT_FALSE(e.description().isEmpty()) << "errno " << c.err;
    }
}

// The cell store's column numbering: 1 name, 2 ticket number, 3..152 data columns 1..150.
TEST_F(FareFileTest, CellStoreColumns)
{
    struct Case
    {
        int row, column;
        QVariant value;
        int error;
    };
    // From column 3 on, the data column is the cell column less 2, so 152 is data column 150 and
    // 153 is already outside. 40000 is above 32767, the largest value a cell of 16 bits with a
    // sign can hold.
    const Case cases[] = {
        {1, 1, u(u"駅前"), 0},
        {1, 2, 42, 0},
        {1, 3, 170, 0},    // data column 1
        {301, 152, -1, 0}, // data column 150 of the last row
        {1, 153, 5, RtError::SubscriptOutOfRange},
        {1, 0, 5, RtError::SubscriptOutOfRange},
        {0, 1, QStringLiteral("x"), RtError::SubscriptOutOfRange},
        {302, 3, 5, RtError::SubscriptOutOfRange},
        {2, 3, 40000, RtError::Overflow},
        {2, 3, QStringLiteral("abc"), 13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        EXPECT_EQ(errorNumberOf([&] { routedata::setCell(c.row, c.column, c.value); }), c.error);
    }
    const RouteTable &t = routedata::routeTable();
    EXPECT_EQ(t(1).name, u(u"駅前"));
    EXPECT_EQ(t(1).ticketNumber, 42);
    EXPECT_EQ(t(1).data(1), 170);
    EXPECT_EQ(t(301).data(150), -1);
    // The failed stores stored nothing.
    EXPECT_TRUE(t(2).isEmpty());
    // The 5 meant for column 153 must not end up in the last columns of the row either, as it
    // would if the column were clamped.
    EXPECT_EQ(t(1).data(150), 0);
    EXPECT_EQ(t(1).data(149), 0);
}

TEST_F(FareFileTest, CellStoreConvertsValuesLikeTheNumbersItHolds)
{
    struct Case
    {
        QVariant value;
        int stored;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. True is stored as -1, an
    // empty value as 0, and spaces around a number in text are ignored.
    const Case cases[] = {
        {QStringLiteral("12"), 12},
        {QStringLiteral(" -7 "), -7},
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {true, -1},
        {QVariant(), 0},
        {32767, 32767},
        {-32768, -32768},
    };
    for (const Case &c : cases) {
        routedata::setCell(5, 2, c.value);
        EXPECT_EQ(routedata::routeTable()(5).ticketNumber, c.stored) << c.value.toString().toStdString();
    }
    routedata::setCell(5, 1, 123);
    EXPECT_EQ(routedata::routeTable()(5).name, QStringLiteral("123"));
}

TEST_F(FareFileTest, ClearCellDataEmptiesEveryRow)
{
    fillTableWith(301);
    routedata::clearTable();
    for (int r = 1; r <= RouteTable::kRows; ++r)
        ASSERT_TRUE(routedata::routeTable()(r).isEmpty()) << r;
}

// Inspection reports what the reader silently accepts, such as missing records, a negative count
// or bytes left over.
TEST(FareFileFormat, InspectionFindsEachFault)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        int whole;
        QStringList faults;
    };
    // A record with a one-byte name takes 2 + 1 + 2 + 300 = 305 bytes. Cutting at 320 therefore
    // leaves the count, the whole first record and 13 bytes of the second.
    const Case cases[] = {
        {"sound", FareBytes().i16(2).record("A", 1).record("B", 2).bytes(), 2, {}},
        {"empty", {}, 0, {QStringLiteral("the file is shorter than its 2-byte record count")}},
        {"count too large",
         FareBytes().i16(3).record("A", 1).bytes(),
         1,
         {QStringLiteral("the count says 3 records but only 1 is present")}},
        {"record cut",
         FareBytes().i16(2).record("A", 1).record("B", 2).cut(320).bytes(),
         1,
         {QStringLiteral("the count says 2 records but only 1 is present "
                         "(record 2 is cut off at the end of the file)")}},
        {"trailing bytes",
         FareBytes().i16(2).record("A", 1).record("B", 2).raw("xyz").bytes(),
         2,
         {QStringLiteral("3 bytes after the last record")}},
        {"negative count", FareBytes().i16(-1).bytes(), 0, {QStringLiteral("the record count -1 is negative")}},
    };
    for (const Case &c : cases) {
        fileio::BufferReader in(c.bytes);
        const farefile::Inspection i = farefile::inspect(in, 10);
        EXPECT_EQ(i.wholeRecords, c.whole) << c.what;
        EXPECT_EQ(i.faults(), c.faults) << c.what;
    }
    FareBytes big;
    big.i16(302);
    for (int r = 0; r < 302; ++r)
        big.record("S", r);
    fileio::BufferReader in(big.bytes());
    // The second argument limits the records handed back, not those counted: all 302 are found and
    // 5 are kept.
    const farefile::Inspection i = farefile::inspect(in, 5);
    EXPECT_EQ(i.wholeRecords, 302);
    EXPECT_EQ(i.records.size(), 5);
    EXPECT_EQ(i.faults(), QStringList{QStringLiteral("302 records, more than the 301 the route table holds")});
}

TEST(FareFileFormat, WriterProducesTheLayout)
{
    StopRecord r;
    // One double-byte and one single-byte character: the length field must say 3 bytes, not 2
    // characters.
    r.name = u(u"森1");
    r.ticketNumber = -2;
    r.data(1) = 170;
    r.data(150) = -1;
    FareBytes want;
    want.i16(1).u16(3).raw(QByteArray::fromHex("9058") + "1").i16(-2).i16(170);
    for (int k = 2; k < 150; ++k)
        want.i16(0);
    want.i16(-1);
    // Compared as hex so that a failure prints readable bytes.
    EXPECT_EQ(farefile::encode({r}).toHex(), want.bytes().toHex());

    r.name = QString(40000, QChar(u'森')); // 80000 bytes: no count can say that
    // The length field is an unsigned 16-bit number and ends at 65535. Without the error, 80000
    // would wrap to 14464 and a reader would take the rest of the name for numbers.
    EXPECT_EQ(errorNumberOf([&] { farefile::encodeStopRecord(r); }), RtError::Overflow);
}

} // namespace
