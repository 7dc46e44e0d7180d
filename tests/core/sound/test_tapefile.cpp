/*
 * Checks how announcement files of Shift-JIS text, each record a text and two flags, become
 * entries. Most tests encode literal text and hand the bytes straight to parseTapeFile. Others
 * write real files in a temporary folder to exercise readTapeFile and findTapeFile. The TapeRead
 * that comes back is judged by its result, its line count against its entries, and the record,
 * error number and message of a failure.
 */
#include "core/platform/ShiftJis.h"
#include "core/sound/TapeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The parser takes raw bytes, so the literals are encoded first; a kana or kanji then takes two
// bytes, while commas, quotes and line ends stay single bytes.
QByteArray sj(const char16_t *text)
{
    return sjis::fromUnicode(QString::fromUtf16(text));
}

struct Want
{
    const char16_t *text;
    qint16 step, sound;
};

struct Case
{
    const char *name;
    QByteArray bytes;
    TapeRead::Result result;
    // Compared with both lineCount and the number of entries: the entries are sized by lines, not
    // by the records found.
    qint32 lines;
    std::vector<Want> entries; // the first entries, as read
    // Counted from 1; 0 means that no record failed.
    qint32 failedRecord = 0;
    // 0 when the load succeeds. The cases expect 6 for a flag out of range, 13 for a flag that is
    // no number, 9 for more records than lines and 62 for a record cut short.
    int error = 0;
};

} // namespace

TEST(TapeFile, ParsesRecordsAsTheAnnouncementFilesAreWritten)
{
    using R = TapeRead::Result;
    // Fields read before a fault are kept: "い,32768,0" leaves い with flags 0 and 0, and "い,1" at
    // the end of the file leaves い with 1 and 0. Where a record spans two lines, three lines hold
    // only two records, so the third entry stays empty with zero flags.
    const Case cases[] = {
        {"plain lines",
         sj(u"次は駅前です。,1,2\r\nお降りの方はお知らせください。,0,0\r\n"),
         R::Loaded,
         2,
         {{u"次は駅前です。", 1, 2}, {u"お降りの方はお知らせください。", 0, 0}}},
        {"quoted text keeps its commas",
         sj(u"\"次は、駅前、駅前です。\",1,3\r\n"),
         R::Loaded,
         1,
         {{u"次は、駅前、駅前です。", 1, 3}}},
        {"unquoted text ends at the first comma, leading spaces skipped",
         sj(u"   次は、駅前です。,0,1\r\n"),
         R::Loaded,
         1,
         {{u"次は、駅前です。", 0, 1}}},
        {"spaces around the flags", sj(u"あ, 1 , -1 \r\n"), R::Loaded, 1, {{u"あ", 1, -1}}},
        {"last line without its line end", sj(u"あ,1,1\r\nい,0,2"), R::Loaded, 2, {{u"あ", 1, 1}, {u"い", 0, 2}}},
        {"lines ended by LF alone", sj(u"あ,1,1\nい,0,2\n"), R::Loaded, 2, {{u"あ", 1, 1}, {u"い", 0, 2}}},
        {"empty file", QByteArray(), R::Loaded, 0, {}},
        {"a trailing blank line is a line but no record",
         sj(u"あ,1,1\r\n\r\n"),
         R::Loaded,
         2,
         {{u"あ", 1, 1}, {u"", 0, 0}}},
        {"empty flags read as 0", sj(u"あ,,\r\n"), R::Loaded, 1, {{u"あ", 0, 0}}},
        {"a fraction rounds half to even", sj(u"あ,2.5,3.5\r\n"), R::Loaded, 1, {{u"あ", 2, 4}}},
        {"the range of a signed 16-bit number", sj(u"あ,-32768,32767\r\n"), R::Loaded, 1, {{u"あ", -32768, 32767}}},
        {"a record runs on into the next line",
         sj(u"あ,1\r\n2\r\nい,0,0\r\n"),
         R::Loaded,
         3,
         {{u"あ", 1, 2}, {u"い", 0, 0}, {u"", 0, 0}}},
        {"a flag beyond the range overflows",
         sj(u"あ,1,1\r\nい,32768,0\r\nう,0,0\r\n"),
         R::Failed,
         3,
         {{u"あ", 1, 1}, {u"い", 0, 0}},
         2,
         6},
        {"a negative flag beyond the range overflows", sj(u"あ,-32769,0\r\n"), R::Failed, 1, {{u"あ", 0, 0}}, 1, 6},
        {"a flag that is no number", sj(u"あ,はい,0\r\n"), R::Failed, 1, {{u"あ", 0, 0}}, 1, 13},
        {"more records than lines", sj(u"あ,1,1,い,0,0\r\n"), R::Failed, 1, {{u"あ", 1, 1}}, 2, 9},
        {"a record cut off by the end of the file",
         sj(u"あ,1,1\r\nい,1"),
         R::Failed,
         2,
         {{u"あ", 1, 1}, {u"い", 1, 0}},
         2,
         62},
    };
    for (const Case &c : cases) {
        // All cases share the same checks, so the name is what tells a failing case apart.
        SCOPED_TRACE(c.name);
        const TapeRead r = parseTapeFile(c.bytes, QStringLiteral("12tp.csv"));
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.lineCount, c.lines);
        EXPECT_EQ(r.entries.size(), c.lines);
        // Both bounds are needed: a case may list fewer entries than there are lines, and a failed
        // size check above does not stop the test.
        for (size_t i = 0; i < c.entries.size() && qsizetype(i) < r.entries.size(); ++i) {
            EXPECT_EQ(r.entries[qsizetype(i)].text, QString::fromUtf16(c.entries[i].text)) << "entry " << i + 1;
            EXPECT_EQ(r.entries[qsizetype(i)].stepFlag, c.entries[i].step) << "entry " << i + 1;
            EXPECT_EQ(r.entries[qsizetype(i)].soundFlag, c.entries[i].sound) << "entry " << i + 1;
        }
        EXPECT_EQ(r.failedRecord, c.failedRecord);
        EXPECT_EQ(r.error, c.error);
        if (c.result == R::Failed) {
            EXPECT_TRUE(r.message.startsWith(QStringLiteral("12tp.csv:"))) << r.message.toStdString();
        }
    }
}

TEST(TapeFile, NamesTheLineOfAFault)
{
    const TapeRead r = parseTapeFile(sj(u"あ,1,1\r\nい,0,0\r\nう,0,99999\r\n"), QStringLiteral("7tp.csv"));
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("7tp.csv:3: "))) << r.message.toStdString();
}

TEST(TapeFile, ReadsFilesAndRefusesWhatIsNoFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("12tp.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(sj(u"次は駅前です。,1,2\r\n"));
    // Closing flushes the buffered bytes to disk before the reader opens the same path.
    f.close();
    const TapeRead r = readTapeFile(path);
    EXPECT_EQ(r.result, TapeRead::Result::Loaded);
    // Stops the test on a wrong size, since the next check indexes entry 0.
    ASSERT_EQ(r.entries.size(), 1);
    EXPECT_EQ(r.entries[0].text, QStringLiteral("次は駅前です。"));

    EXPECT_EQ(readTapeFile(dir.filePath(QStringLiteral("13tp.csv"))).result, TapeRead::Result::NotOpened);
    EXPECT_EQ(readTapeFile(dir.path()).result, TapeRead::Result::NotOpened); // a folder

    const QString huge = dir.filePath(QStringLiteral("14tp.csv"));
    QFile h(huge);
    ASSERT_TRUE(h.open(QIODevice::WriteOnly));
    // 2 << 20 is 2,097,152 bytes. The expected result is NotOpened, not Failed, so size alone must
    // turn the file away.
    h.write(QByteArray(2 << 20, 'a'));
    h.close();
    EXPECT_EQ(readTapeFile(huge).result, TapeRead::Result::NotOpened);
}

TEST(TapeFile, FindsTheFileWithoutRegardToLetterCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    // Creates an empty file, closed when f goes out of scope. A failed ASSERT_TRUE leaves only the
    // lambda, not the test.
    auto touch = [&](const QString &name) {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch(QStringLiteral("12Tp.csv"));
    EXPECT_EQ(findTapeFile(folder, QStringLiteral("12")), folder + QStringLiteral("12Tp.csv"));
    touch(QStringLiteral("12tp.csv"));
    EXPECT_EQ(findTapeFile(folder, QStringLiteral("12")), folder + QStringLiteral("12tp.csv")); // the exact name first
    // A folder written with the Windows separator at its end.
    EXPECT_EQ(findTapeFile(dir.path() + QLatin1Char('\\'), QStringLiteral("12")), folder + QStringLiteral("12tp.csv"));
    // No such file: the exact name, which the reader then fails to open.
    EXPECT_EQ(findTapeFile(folder, QStringLiteral("5")), folder + QStringLiteral("5tp.csv"));
}

TEST(TapeFile, SurvivesDamagedFiles)
{
    const QByteArray good = sj(u"\"次は、駅前です。\",1,2\r\nお降りの方は,0,0\r\n終点です。,0,3\r\n");
    // A fixed seed makes every run damage the data in the same way, so a failure can be repeated.
    quint32 seed = 777;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    const char specials[] = {'"', ',', '\r', '\n', ' ', '-', '9', '\x82', '\0'};
    for (int round = 0; round < 3000; ++round) {
        // The + 1 lets the cut keep anything from no bytes to the whole text.
        QByteArray b = good.left(qsizetype(next() % quint32(good.size() + 1)));
        // An empty array is skipped because the remainder by its size would divide by zero. The
        // special byte is picked from the higher bits, as the low bits of such a generator repeat
        // quickly.
        for (int k = 0; k < 3 && !b.isEmpty(); ++k)
            b[qsizetype(next() % quint32(b.size()))] = specials[(next() >> 16) % sizeof(specials)];
        const TapeRead r = parseTapeFile(b, QStringLiteral("x"));
        EXPECT_EQ(r.entries.size(), r.lineCount);
        // The failed record may lie one past the last line: "あ,1,1,い,0,0" is one line, yet its
        // second record is the one that fails.
        EXPECT_LE(r.failedRecord, r.lineCount + 1);
    }
}
