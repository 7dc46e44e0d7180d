// The file, folder and colour pickers, and the filters of the file picker.
#include "core/platform/Color.h"
#include "gui/dialogs/Pickers.h"
#include "support/DialogAnswers.h"
#include "support/TestSupport.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using dialoganswers::answerColour;
using dialoganswers::answerFileDialog;

// Checks the conversion of Windows filter strings as a table, then runs each picker against an
// answer queued beforehand. An answer carries the path or colour to choose, and may carry a
// callback that inspects the dialog while it is open. The picker's return value, and for colours
// the array handed in, are compared after the call. The separators of the filter strings come from
// nul().
QString nul()
{
    return QString(QChar(0));
}

class PickersTest : public ::testing::Test
{
protected:
    // An answer left unused by a failed test would otherwise be taken by the next test's dialog.
    void TearDown() override { modal::clearPending(); }
};

} // namespace

TEST(NameFilters, WindowsPairsBecomeQtFilters)
{
    struct Case
    {
        QString filter;
        QStringList expected;
    };
    // Each description and its patterns make one Qt filter. A pattern keeps its own spelling and
    // is followed by the other case, so "*.bmp;*.DIB" is split at the semicolon and gives four
    // patterns. Parentheses already in a description stay, and the patterns go into a second pair
    // behind them.
    const Case kCases[] = {
        {QStringLiteral("Waveサウンド(*.wav)") + nul() + QStringLiteral("*.wav") + nul() +
             QStringLiteral("MP3サウンド(*.mp3)") + nul() + QStringLiteral("*.mp3") + nul() + nul(),
         {QStringLiteral("Waveサウンド(*.wav) (*.wav *.WAV)"), QStringLiteral("MP3サウンド(*.mp3) (*.mp3 *.MP3)")}},
        // Several patterns in one item, upper case in the item.
        {QStringLiteral("画像") + nul() + QStringLiteral("*.bmp;*.DIB") + nul() + nul(),
         {QStringLiteral("画像 (*.bmp *.BMP *.DIB *.dib)")}},
        {QStringLiteral("整理券プラグイン(*.4SP)") + nul() + QStringLiteral("*.4SP") + nul() + nul(),
         {QStringLiteral("整理券プラグイン(*.4SP) (*.4SP *.4sp)")}},
        // A description without its pattern is dropped; an empty filter gives none.
        {QStringLiteral("説明だけ") + nul() + nul(), {}},
        {QString(), {}},
        {nul() + nul(), {}},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.filter.toStdString());
        EXPECT_EQ(nameFiltersFromPairs(c.filter), c.expected);
    }
}

TEST_F(PickersTest, FileDialogReturnsTheChosenFileOrNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString chosen = dir.filePath(QStringLiteral("発車.wav"));
    // The file has to exist, since a dialog in ExistingFile mode does not accept a name without a
    // file.
    testsupport::writeBytes(chosen, "x");
    const QString filter = QStringLiteral("Waveサウンド(*.wav)") + nul() + QStringLiteral("*.wav") + nul() + nul();

    answerFileDialog(chosen, [](QFileDialog &fd) {
        EXPECT_EQ(fd.windowTitle(), QStringLiteral("サウンドの選択"));
        EXPECT_TRUE(fd.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(fd.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(fd.nameFilters(), QStringList{QStringLiteral("Waveサウンド(*.wav) (*.wav *.WAV)")});
    });
    EXPECT_EQ(chooseFile(nullptr, 0, filter, QString(), QStringLiteral("サウンドの選択")), chosen);

    // An empty path stands for a dialog left without a choice, and the picker then returns an
    // empty string.
    answerFileDialog(QString());
    EXPECT_EQ(chooseFile(nullptr, 0, filter, QString(), QStringLiteral("サウンドの選択")), QString());
    EXPECT_EQ(modal::pendingCount(), 0);
}

TEST_F(PickersTest, FolderDialogReturnsTheChosenFolderOrNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("運賃"));
    ASSERT_TRUE(QDir().mkpath(folder));

    answerFileDialog(folder, [](QFileDialog &fd) {
        EXPECT_EQ(fd.windowTitle(), QStringLiteral("フォルダーを選択してください"));
        EXPECT_EQ(fd.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(fd.testOption(QFileDialog::DontUseNativeDialog));
    });
    EXPECT_EQ(chooseFolder(nullptr, QStringLiteral("フォルダーを選択してください")), folder);
    answerFileDialog(QString());
    EXPECT_EQ(chooseFolder(nullptr, QStringLiteral("フォルダーを選択してください")), QString());
}

TEST_F(PickersTest, ColourDialogMapsSixteenCustomColoursAndKeepsTheSeventeenth)
{
    // Every slot gets a colour of its own, slot 5 for instance (5, 10, 15), so a slot copied to
    // the wrong place would show.
    qint32 custom[kCustomColorCount];
    for (int i = 0; i < kCustomColorCount; ++i)
        custom[i] = colors::rgb(i, 2 * i, 3 * i);
    qint32 colour = colors::rgb(10, 20, 30);

    // Red 1 and blue 250 differ widely, so a mix-up of the two channels cannot pass.
    answerColour(QColor(1, 2, 250), true, [](QColorDialog &cd) {
        EXPECT_EQ(cd.currentColor(), QColor(10, 20, 30));
        EXPECT_TRUE(cd.testOption(QColorDialog::DontUseNativeDialog));
        for (int i = 0; i < kShownCustomColors; ++i)
            EXPECT_EQ(QColorDialog::customColor(i), QColor(i, 2 * i, 3 * i)) << i;
        // QColorDialog keeps its custom colours in static storage, apart from the caller's array,
        // so the picker has to copy them back after OK.
        QColorDialog::setCustomColor(5, QColor(200, 100, 50)); // the user changes a slot
    });
    EXPECT_EQ(chooseColor(nullptr, colour, custom), 1);
    EXPECT_EQ(colour, colors::rgb(1, 2, 250));
    EXPECT_EQ(custom[5], colors::rgb(200, 100, 50));
    EXPECT_EQ(custom[4], colors::rgb(4, 8, 12));
    // Index 16 lies behind the sixteen colours the dialog can show, so it must come through with
    // its first value.
    EXPECT_EQ(custom[16], colors::rgb(16, 32, 48));

    // Cancelled: neither the colour nor the custom colours change.
    answerColour(QColor(9, 9, 9), false, [](QColorDialog &) { QColorDialog::setCustomColor(0, QColor(7, 7, 7)); });
    EXPECT_EQ(chooseColor(nullptr, colour, custom), 0);
    EXPECT_EQ(colour, colors::rgb(1, 2, 250));
    // The cancelled callback did change the dialog's static slot 0 to (7, 7, 7); the array must
    // not take that over.
    EXPECT_EQ(custom[0], colors::rgb(0, 0, 0));
    // The next use starts from the array again, not from the cancelled change.
    answerColour(QColor(9, 9, 9), false,
                 [](QColorDialog &) { EXPECT_EQ(QColorDialog::customColor(0), QColor(0, 0, 0)); });
    // The check sits in the callback, so the return value is not looked at.
    chooseColor(nullptr, colour, custom);
}
