// <model>.ini through the whole program: nothing of it changes a start and
// a quit with everything off; the zoom, the full screen and the alternating
// fares come back at the next start; a broken file starts with the defaults
// and says so once; the settings file stays as it was.
#include "support/ProgramTest.h"

#include "core/settings/ExtraSettingsFile.h"
#include "gui/board/FarePhaseLamp.h"

#include <QSettings>

namespace {

class BoardViewFile : public ProgramTest
{
protected:
    QString iniPath() const { return m_dir.filePath(QStringLiteral("K100.ini")); }
};

TEST_F(BoardViewFile, WithEverythingOffTheProgramStartsAndQuitsAsEverAndWritesNoFile)
{
    start();
    EXPECT_EQ(board().size(), QSize(690, 248));
    EXPECT_FALSE(board().shownFullScreen());
    EXPECT_TRUE(board().farePhaseLamp()->isHidden());
    ASSERT_TRUE(closePanel(modal::Yes));
    EXPECT_TRUE(settingsExist());
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Kestrovaを終了しますか？")});
}

TEST_F(BoardViewFile, TheViewAndTheAlternationComeBackAtTheNextStartAndTheSettingsFileStaysAsItWas)
{
    start();
    ASSERT_TRUE(closePanel(modal::Yes));
    const QByteArray plain = settingsBytes();

    restart();
    QTest::keyClick(&board(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&board(), Qt::Key_Plus, Qt::ControlModifier);
    setOptions([](Options &o) {
        o.alternation.fares = FareAlternation::Child;
        o.alternation.periodSeconds = 5;
        o.alternation.childRounding = ChildFareRounding::UpToOneYen;
    });
    ASSERT_TRUE(closePanel(modal::Yes));
    EXPECT_EQ(settingsBytes(), plain) << "the .in4 holds none of it";
    const QSettings file(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("board/zoom")).toInt(), 3);
    EXPECT_EQ(file.value(QStringLiteral("alternation/fares")).toString(), QStringLiteral("child"));

    restart();
    EXPECT_EQ(board().zoom(), 3);
    EXPECT_EQ(board().size(), QSize(2070, 744));
    EXPECT_EQ(board().mask(), QRegion(0, 0, 2070, 744)) << "the shape at the zoom";
    EXPECT_EQ(settings().options().alternation.fares, FareAlternation::Child);
    EXPECT_EQ(settings().options().alternation.periodSeconds, 5);
    EXPECT_EQ(settings().options().alternation.childRounding, ChildFareRounding::UpToOneYen);
    EXPECT_TRUE(modal::records().isEmpty()) << messages().join(u'|').toStdString();

    // Full screen comes back full screen, and the window's place is kept.
    board().move(40, 30);
    settings().showFullScreen(QString());
    ASSERT_TRUE(closePanel(modal::Yes));
    restart();
    EXPECT_TRUE(board().shownFullScreen());
    EXPECT_EQ(board().geometry(), board().screen()->geometry());
    settings().leaveFullScreen();
    EXPECT_EQ(board().pos(), QPoint(40, 30));
    EXPECT_EQ(board().size(), QSize(2070, 744));
}

TEST_F(BoardViewFile, ABrokenFileStartsWithTheDefaultsAndSaysSoOnce)
{
    testsupport::writeBytes(iniPath(), "[board]\nzoom=12\n[alternation]\nfares=child\n");
    start();
    ASSERT_EQ(modal::records().size(), 1);
    const modal::Record shown = modal::records().first();
    EXPECT_TRUE(shown.text.contains(iniPath())) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(QLatin1String("zoom=12")));
    EXPECT_EQ(shown.icon, modal::Icon::Warning);
    EXPECT_EQ(board().zoom(), 1);
    EXPECT_EQ(settings().options().alternation.fares, FareAlternation::Child) << "what was usable is kept";
    ASSERT_TRUE(closePanel(modal::Yes));

    restart();
    EXPECT_TRUE(modal::records().isEmpty()) << "the quit wrote a good file: " << messages().join(u'|').toStdString();
    EXPECT_EQ(settings().options().alternation.fares, FareAlternation::Child);

    // A file that is no settings at all: every default, one message.
    m_program.reset();
    testsupport::writeBytes(iniPath(), QByteArray(300, '\x07'));
    freshRun();
    start();
    ASSERT_EQ(modal::records().size(), 1);
    EXPECT_TRUE(modal::records().first().text.contains(QStringLiteral("INI 形式ではありません")));
    EXPECT_EQ(settings().extraSettings(), ExtraSettings{});
}

} // namespace
