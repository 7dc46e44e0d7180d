// Hostile fare and announcement files met by the route setting, and what the
// user sees of each: the message, the board, the step buttons and the tape
// frame. After every one of them a sound route still loads and steps.
#include "HostileBytes.h"
#include "gui/panel/PanelTest.h"
#include "support/TestSupport.h"

#include "core/platform/ShiftJis.h"

#include <QElapsedTimer>

#include <sys/stat.h>

namespace {

using testsupport::u;

using namespace hostile;

const QString kNoData = QString::fromUtf16(u"指定した系統のデータがありません...");
const QString kNoStops = QString::fromUtf16(u"指定した系統はデータの数が0(未登録)の可能性があります...");
const QString kSectionTooHigh =
    QString::fromUtf16(u"指定した区間はデータの数よりも多いです...\n  解決法：正しい区間を入力して下さい.");

class HostileRoute : public PanelTest
{
protected:
    void SetUp() override
    {
        realVoice(); // the announcements go through the real speech
        PanelTest::SetUp();
        if (HasFatalFailure())
            return;
        useTestFolders();
        writeFile(QStringLiteral("K100.in4"), m_settings);
    }
    void TearDown() override
    {
        // None of it touched the saved settings.
        EXPECT_EQ(testsupport::readBytes(path(QStringLiteral("K100.in4"))), m_settings);
        PanelTest::TearDown();
    }

    // Sets route 12 section 1 from the keypad and returns the messages it showed.
    QStringList setRoute12()
    {
        modal::clearRecords();
        setRouteByKeypad("12", "1");
        return messages();
    }

    // A good route 7 still loads and steps afterwards.
    void expectASoundRouteStillWorks()
    {
        writeNumberedRoute(7, 3);
        modal::clearRecords();
        setRouteByKeypad("7", "1");
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_TRUE(showsStopName(QStringLiteral("停1")));
        click(panel().dataForwardButton());
        EXPECT_TRUE(showsStopName(QStringLiteral("停2")));
        EXPECT_EQ(fare(3).toInt(), 32);
    }

    const QByteArray m_settings = QByteArray(538, '\0') + "saved settings";
};

TEST_F(HostileRoute, FareFilesOfEveryShapeGiveTheirMessageOrTheirStops)
{
    // A first route, so that a refused file visibly keeps it.
    writeNumberedRoute(5, 4);
    setRouteByKeypad("5", "1");
    ASSERT_TRUE(messages().isEmpty());
    const QString fifo = path(QStringLiteral("pipe.hy3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    QByteArray nameRunsOff = fareFile(2, 1);
    put16(nameRunsOff, 0xFFFF);
    nameRunsOff += sjis::fromUnicode(u(u"途中で切れた名前"));
    QByteArray manyRecords = fareFile(32767, 0);
    for (int r = 1; r <= 40000; ++r)
        manyRecords += stop("X", 1);
    QByteArray count40000 = manyRecords;
    qToLittleEndian(quint16(40000), count40000.data()); // as a signed 16-bit count: -25536

    const QString rangeError = RtError(RtError::SubscriptOutOfRange).description();
    const QString accessError = RtError(RtError::PathFileAccessError).description();
    const struct
    {
        const char *what;
        QByteArray bytes; // written as 12.hy3, unless link names what 12.hy3 is instead
        QString link;
        QString message;   // "" for a route that loads
        QString firstStop; // the name shown when it loads
    } cases[] = {
        {"no file", {}, QStringLiteral("-"), kNoData, {}},
        {"0 bytes", QByteArray(), {}, kNoStops, {}},
        {"1 byte", QByteArray(1, '\x05'), {}, kNoStops, {}},
        {"2 bytes: no stops", fareFile(0, 0), {}, kNoStops, {}},
        {"1 record: no section after the first stop", fareFile(1, 1), {}, kSectionTooHigh, {}},
        {"2 records", fareFile(2, 2), {}, {}, QStringLiteral("S1")},
        {"303 records: more than the table holds", fareFile(303, 303), {}, rangeError, {}},
        {"count 32767 over 40 000 records", manyRecords, {}, rangeError, {}},
        {"count 40 000, read as -25 536", count40000, {}, kSectionTooHigh, {}},
        {"count -1", fareFile(-1, 3), {}, kSectionTooHigh, {}},
        {"count 5 over 2 records", fareFile(5, 2), {}, {}, QStringLiteral("S1")},
        {"a name running past the end", nameRunsOff, {}, {}, QStringLiteral("S1")},
        {"noise", noise(20000), {}, QString(), QString()}, // decided by its first two bytes, below
        {"a pipe", {}, fifo, accessError, {}},
        {"a folder", {}, m_dir.path(), accessError, {}},
        {"a device", {}, QStringLiteral("/dev/zero"), accessError, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(QStringLiteral("12.hy3"));
        QFile::remove(file);
        if (c.link.isEmpty()) {
            writeFile(QStringLiteral("12.hy3"), c.bytes);
        } else if (c.link != QStringLiteral("-")) {
            ASSERT_TRUE(QFile::link(c.link, file));
        }

        QString message = c.message;
        QString firstStop = c.firstStop;
        if (QByteArray(c.what) == "noise") {
            const qint16 n = qFromLittleEndian<qint16>(c.bytes.constData());
            message = n == 0 ? kNoStops : n - 1 < 1 ? kSectionTooHigh : n > 301 ? rangeError : QString();
        }
        const QStringList shown = setRoute12();
        if (!message.isEmpty()) {
            EXPECT_EQ(shown, QStringList{message});
            EXPECT_LE(routedata::cursor().count, RouteTable::kRows) << "stepping stays within the rows stored";
        } else {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
            if (!firstStop.isEmpty()) {
                EXPECT_TRUE(showsStopName(firstStop));
            }
            EXPECT_EQ(routedata::cursor().index, 0);
        }
        // Stepping forward to the end and back never leaves the rows stored.
        for (int i = 0; i < 6; ++i)
            click(panel().dataForwardButton());
        EXPECT_LT(routedata::cursor().index, qMax<int>(1, routedata::cursor().count));
        for (int i = 0; i < 8; ++i)
            click(panel().dataBackButton());
        EXPECT_GE(routedata::cursor().index, 0);
    }
    expectASoundRouteStillWorks();
}

TEST_F(HostileRoute, TheRowsAfterACutFileAreEmptyAndTheNameCutAtTheEndIsShownAsFarAsItGoes)
{
    QByteArray b = fareFile(3, 1);
    put16(b, 0xFFFF);
    b += sjis::fromUnicode(u(u"途中で"));
    writeFile(QStringLiteral("12.hy3"), b);
    ASSERT_TRUE(setRoute12().isEmpty());
    click(panel().dataForwardButton());
    EXPECT_TRUE(showsStopName(u(u"途中で")));
    EXPECT_EQ(fare(1).toInt(), 0);
    click(panel().dataForwardButton());
    EXPECT_TRUE(showsStopName(QString())) << "the third stop was never there: an empty name";
}

// ---- announcement files ---------------------------------------------------------

TEST_F(HostileRoute, AnnouncementFilesOfEveryShapeNeverStopTheRouteSetting)
{
    writeNumberedRoute(12, 4);
    const bool speech = tape().available();
    const QByteArray hugeLine = sjis::fromUnicode(QLatin1Char('"') + QString(400000, QChar(u'長')) +
                                                  QStringLiteral("\",1,1\r\n次は終点です。,0,0\r\n"));
    const QString fifo = path(QStringLiteral("pipe-target"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct
    {
        const char *what;
        QByteArray bytes;
        QString link;
        bool loads;   // the tape frame is enabled (when speech is usable)
        qint32 count; // entries after the load, when it loads
    } cases[] = {
        {"a huge line", hugeLine, {}, true, 2},
        {"larger than an announcement file may be", QByteArray(2 << 20, 'a'), {}, false, 0},
        {"a lone quote", sjis::fromUnicode(u(u"\"次は駅前です。,1,1\r\n終点です。,0,0\r\n")), {}, false, 0},
        {"a lone quote at the very end", QByteArray("a,0,0\r\n\""), {}, false, 0},
        {"binary bytes", noise(3000), {}, false, 0},
        {"NUL bytes inside the text", QByteArray("a\0b,1,1\r\n\0\0,0,0\r\n", 17), {}, true, 2},
        {"a flag past 16 bits", QByteArray("a,40000,1\r\n"), {}, false, 0},
        {"empty", QByteArray(), {}, true, 0},
        {"a pipe", {}, fifo, false, 0},
        {"a folder", {}, m_dir.path(), false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(QStringLiteral("12tp.csv"));
        QFile::remove(file);
        if (c.link.isEmpty()) {
            writeFile(QStringLiteral("12tp.csv"), c.bytes);
        } else {
            ASSERT_TRUE(QFile::link(c.link, file));
        }
        EXPECT_TRUE(setRoute12().isEmpty()) << "the tape says nothing";
        EXPECT_TRUE(showsStopName(QStringLiteral("停1"))) << "the route is set whatever the tape file holds";
        EXPECT_EQ(panel().tapeFrame()->isEnabled(), speech && c.loads);
        if (c.loads) {
            EXPECT_EQ(tape().count(), c.count);
        }
        // Every tape step ends, spoken or silent, and the bus steps with a flag of 1.
        QElapsedTimer t;
        t.start();
        trip().tapeNext();
        trip().tapeNext();
        trip().tapeStop();
        EXPECT_LT(t.elapsed(), 5000) << "a tape step held the program";
    }
}

} // namespace
