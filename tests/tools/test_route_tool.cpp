/*
 * Drives the route tool through its command lines and checks the exit code, both outputs and the
 * files left in the test's folder. An exit code of 0 stands for success, 1 for a fault in a file
 * and 2 for a wrong command line. The later tests leave the tool out and call the CSV parser
 * directly, with parsed() turning a route or its error into strings that can be compared. Tables
 * of cases use the same file names again and again, so each case writes its input before it runs
 * the tool. Expected fare files are built in code, not kept as samples.
 */
#include "RouteCsv.h"
#include "RouteToolFixture.h"
#include "TestSupport.h"

#include "core/platform/ShiftJis.h"
#include "core/route/FareFile.h"
#include "core/sound/TapeFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using testsupport::readBytes;
using testsupport::u;
using testsupport::writeBytes;

// The header line as export writes it: the two named columns, then the data columns 1 to 150 by
// number, ended by a bare LF.
QByteArray header()
{
    QByteArray h = "stop,ticket";
    for (int k = 1; k <= 150; ++k)
        h += "," + QByteArray::number(k);
    return h + "\n";
}

// A row as export writes it, with all 150 data columns. The values in first fill the leading
// columns and zeros the rest, so {170, -1} is followed by 148 zeros. The name must already be
// quoted as CSV, since it is copied in unchanged.
QByteArray fullRow(const QByteArray &nameAndTicket, const QList<int> &first)
{
    QByteArray row = nameAndTicket;
    for (int k = 0; k < 150; ++k)
        row += "," + QByteArray::number(k < first.size() ? first[k] : 0);
    return row + "\n";
}

TEST_F(RouteToolTest, RoundTripCsvToFareFileAndBack)
{
    // A hand-written CSV: byte-order mark, header, CR LF, quotes, a comma in a
    // name, spaces, missing trailing columns and an empty field.
    const QByteArray csv = QByteArray("\xEF\xBB\xBF") + "stop , ticket, 1, 2, 3, 4, 5\r\n" +
                           u(u"汐見台駅前,1,-1\r\n").toUtf8() + u(u"\"市役所前, 北口\",2, 170 ,-1\r\n").toUtf8() +
                           u(u"\"「ひばり」\"\"公園\"\"\",3,190,,-1,0,0\r\n").toUtf8() + "\r\n" + u(u"森\r\n").toUtf8();
    writeBytes(path(QStringLiteral("12.csv")), csv);
    ToolRun r = run({QStringLiteral("import"), path(QStringLiteral("12.csv")), path(QStringLiteral("12.hy3"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    r = run({QStringLiteral("export"), path(QStringLiteral("12.hy3"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // What the loose input turns into: the spaces around 170 are gone, the blank line makes no
    // stop, and the empty field between 190 and -1 is a 0. 森 has no ticket field and gets ticket
    // 0. The names with a comma or a quote stay quoted.
    const QByteArray want = header() + fullRow(u(u"汐見台駅前,1").toUtf8(), {-1}) +
                            fullRow(u(u"\"市役所前, 北口\",2").toUtf8(), {170, -1}) +
                            fullRow(u(u"\"「ひばり」\"\"公園\"\"\",3").toUtf8(), {190, 0, -1}) +
                            fullRow(u(u"森,0").toUtf8(), {});
    EXPECT_EQ(r.out.toStdString(), want.toStdString());

    // The exported CSV imports to the same bytes.
    writeBytes(path(QStringLiteral("again.csv")), r.out);
    r = run({QStringLiteral("import"), path(QStringLiteral("again.csv")), path(QStringLiteral("again.hy3"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(readBytes(path(QStringLiteral("again.hy3"))), readBytes(path(QStringLiteral("12.hy3"))));

    // And the file holds what the layout says.
    fileio::BufferReader in(readBytes(path(QStringLiteral("12.hy3"))));
    const farefile::Inspection i = farefile::inspect(in, 10);
    EXPECT_TRUE(i.faults().isEmpty());
    ASSERT_EQ(i.records.size(), 4);
    EXPECT_EQ(i.records[1].name, u(u"市役所前, 北口"));
    // Data columns count from 1, unlike the records: records[1] is the second stop, and data(1) is
    // its first value, 170.
    EXPECT_EQ(i.records[1].data(1), 170);
    EXPECT_EQ(i.records[2].name, u(u"「ひばり」\"公園\""));
    // The -1 is in column 3 because the empty field before it keeps its place as column 2.
    EXPECT_EQ(i.records[2].data(3), -1);
    EXPECT_EQ(i.records[3].ticketNumber, 0);
}

TEST_F(RouteToolTest, ShiftJisInputGivesTheSameFile)
{
    const QString text = u(u"駅前,1,170,-1\n本町３丁目,2,210\n");
    // The same text in two encodings, neither with a byte-order mark, so import has to tell them
    // apart by the bytes.
    writeBytes(path(QStringLiteral("u.csv")), text.toUtf8());
    writeBytes(path(QStringLiteral("s.csv")), sjis::fromUnicode(text));
    for (const char *name : {"u", "s"}) {
        const QString base = path(QString::fromLatin1(name));
        const ToolRun r = run({QStringLiteral("import"), base + QStringLiteral(".csv"), base + QStringLiteral(".hy3")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    const QByteArray bytes = readBytes(path(QStringLiteral("s.hy3")));
    EXPECT_EQ(bytes, readBytes(path(QStringLiteral("u.hy3"))));
    // No header here: the first line is a stop.
    fileio::BufferReader in(bytes);
    // The two files are equal by now, so looking into one of them covers both.
    const farefile::Inspection i = farefile::inspect(in, 5);
    ASSERT_EQ(i.count, 2);
    EXPECT_EQ(i.records[0].name, u(u"駅前"));
    EXPECT_EQ(i.records[1].name, u(u"本町３丁目"));
}

TEST_F(RouteToolTest, EachErrorNamesItsLineAndWritesNothing)
{
    // A name, a ticket number and 151 data values make 153 fields, so the first field too many is
    // number 153.
    QByteArray tooManyColumns = "a,1";
    for (int k = 0; k < 151; ++k)
        tooManyColumns += ",0";
    QByteArray tooManyStops = header();
    for (int s = 1; s <= 302; ++s)
        tooManyStops += "S" + QByteArray::number(s) + "," + QByteArray::number(s) + "\n";
    struct Case
    {
        const char *what;
        QByteArray csv;
        // What follows the file name in the message: the line, then the field within it when the
        // fault belongs to one field. Fields are counted, not characters: 1.5 in "b,2,1.5" is at
        // 3.
        QString where;
        QString message;
    };
    const Case cases[] = {
        {"more than 150 data columns", "a,1,2\n" + tooManyColumns + "\n", QStringLiteral(":2:153: "),
         QStringLiteral("more than 150 data columns")},
        {"value too large", header() + "a,1,170\nb,2,170,40000\n", QStringLiteral(":3:4: "),
         QStringLiteral("40000 is outside -32768..32767")},
        {"value too small", "a,-32769\n", QStringLiteral(":1:2: "), QStringLiteral("-32769 is outside")},
        {"not an integer", "a,1\nb,2,1.5\n", QStringLiteral(":2:3: "), QStringLiteral("\"1.5\" is not an integer")},
        {"name code page 932 cannot hold", u(u"a,1\n\n駅€前,2\n").toUtf8(), QStringLiteral(":3:1: "),
         QStringLiteral("code page 932 cannot hold the character \"€\" (U+20ac)")},
        {"a character beyond the 16-bit range", u(u"a,1\n駅前😀,2\n").toUtf8(), QStringLiteral(":2:1: "),
         QStringLiteral("code page 932 cannot hold the character \"😀\" (U+1f600)")},
        {"more than 301 stops", tooManyStops, QStringLiteral(":303: "), QStringLiteral("more than 301 stops")},
        {"unclosed quote", "\"abc,1\n", QStringLiteral(":1:1: "), QStringLiteral("no closing quote")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString csv = path(QStringLiteral("bad.csv"));
        const QString out = path(QStringLiteral("bad.hy3"));
        writeBytes(csv, c.csv);
        // Without this a file left by an earlier case would fail the check that no output was
        // written.
        QFile::remove(out);
        const ToolRun r = run({QStringLiteral("import"), csv, out});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(csv + c.where)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << "no partial output";
    }
    // An existing output file stays as it was, and nothing else is left in the folder.
    writeBytes(path(QStringLiteral("keep.hy3")), "previous");
    writeBytes(path(QStringLiteral("bad.csv")), "a,1\nb,x\n");
    const ToolRun kept =
        run({QStringLiteral("import"), path(QStringLiteral("bad.csv")), path(QStringLiteral("keep.hy3"))});
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_EQ(readBytes(path(QStringLiteral("keep.hy3"))), QByteArray("previous"));
    // The Hidden filter is needed to see a temporary file whose name starts with a dot. The list
    // also shows that the table above left no bad.hy3 behind.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("bad.csv"), QStringLiteral("keep.hy3")}));
}

TEST_F(RouteToolTest, UnreadableAndUnwritableFiles)
{
    ToolRun r = run({QStringLiteral("import"), path(QStringLiteral("none.csv")), path(QStringLiteral("x.hy3"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(path(QStringLiteral("none.csv")) + QStringLiteral(": cannot read the file")))
        << r.err.toStdString();
    writeBytes(path(QStringLiteral("ok.csv")), "a,1\nb,2\n");
    // The input is good here and the folder "no" does not exist, so the fault can only come from
    // the output: import does not create missing folders.
    r = run({QStringLiteral("import"), path(QStringLiteral("ok.csv")), path(QStringLiteral("no/x.hy3"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot write the file"))) << r.err.toStdString();
    r = run({QStringLiteral("check"), path(QStringLiteral("none.hy3"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(path(QStringLiteral("none.hy3")))) << r.err.toStdString();
}

TEST_F(RouteToolTest, CheckReportsStopCountAndEveryFault)
{
    const QByteArray good = farefile::encode({StopRecord{}, StopRecord{}});
    QByteArray longer = good;
    // The count takes the first two bytes, low byte first, so changing byte 0 from 2 to 5 makes
    // the file claim 5 records. The copy detaches on this write, and good keeps its 2.
    longer[0] = 5;
    // encode() sets no limit on the number of records, which lets the test build a file that check
    // must refuse.
    QByteArray big = farefile::encode(QVector<StopRecord>(302));
    QVector<StopRecord> named(3);
    named[0].name = QStringLiteral("XX");
    named[2].name = QStringLiteral("XX");
    // A QString cannot carry broken Shift-JIS into encode(), so the names are spoiled afterwards.
    // XX is two bytes and so is its replacement, which keeps every later byte in its place. 0xFF
    // cannot be the second byte of a Shift-JIS character. Record 2 stays sound, to show that the
    // faults carry the right record numbers, 1 and 3.
    const QByteArray twoBrokenNames = farefile::encode(named).replace("XX", "\x81\xFF");
    struct Case
    {
        const char *what;
        QByteArray bytes;
        int exit;
        // Pieces that must each occur somewhere in the output of check. The other lines it prints
        // are not compared.
        QStringList out;
    };
    // A file with 0 or 1 stops has a correct layout and still counts as a fault, because the
    // simulator refuses it; two stops are the least that pass. The stop count is printed for such
    // files as well, before or after the fault.
    const Case cases[] = {
        {"sound", good, 0, {QStringLiteral(": 2 stops\n")}},
        {"count larger than the records present",
         longer,
         1,
         {QStringLiteral("fault: the count says 5 records but only 2 are present")}},
        {"bytes after the last record", good + "zz", 1, {QStringLiteral("fault: 2 bytes after the last record")}},
        {"more than 301 records", big, 1, {QStringLiteral("fault: 302 records, more than the 301")}},
        {"empty", QByteArray(), 1, {QStringLiteral("fault: the file is shorter than its 2-byte record count")}},
        {"no stops",
         farefile::encode({}),
         1,
         {QStringLiteral(": 0 stops\n"), QStringLiteral("fault: the file holds no stops: the simulator refuses")}},
        {"one stop",
         farefile::encode({StopRecord{}}),
         1,
         {QStringLiteral(": 1 stop\n"), QStringLiteral("fault: the file holds 1 stop: the simulator refuses")}},
        {"each broken name",
         twoBrokenNames,
         1,
         {QStringLiteral("fault: record 1: the stop name is not valid Shift-JIS"),
          QStringLiteral("fault: record 3: the stop name is not valid Shift-JIS")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path(QStringLiteral("r.hy3")), c.bytes);
        const ToolRun r = run({QStringLiteral("check"), path(QStringLiteral("r.hy3"))});
        EXPECT_EQ(r.exitCode, c.exit);
        for (const QString &want : c.out)
            EXPECT_TRUE(QString::fromUtf8(r.out).contains(want)) << r.out.toStdString();
        // A damaged file is refused by export too.
        const ToolRun e = run({QStringLiteral("export"), path(QStringLiteral("r.hy3"))});
        // Export must agree with check on each file. For a damaged one it prints nothing to
        // standard output, so a redirected export cannot pass for a short route.
        EXPECT_EQ(e.exitCode, c.exit);
        if (c.exit != 0) {
            EXPECT_TRUE(e.out.isEmpty());
            EXPECT_TRUE(e.err.contains(QStringLiteral("damaged"))) << e.err.toStdString();
        }
    }
}

TEST_F(RouteToolTest, AnOutputThatIsNoRegularFileIsRefusedAndALinkIsWrittenThrough)
{
    writeBytes(path(QStringLiteral("r.csv")), "a,1,-1\nb,2,170,-1\n");
    // The same input through the parser and the encoder in this process gives the bytes the tool
    // has to write.
    const QByteArray want =
        farefile::encode(routecsv::parse(readBytes(path(QStringLiteral("r.csv"))), QString()).stops);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    // Opening a pipe for writing waits until somebody reads from it, so the tool has to look at
    // the kind of file before it opens the output.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path(QStringLiteral("to-device"))));
    // The link holds the bare name "fifo", while the message below gives the full path: a relative
    // target is resolved against the folder of the link.
    ASSERT_TRUE(QFile::link(QStringLiteral("fifo"), path(QStringLiteral("to-fifo"))));
    struct Refused
    {
        const char *name;
        QString message;
    };
    const Refused refused[] = {
        {"folder", QStringLiteral("it is a folder, not a regular file: not replaced")},
        {"fifo", QStringLiteral("it is a named pipe, not a regular file: not replaced")},
        {"to-device", QStringLiteral("it is a link to /dev/null (a device), not to a regular file: not replaced")},
        {"to-fifo", QStringLiteral("it is a link to %1 (a named pipe), not to a regular file: not replaced")
                        .arg(path(QStringLiteral("fifo")))},
    };
    for (const Refused &c : refused) {
        SCOPED_TRACE(c.name);
        const QString out = path(QString::fromLatin1(c.name));
        const ToolRun r = run({QStringLiteral("import"), path(QStringLiteral("r.csv")), out});
        EXPECT_EQ(r.exitCode, 1);
        // The message begins with the path as it was given, the link itself, and names the target
        // only in the reason.
        EXPECT_TRUE(r.err.contains(out + QStringLiteral(": cannot write the file: ") + c.message))
            << r.err.toStdString();
    }
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("fifo"))).isSymLink() == false);
    // Moving a finished file over the pipe would leave a regular file under this name, and
    // isFile() would then be true.
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("fifo"))).isFile()) << "the pipe stays a pipe";
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("folder"))).isDir());

    // A link (through a second link, relative and absolute) is written through:
    // the file it leads to gets the bytes, keeps its mode, and the links stay.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("dotfiles")));
    writeBytes(path(QStringLiteral("dotfiles/12.hy3")), "old");
    // Readable by the group but not by others, so a file newly made with default rights would most
    // likely differ and show that the mode was lost.
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("dotfiles/12.hy3")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(QFile::link(QStringLiteral("dotfiles/12.hy3"), path(QStringLiteral("middle"))));
    // The chain is 12.hy3, by absolute path, to middle, by relative path, to dotfiles/12.hy3.
    // Following only one link would end at middle and replace it.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("middle")), path(QStringLiteral("12.hy3"))));
    // A link to a file not there yet makes the file where the link leads.
    ASSERT_TRUE(QFile::link(QStringLiteral("dotfiles/new.hy3"), path(QStringLiteral("dangling"))));
    for (const char *name : {"12.hy3", "dangling"}) {
        const ToolRun r =
            run({QStringLiteral("import"), path(QStringLiteral("r.csv")), path(QString::fromLatin1(name))});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Replacing the output by a rename onto this path would turn the link into a regular file.
        EXPECT_TRUE(QFileInfo(path(QString::fromLatin1(name))).isSymLink()) << name;
    }
    EXPECT_EQ(readBytes(path(QStringLiteral("dotfiles/12.hy3"))), want);
    EXPECT_EQ(readBytes(path(QStringLiteral("dotfiles/new.hy3"))), want);
    // Qt reports the rights of the running user as User flags beside the Owner flags, so four
    // flags were set or implied for the owner and the group flag makes the fifth.
    EXPECT_EQ(QFile::permissions(path(QStringLiteral("dotfiles/12.hy3"))),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    // A temporary file for a safe replacement may be made next to the target, so the target's
    // folder is searched too, hidden files included.
    EXPECT_EQ(QDir(path(QStringLiteral("dotfiles"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("12.hy3"), QStringLiteral("new.hy3")}))
        << "no temporary file left, none beside the links";
}

TEST_F(RouteToolTest, TapeWritesTheAnnouncementsOfARouteCsv)
{
    writeBytes(path(QStringLiteral("r.csv")),
               u(u"stop,ticket,reading,1\n汐見台駅前,1,しおみだいえきまえ,-1\n\"市役所前, 北口\",2,,170\n森,3,もり\n")
                   .toUtf8());
    ToolRun r = run({QStringLiteral("tape"), path(QStringLiteral("r.csv")), path(QStringLiteral("rtp.csv"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.out),
              path(QStringLiteral("rtp.csv")) + QStringLiteral(": 2 announcements, 2 readings used\n"));
    const QByteArray tape = readBytes(path(QStringLiteral("rtp.csv")));
    // Three stops give two announcements, as the first stop gets none. 市役所前 has no reading and is
    // spoken by its name, whose comma the quotes protect; for 森 the reading もり takes the place of
    // the name. Lines end in CR LF and the text is Shift-JIS.
    EXPECT_EQ(tape, sjis::fromUnicode(u(u"\"次は、市役所前, 北口です。\",1,1\r\n\"次は、もりです。\",1,1\r\n")));
    // The program's own reader takes it as the announcements.
    const TapeRead back = parseTapeFile(tape, QStringLiteral("rtp.csv"));
    ASSERT_EQ(back.result, TapeRead::Result::Loaded);
    ASSERT_EQ(back.entries.size(), 2);
    EXPECT_EQ(back.entries[0].text, u(u"次は、市役所前, 北口です。"));
    EXPECT_EQ(back.entries[1].stepFlag, 1);
    EXPECT_EQ(back.entries[1].soundFlag, 1);

    // A name the file cannot hold needs a reading, and nothing is written.
    writeBytes(path(QStringLiteral("q.csv")), "stop,ticket\na,1\n\"b\"\"c\",2\n");
    r = run({QStringLiteral("tape"), path(QStringLiteral("q.csv")), path(QStringLiteral("qtp.csv"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(path(QStringLiteral("q.csv")) +
                               QStringLiteral(":3:1: an announcement cannot hold a double quote")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("(give the stop a reading)"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("qtp.csv"))));
}

TEST_F(RouteToolTest, UsageErrorsExitWithTwo)
{
    // Too few or too many files, an unknown command or option, and import-gtfs without --route,
    // with --route lacking its value, with --trip and --direction together, or with a direction of
    // 2, where GTFS knows only 0 and 1. None of the files named exist: the arguments are judged
    // before a file is opened, or the code would be 1.
    const QList<QStringList> cases = {
        {},
        {QStringLiteral("import"), QStringLiteral("a.csv")},
        {QStringLiteral("export")},
        {QStringLiteral("check"), QStringLiteral("a"), QStringLiteral("b")},
        {QStringLiteral("convert"), QStringLiteral("a")},
        {QStringLiteral("tape"), QStringLiteral("a.csv")},
        {QStringLiteral("import-gtfs"), QStringLiteral("feed")},
        {QStringLiteral("import-gtfs"), QStringLiteral("feed"), QStringLiteral("out")},
        {QStringLiteral("import-gtfs"), QStringLiteral("feed"), QStringLiteral("out"), QStringLiteral("--route")},
        {QStringLiteral("import-gtfs"), QStringLiteral("feed"), QStringLiteral("out"), QStringLiteral("--route"),
         QStringLiteral("1"), QStringLiteral("--trip"), QStringLiteral("t"), QStringLiteral("--direction"),
         QStringLiteral("0")},
        {QStringLiteral("import-gtfs"), QStringLiteral("feed"), QStringLiteral("out"), QStringLiteral("--route"),
         QStringLiteral("1"), QStringLiteral("--direction"), QStringLiteral("2")},
        {QStringLiteral("import-gtfs"), QStringLiteral("feed"), QStringLiteral("out"), QStringLiteral("--route"),
         QStringLiteral("1"), QStringLiteral("--bogus")},
        {QStringLiteral("import-table"), QStringLiteral("t.csv"), QStringLiteral("s.csv")},
    };
    for (const QStringList &args : cases) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        // The usage text starts with the import line whichever command was misused.
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("usage: kestrova-route import ROUTE.csv OUT.hy3")))
            << r.err.toStdString();
    }
}

// The stops a CSV gives, or "error: <where>: <message>" with the file name cut off.
QStringList parsed(const QByteArray &csv)
{
    QStringList out;
    try {
        const routecsv::Route r = routecsv::parse(csv, QStringLiteral("r.csv"));
        for (qsizetype i = 0; i < r.stops.size(); ++i)
            out << QStringLiteral("%1/%2/%3").arg(r.stops[i].name).arg(r.stops[i].ticketNumber).arg(r.readings[i]);
    } catch (const InputError &e) {
        // Cutting off the file name leaves the colon that follows it, hence "error: :3:2: ..." in
        // the expected strings.
        out << QStringLiteral("error: ") + e.text().mid(QStringLiteral("r.csv").size());
    }
    return out;
}

TEST(RouteCsv, HeaderOnlyWhenTheSecondFieldIsNoInteger)
{
    struct Case
    {
        QByteArray csv;
        QStringList stops;
    };
    // The second field decides: 1, +1, an empty field and a full-width １ all make the first row a
    // stop. In the last case "no" is no integer, so that row is read as a header and fails on its
    // first name; the equally wrong second row is not reached.
    const Case cases[] = {
        {"stop,ticket\na,1\nb,2\n", {QStringLiteral("a/1/"), QStringLiteral("b/2/")}},
        {"a,1\nb,2\n", {QStringLiteral("a/1/"), QStringLiteral("b/2/")}},
        {"a,+1\nb,2\n", {QStringLiteral("a/1/"), QStringLiteral("b/2/")}},
        {"a,,5\nb,2\n", {QStringLiteral("a/0/"), QStringLiteral("b/2/")}}, // an empty ticket number is 0
        // Full-width digits are digits: such a first row is a stop, not a header dropped unseen.
        {u(u"駅前,１,－１\n森,２,１７０\n").toUtf8(), {u(u"駅前/1/"), u(u"森/2/")}},
        // Only the first row can be a header, and a header names known columns only.
        {"name,no\nstop,x\n",
         {QStringLiteral("error: :1:1: unknown column name \"name\": the columns are stop, ticket, reading and "
                         "1…150")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsed(c.csv), c.stops) << c.csv.data();
}

TEST(RouteCsv, HeaderNamesTheColumns)
{
    // The columns in any order, some left out: a header column named "51" fills data column 51, not column 5.
    const routecsv::Route r =
        routecsv::parse(u(u"reading,51,stop,ticket,2\nえきまえ,2,駅前,1,\n,1,森,2,170\n").toUtf8(), QString());
    ASSERT_EQ(r.stops.size(), 2);
    EXPECT_EQ(r.stops[0].name, u(u"駅前"));
    EXPECT_EQ(r.stops[0].data(51), 2);
    EXPECT_EQ(r.stops[0].data(5), 0);
    EXPECT_EQ(r.stops[1].data(2), 170);
    EXPECT_EQ(r.stops[1].ticketNumber, 2);
    // A stop without a reading still takes a place in the list, as an empty string, so that the
    // indexes keep matching the stops.
    EXPECT_EQ(r.readings, (QStringList{u(u"えきまえ"), QString()}));

    struct Case
    {
        QByteArray csv;
        QString error;
    };
    // Header names are compared by their number, so "1" and "01" are the same column. A comma at
    // the end of the header makes a third column with an empty name. In the last case the header
    // names 2 columns, and the first surplus field, number 3, is the one reported. A missing stop
    // column belongs to no field, so only the line is given.
    const Case cases[] = {
        {"stop,ticket,first fare\na,1,2\nb,2\n", QStringLiteral(":1:3: unknown column name \"first fare\"")},
        {"stop,ticket,1,01\na,1,2\nb,2\n", QStringLiteral(":1:4: the column \"01\" is named twice (columns 3 and 4)")},
        {"stop,ticket,151\na,1,2\nb,2\n", QStringLiteral(":1:3: unknown column name \"151\"")},
        {"ticket,reading\n1,x\n2,y\n", QStringLiteral(":1: the header names no stop column")},
        {"stop,ticket,\na,1\nb,2\n", QStringLiteral(":1:3: the header leaves this column without a name")},
        {"stop,ticket\na,1,170\nb,2\n", QStringLiteral(":2:3: more fields than the header names (2)")},
    };
    for (const Case &c : cases) {
        const QStringList got = parsed(c.csv);
        // Stops the test before got[0] is read, and fails if the input was accepted, since two
        // stops would give two strings.
        ASSERT_EQ(got.size(), 1) << c.csv.data();
        EXPECT_TRUE(got[0].startsWith(QStringLiteral("error: ") + c.error)) << got[0].toStdString();
    }
}

TEST(RouteCsv, RefusesWhatItWouldGetWrong)
{
    struct Case
    {
        const char *what;
        QByteArray csv;
        QString error; // where, then the start of the message
    };
    const Case cases[] = {
        {"empty file", "", QStringLiteral(": the file holds no stops")},
        {"a header alone", "stop,ticket,1\n", QStringLiteral(": the file holds no stops")},
        {"one stop", "a,1\n", QStringLiteral(":1: the file holds 1 stop: the simulator refuses")},
        {"tabs", "a\t1\t-1\nb\t2\t170\n", QStringLiteral(":1: the fields are separated by tabs")},
        {"semicolons after a header", "stop;ticket;1\na;1;-1\nb;2;170\n",
         QStringLiteral(":2: the fields are separated by semicolons")},
        {"names alone", "a\nb\n", QStringLiteral(":1: no row has a ticket number or a fare")},
        {"invalid UTF-8 after a byte-order mark",
         "\xEF\xBB\xBF"
         "a,1\nb,\xFF\n",
         QStringLiteral(":2: invalid UTF-8 (the file begins with a UTF-8 byte-order mark)")},
        {"a Shift-JIS line in a UTF-8 file", u(u"a,1\n駅,2\n").toUtf8() + sjis::fromUnicode(u(u"森,3\n")),
         QStringLiteral(":3: invalid UTF-8, while line 2 is UTF-8: the file mixes two encodings")},
        {"a UTF-8 line in a Shift-JIS file", sjis::fromUnicode(u(u"駅,1\na,2\n")) + u(u"森,3\n").toUtf8(),
         QStringLiteral(":3: this line is UTF-8, while line 1 is Shift-JIS")},
        {"bytes of neither", "a,1\n\x81\xFF,2\n", QStringLiteral(":2: the bytes are neither UTF-8 nor Shift-JIS")},
        {"a reading the announcement file cannot hold", "stop,ticket,reading\na,1,\"x\"\"y\"\nb,2,\n",
         QStringLiteral(":2:3: an announcement cannot hold a double quote")},
    };
    for (const Case &c : cases) {
        const QStringList got = parsed(c.csv);
        ASSERT_EQ(got.size(), 1) << c.what;
        // Only the start is compared, so the advice that ends a message can change without
        // breaking the table.
        EXPECT_TRUE(got[0].startsWith(QStringLiteral("error: ") + c.error)) << c.what << ": " << got[0].toStdString();
    }
}

TEST(RouteCsv, QuotedLineBreaksHoldFromExportToImport)
{
    QVector<StopRecord> stops(3);
    stops[0].name = u(u"上り\n下り");
    // Quotes, a comma, a CR LF and a space at the end in one name: a writer or parser that trimmed
    // it or unified the line ends would change it.
    stops[1].name = u(u"\"市役所\",\r\n北口 ");
    stops[2].name = u(u"森");
    for (int i = 0; i < 3; ++i) {
        stops[i].ticketNumber = qint16(i + 1);
        // Each stop has its -1 in a different column, stop 0 in column 1 up to stop 2 in column 3,
        // so a shifted row or column shows in the comparison.
        stops[i].data(i + 1) = -1;
    }
    const QByteArray csv = routecsv::write(stops);
    EXPECT_EQ(routecsv::parse(csv, QString()).stops, stops);
    // A fault after a quoted line break names the line it stands on.
    EXPECT_EQ(parsed("\"a\nb\",1\nc,x\n"), QStringList{QStringLiteral("error: :3:2: \"x\" is not an integer")});
}

TEST(RouteCsv, WarnsOfHalfWidthCharactersLeftUnpaired)
{
    // Only the first name is warned of. "AB" is a pair, the "A" of 森A has nothing after it, and
    // x,"y is four half-width characters once the doubled quote is read as one, so they pair up. A
    // warning does not stop the parse: the route is still returned.
    const routecsv::Route r =
        routecsv::parse(u(u"本町1丁目,1\nAB駅,2\n森A,3\n\"x,\"\"y\",4\n").toUtf8(), QStringLiteral("w.csv"));
    ASSERT_EQ(r.warnings.size(), 1) << r.warnings.join(u'\n').toStdString();
    EXPECT_TRUE(r.warnings[0].startsWith(u(u"w.csv:1:1: warning: the half-width \"1\" before \"丁\" has no partner")))
        << r.warnings[0].toStdString();
}

} // namespace
