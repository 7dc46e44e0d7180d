// kestrova-route readings: the readings of announcements, through the program's own readings.
#include "support/TestSupport.h"

#include "core/platform/ShiftJis.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testsupport::u;
using testsupport::writeBytes;

// The exit code starts at -1, and run() gives -1 for a crash too. The checks on it expect 0, 1 or
// 2, so a tool that died cannot pass for one that ended by itself.
struct ToolOutput
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The tool with a configuration folder of the test's own, text on its standard input.
class RouteReadings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_tool = QString::fromLocal8Bit(qgetenv("KESTROVA_BUILD_DIR")) + QStringLiteral("/kestrova-route");
    }
    ToolOutput run(const QStringList &args, const QByteArray &input = QByteArray())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Under AddressSanitizer a leak report would change the exit code and the error text that
        // the tests compare, so the child runs without leak detection.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        // Keeps a readings list in the developer's own home from changing the results. A test puts
        // a list of its own below this folder, as config/kestrova/readings.tsv.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.start(m_tool, QStringList{QStringLiteral("readings")} + args);
        p.write(input);
        // With "-" the tool reads until the end of its input, so without this the wait below would
        // run into its timeout.
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    QTemporaryDir m_dir;
    QString m_tool;
};

} // namespace

TEST_F(RouteReadings, PrintsEachAnnouncementWithWhatTheVoiceSays)
{
    const QString file = m_dir.filePath(QStringLiteral("12tp.csv"));
    writeBytes(file, sjis::fromUnicode(u(u"\"次は、本町３丁目です。\",1,0\r\n\"次は、曳舟《ひきふね》です。\",1,0\r\n"
                                         u"次は、NTT前です※。,0,0\r\n")));
    const ToolOutput r = run({file});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // In the last field は as a particle becomes ワ, ３丁目 becomes サンチョーメ, and the kana in 《》 are the
    // reading of the word before them. The ※ has no reading: it is left out of the spoken text and
    // named in a field of its own, yet the exit code stays 0.
    EXPECT_EQ(r.out.toStdString(), u(u"1\t次は、本町３丁目です。\tツギワ、ホンマチサンチョーメデス。\n"
                                     u"2\t次は、曳舟《ひきふね》です。\tツギワ、ヒキフネデス。\n"
                                     u"3\t次は、NTT前です※。\tツギワ、エヌティーティーマエデス。\tunread: ※\n")
                                       .toStdString());

    const ToolOutput one = run({QStringLiteral("--text"), u(u"信濃大町")});
    EXPECT_EQ(one.out.toStdString(), u(u"信濃大町\tシナノオオマチ\n").toStdString());
}

TEST_F(RouteReadings, ReadsStandardInputLineByLineInOrder)
{
    const ToolOutput r = run({QStringLiteral("-")}, u(u"上飯田\r\n\n市野々〇\n２号車\n").toUtf8());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.toStdString(),
              u(u"上飯田\tカミイイダ\n\t\n市野々〇\tイチノノ\n２号車\tニゴーシャ\n").toStdString());
    EXPECT_EQ(r.err.toStdString(), u(u"kestrova-route: line 3: unread: 〇\n").toStdString());
}

TEST_F(RouteReadings, TheUsersListIsUsedAndItsFaultsNamed)
{
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("config/kestrova"))));
    writeBytes(m_dir.filePath(QStringLiteral("config/kestrova/readings.tsv")),
               u(u"上飯田\tウエイイダ\n曳舟\tひきふね\n").toUtf8());
    const ToolOutput r = run({QStringLiteral("--text"), u(u"上飯田")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.toStdString(), u(u"上飯田\tウエイイダ\n").toStdString());
    EXPECT_TRUE(r.err.contains(QStringLiteral("readings.tsv:2: the reading must be written in katakana")))
        << r.err.toStdString();
}

TEST_F(RouteReadings, BadArgumentsAndFiles)
{
    // No argument, an option without its text, an unknown option and two files: misuse ends with
    // 2, a file that fails with 1.
    for (const QStringList &args :
         {QStringList{}, QStringList{QStringLiteral("--text")}, QStringList{QStringLiteral("--bogus")},
          QStringList{QStringLiteral("a"), QStringLiteral("b")}}) {
        const ToolOutput r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("usage: kestrova-route readings")));
    }
    const ToolOutput missing = run({m_dir.filePath(QStringLiteral("none.csv"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("none.csv: cannot read the file")));
    // A record that fails: the announcements before it are printed, then the fault.
    const QString bad = m_dir.filePath(QStringLiteral("bad.csv"));
    writeBytes(bad, sjis::fromUnicode(u(u"次は、森です。,0,0\r\n次は、川端です。,x,0\r\n")));
    const ToolOutput broken = run({bad});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(broken.out.toStdString(), u(u"1\t次は、森です。\tツギワ、モリデス。\n").toStdString());
    EXPECT_TRUE(broken.err.contains(QStringLiteral("bad.csv:2"))) << broken.err.toStdString();
}
