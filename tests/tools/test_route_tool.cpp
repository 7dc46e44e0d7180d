#include "RouteCsv.h"
#include "support/TestSupport.h"

#include "core/platform/ShiftJis.h"
#include "core/route/FareFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testsupport::readBytes;
using testsupport::u;
using testsupport::writeBytes;

struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

class RouteToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_tool = QString::fromLocal8Bit(qgetenv("KESTROVA_BUILD_DIR")) + QStringLiteral("/kestrova-route");
        ASSERT_TRUE(QFileInfo(m_tool).isExecutable()) << m_tool.toStdString();
    }

    ToolRun run(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        p.setProcessEnvironment(env);
        p.start(m_tool, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        ToolRun r;
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QString m_tool;
};

QByteArray header()
{
    QByteArray h = "stop,ticket";
    for (int k = 1; k <= 150; ++k)
        h += "," + QByteArray::number(k);
    return h + "\n";
}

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
    const QByteArray csv = QByteArray("\xEF\xBB\xBF") + "stop , ticket, first fare\r\n" +
                           u(u"汐見台駅前,1,-1\r\n").toUtf8() + u(u"\"市役所前, 北口\",2, 170 ,-1\r\n").toUtf8() +
                           u(u"\"「ひばり」\"\"公園\"\"\",3,190,,-1,0,0\r\n").toUtf8() + "\r\n" + u(u"森\r\n").toUtf8();
    writeBytes(path(QStringLiteral("12.csv")), csv);
    ToolRun r = run({QStringLiteral("import"), path(QStringLiteral("12.csv")), path(QStringLiteral("12.hy3"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    r = run({QStringLiteral("export"), path(QStringLiteral("12.hy3"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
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
    EXPECT_EQ(i.records[1].data(1), 170);
    EXPECT_EQ(i.records[2].name, u(u"「ひばり」\"公園\""));
    EXPECT_EQ(i.records[2].data(3), -1);
    EXPECT_EQ(i.records[3].ticketNumber, 0);
}

TEST_F(RouteToolTest, ShiftJisInputGivesTheSameFile)
{
    const QString text = u(u"駅前,1,170,-1\n本町３丁目,2,210\n");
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
    const farefile::Inspection i = farefile::inspect(in, 5);
    ASSERT_EQ(i.count, 2);
    EXPECT_EQ(i.records[0].name, u(u"駅前"));
    EXPECT_EQ(i.records[1].name, u(u"本町３丁目"));
}

TEST_F(RouteToolTest, EachErrorNamesItsLineAndWritesNothing)
{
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
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("bad.csv"), QStringLiteral("keep.hy3")}));
}

TEST_F(RouteToolTest, UnreadableAndUnwritableFiles)
{
    ToolRun r = run({QStringLiteral("import"), path(QStringLiteral("none.csv")), path(QStringLiteral("x.hy3"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(path(QStringLiteral("none.csv")) + QStringLiteral(": cannot read the file")))
        << r.err.toStdString();
    writeBytes(path(QStringLiteral("ok.csv")), "a,1\n");
    r = run({QStringLiteral("import"), path(QStringLiteral("ok.csv")), path(QStringLiteral("no/x.hy3"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot write the file"))) << r.err.toStdString();
    r = run({QStringLiteral("check"), path(QStringLiteral("none.hy3"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(path(QStringLiteral("none.hy3")))) << r.err.toStdString();
}

TEST_F(RouteToolTest, CheckReportsStopCountAndFaults)
{
    const QByteArray good = farefile::encode({StopRecord{}, StopRecord{}});
    QByteArray longer = good;
    longer[0] = 5;
    QByteArray big = farefile::encode(QVector<StopRecord>(302));
    struct Case
    {
        const char *what;
        QByteArray bytes;
        int exit;
        QString out;
    };
    const Case cases[] = {
        {"sound", good, 0, QStringLiteral(": 2 stops\n")},
        {"count larger than the records present", longer, 1,
         QStringLiteral("fault: the count says 5 records but only 2 are present")},
        {"bytes after the last record", good + "zz", 1, QStringLiteral("fault: 2 bytes after the last record")},
        {"more than 301 records", big, 1, QStringLiteral("fault: 302 records, more than the 301")},
        {"empty", QByteArray(), 1, QStringLiteral("fault: the file is shorter than its 2-byte record count")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path(QStringLiteral("r.hy3")), c.bytes);
        const ToolRun r = run({QStringLiteral("check"), path(QStringLiteral("r.hy3"))});
        EXPECT_EQ(r.exitCode, c.exit);
        EXPECT_TRUE(QString::fromUtf8(r.out).contains(c.out)) << r.out.toStdString();
        // A damaged file is refused by export too.
        const ToolRun e = run({QStringLiteral("export"), path(QStringLiteral("r.hy3"))});
        EXPECT_EQ(e.exitCode, c.exit);
        if (c.exit != 0) {
            EXPECT_TRUE(e.out.isEmpty());
            EXPECT_TRUE(e.err.contains(QStringLiteral("damaged"))) << e.err.toStdString();
        }
    }
}

TEST_F(RouteToolTest, UsageErrorsExitWithTwo)
{
    const QList<QStringList> cases = {
        {},
        {QStringLiteral("import"), QStringLiteral("a.csv")},
        {QStringLiteral("export")},
        {QStringLiteral("check"), QStringLiteral("a"), QStringLiteral("b")},
        {QStringLiteral("convert"), QStringLiteral("a")},
    };
    for (const QStringList &args : cases) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("usage: kestrova-route import ROUTE.csv OUT.hy3")))
            << r.err.toStdString();
    }
}

TEST(RouteCsv, HeaderOnlyWhenTheSecondFieldIsNoInteger)
{
    struct Case
    {
        QByteArray csv;
        QStringList names;
    };
    const Case cases[] = {
        {"stop,ticket\na,1\n", {QStringLiteral("a")}},
        {"a,1\nb,2\n", {QStringLiteral("a"), QStringLiteral("b")}},
        {"a,+1\n", {QStringLiteral("a")}},
        {"only a name\n", {QStringLiteral("only a name")}},
        {"a,,5\n", {QStringLiteral("a")}}, // an empty ticket number is 0, not a header
        {"name,no\nstop,x\n", {}},         // only the first row can be a header
    };
    for (const Case &c : cases) {
        QStringList names;
        try {
            for (const StopRecord &s : routecsv::parse(c.csv))
                names << s.name;
        } catch (const routecsv::CsvError &e) {
            names << QStringLiteral("error: ") + e.message();
        }
        if (c.csv.startsWith("name,no"))
            EXPECT_TRUE(names.value(0).startsWith(QStringLiteral("error: \"x\" is not an integer"))) << c.csv.data();
        else
            EXPECT_EQ(names, c.names) << c.csv.data();
    }
}

TEST(RouteCsv, TellsUtf8FromShiftJis)
{
    const QString text = u(u"ｱｲｳ 霞野車庫,1");
    EXPECT_EQ(routecsv::decode(text.toUtf8()), text);
    EXPECT_EQ(routecsv::decode(QByteArray("\xEF\xBB\xBF") + text.toUtf8()), text);
    EXPECT_EQ(routecsv::decode(sjis::fromUnicode(text)), text);
}

} // namespace
