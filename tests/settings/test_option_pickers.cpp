// The file, folder and colour pickers, alone and behind the options dialog's buttons.
#include "OptionDialogFixture.h"

#include "core/platform/Color.h"
#include "core/platform/OpenFolder.h"
#include "gui/dialogs/Pickers.h"
#include "gui/options/ColorButton.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives the file, folder and colour dialogs without a user. A test first queues an answer with
// modal::pushHandler, then calls a picker or clicks a dialog button, and the queued handler
// inspects the dialog and accepts or rejects it. The answer must be queued before the call that
// opens the dialog. Most picker tests pair a cancelled dialog, which must change nothing, with an
// accepted one, whose result must reach the right box or button. The tests also cover the
// conversion of filter strings, the custom colours kept in the settings record and the opening of
// folders.
QString nul()
{
    // A string of length 1 holding the character 0; an empty string would add no separator when
    // joined to others.
    return QString(QChar(0));
}

// Queues an answer for the next file or folder dialog: the dialog is checked
// by inspect, then the path is chosen (or the dialog is cancelled when empty).
void answerFileDialog(const QString &path, std::function<void(QFileDialog &)> inspect = {})
{
    // Captures by copy, since the handler runs after this function has returned and its arguments
    // are gone.
    modal::pushHandler([path, inspect](QDialog &d) {
        auto *fd = qobject_cast<QFileDialog *>(&d);
        // The lambda returns a value, so a fatal ASSERT, which returns nothing, cannot be used;
        // the null test after it does that job and rejects the unexpected dialog.
        EXPECT_NE(fd, nullptr);
        if (!fd)
            return int(QDialog::Rejected);
        // Calling an empty std::function would throw, so the default argument has to be skipped.
        // The inspection comes before the selection and sees the dialog as the picker set it up.
        if (inspect)
            inspect(*fd);
        if (path.isEmpty())
            return int(QDialog::Rejected);
        fd->selectFile(path);
        return int(QDialog::Accepted);
    });
}

// Takes the decision as a flag of its own, since a colour has no empty value that could stand for
// cancelling as the empty path does for files.
void answerColour(const QColor &chosen, bool accept, std::function<void(QColorDialog &)> inspect = {})
{
    modal::pushHandler([=](QDialog &d) {
        auto *cd = qobject_cast<QColorDialog *>(&d);
        EXPECT_NE(cd, nullptr);
        if (!cd)
            return int(QDialog::Rejected);
        if (inspect)
            inspect(*cd);
        // Set even when the dialog is then rejected, so a picker that ignored the result and took
        // the current colour would be caught.
        cd->setCurrentColor(chosen);
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    });
}

// Puts a small real file into the folder, because the file dialog is set to accept existing files
// only. The file is closed when f goes out of scope, before the caller uses the path.
QString makeFile(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    return path;
}

} // namespace

TEST(NameFilters, WindowsPairsBecomeQtFilters)
{
    struct Case
    {
        // Pairs of description and pattern, separated by a character 0, with one more at the end
        // of the list.
        QString filter;
        QStringList expected;
    };
    // The whole pattern list follows the description in brackets, each pattern with its other case
    // added: *.4SP becomes "*.4SP *.4sp". Without both forms, files could be missed where names
    // are case-sensitive. A pattern already in the description stays there, so it appears twice.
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

TEST(Pickers, FileDialogReturnsTheChosenFileOrNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString chosen = makeFile(dir, QStringLiteral("発車.wav"));
    const QString filter = QStringLiteral("Waveサウンド(*.wav)") + nul() + QStringLiteral("*.wav") + nul() + nul();

    answerFileDialog(chosen, [](QFileDialog &fd) {
        EXPECT_EQ(fd.windowTitle(), QStringLiteral("サウンドの選択"));
        EXPECT_TRUE(fd.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(fd.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(fd.nameFilters(), QStringList{QStringLiteral("Waveサウンド(*.wav) (*.wav *.WAV)")});
    });
    EXPECT_EQ(chooseFile(nullptr, 0, filter, QString(), QStringLiteral("サウンドの選択")), chosen);

    answerFileDialog(QString());
    EXPECT_EQ(chooseFile(nullptr, 0, filter, QString(), QStringLiteral("サウンドの選択")), QString());
    // Both queued answers were used, which shows that each call really opened a dialog.
    EXPECT_EQ(modal::pendingCount(), 0);
}

TEST(Pickers, FolderDialogReturnsTheChosenFolderOrNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("運賃"));
    // The folder must exist before the dialog can select it.
    ASSERT_TRUE(QDir().mkpath(folder));

    answerFileDialog(folder, [](QFileDialog &fd) {
        EXPECT_EQ(fd.windowTitle(), QStringLiteral("フォルダーを選択してください"));
        EXPECT_EQ(fd.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(fd.testOption(QFileDialog::DontUseNativeDialog));
    });
    EXPECT_EQ(chooseFolder(nullptr, QStringLiteral("フォルダーを選択してください")), folder);
    answerFileDialog(QString());
    // Cancelling gives an empty text, the same sign for "nothing chosen" as with files.
    EXPECT_EQ(chooseFolder(nullptr, QStringLiteral("フォルダーを選択してください")), QString());
}

TEST(Pickers, ColourDialogMapsSixteenCustomColoursAndKeepsTheSeventeenth)
{
    // Filled with (i, 2i, 3i), so a slot that is shifted or swapped shows at once: slot 4 is (4,
    // 8, 12) and slot 16 is (16, 32, 48).
    qint32 custom[kCustomColorCount];
    for (int i = 0; i < kCustomColorCount; ++i)
        custom[i] = colors::rgb(i, 2 * i, 3 * i);
    qint32 colour = colors::rgb(10, 20, 30);

    answerColour(QColor(1, 2, 250), true, [](QColorDialog &cd) {
        EXPECT_EQ(cd.currentColor(), QColor(10, 20, 30));
        EXPECT_TRUE(cd.testOption(QColorDialog::DontUseNativeDialog));
        // Qt's custom colours are static, shared by all colour dialogs, so the picker has to load
        // the array into them before the dialog runs.
        for (int i = 0; i < kShownCustomColors; ++i)
            EXPECT_EQ(QColorDialog::customColor(i), QColor(i, 2 * i, 3 * i)) << i;
        QColorDialog::setCustomColor(5, QColor(200, 100, 50)); // the user changes a slot
    });
    // Returns 1 on acceptance and writes the choice back through the colour and custom arguments.
    EXPECT_EQ(chooseColor(nullptr, colour, custom), 1);
    EXPECT_EQ(colour, colors::rgb(1, 2, 250));
    // The changed slot was copied back, its neighbour kept its value, and the seventeenth entry,
    // which the dialog does not show, was left alone.
    EXPECT_EQ(custom[5], colors::rgb(200, 100, 50));
    EXPECT_EQ(custom[4], colors::rgb(4, 8, 12));
    EXPECT_EQ(custom[16], colors::rgb(16, 32, 48));

    // Cancelled: neither the colour nor the custom colours change.
    answerColour(QColor(9, 9, 9), false, [](QColorDialog &) { QColorDialog::setCustomColor(0, QColor(7, 7, 7)); });
    EXPECT_EQ(chooseColor(nullptr, colour, custom), 0);
    EXPECT_EQ(colour, colors::rgb(1, 2, 250));
    // Slot 0 was changed in Qt's own store during the dialog, but a cancelled dialog must not copy
    // it back.
    EXPECT_EQ(custom[0], colors::rgb(0, 0, 0));
    // The next use starts from the array again, not from the cancelled change.
    answerColour(QColor(9, 9, 9), false,
                 [](QColorDialog &) { EXPECT_EQ(QColorDialog::customColor(0), QColor(0, 0, 0)); });
    chooseColor(nullptr, colour, custom);
}

TEST_F(OptionDialogTest, FolderButtonsFillTheirBoxUnlessCancelled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    dlg().Option1_Click(0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        dlg().Text2(i)->setText(QStringLiteral("before"));
        // The cancelled round comes first, while the box still holds the marker text that must
        // survive.
        answerFileDialog(QString());
        QTest::mouseClick(dlg().Command3(i), Qt::LeftButton);
        EXPECT_EQ(dlg().Text2(i)->text(), QStringLiteral("before"));

        const QString folder = dir.filePath(QString::number(i));
        ASSERT_TRUE(QDir().mkpath(folder));
        answerFileDialog(folder, [](QFileDialog &fd) {
            EXPECT_EQ(fd.windowTitle(), QStringLiteral("フォルダーを選択してください"));
        });
        QTest::mouseClick(dlg().Command3(i), Qt::LeftButton);
        EXPECT_EQ(dlg().Text2(i)->text(), folder);
        // The other box must not move: in the first round box 1 is still empty, in the second box
        // 0 holds the folder chosen a round earlier.
        EXPECT_EQ(dlg().Text2(1 - i)->text(), i == 0 ? QString() : dir.filePath(QStringLiteral("0")));
    }
}

TEST_F(OptionDialogTest, FilePickersFillTheBoxOfTheirIndex)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Picker
    {
        // Button and box must belong to the same index; page and soundFrame say what has to be
        // opened before the button can be clicked.
        QPushButton *button;
        QLineEdit *box;
        int page;
        int soundFrame; // page 4's frame holding it, -1 for none
        QString title;
        QStringList filters;
    };
    const QStringList sounds = {QStringLiteral("Waveサウンド(*.wav) (*.wav *.WAV)"),
                                QStringLiteral("MP3サウンド(*.mp3) (*.mp3 *.MP3)"),
                                QStringLiteral("MIDIシーケンス(*.mid) (*.mid *.MID)")};
    const QStringList pictures = {QStringLiteral("ビットマップ(*.bmp) (*.bmp *.BMP)"),
                                  QStringLiteral("GIF画像(*.gif) (*.gif *.GIF)"),
                                  QStringLiteral("JPEG画像(*.jpg) (*.jpg *.JPG)")};
    QList<Picker> pickers;
    // Indexed by sound number: sounds 3 to 6 are in frame 0, sounds 7 to 10 in frame 1, and 0 and
    // 1 are outside both. The entry for 2 only keeps the positions right, as no such sound exists.
    const int kFrameOf[11] = {-1, -1, -1, 0, 0, 0, 0, 1, 1, 1, 1};
    EXPECT_EQ(dlg().cmdSelectSound(2), nullptr); // there is no sound 2
    EXPECT_EQ(dlg().txtSelectSound(2), nullptr);
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10})
        pickers.append({dlg().cmdSelectSound(i), dlg().txtSelectSound(i), 4, kFrameOf[i],
                        QStringLiteral("サウンドの選択"), sounds});
    for (int i = 0; i < 3; ++i)
        pickers.append(
            {dlg().Command6(i), dlg().txtSelectPanel(i), 1, -1, QStringLiteral("パネル画像の選択"), pictures});

    dlg().Option3(1)->click(); // the picture frames are shown for individual panels
    for (const Picker &p : pickers) {
        SCOPED_TRACE(p.button->objectName().toStdString());
        dlg().Option1_Click(p.page);
        // Frames share page 4, so the one holding the button must be brought up after the page.
        if (p.soundFrame >= 0)
            dlg().Option5_Click(p.soundFrame);
        ASSERT_TRUE(p.button->isVisible());

        // A marker text that a cancelled dialog must leave standing.
        p.box->setText(QStringLiteral("keep"));
        answerFileDialog(QString());
        QTest::mouseClick(p.button, Qt::LeftButton);
        EXPECT_EQ(p.box->text(), QStringLiteral("keep"));

        // The button's object name makes the file name unique, which lets the closing loop tell
        // whether one picker wrote into another's box.
        const QString file = makeFile(dir, p.button->objectName() + QStringLiteral(".dat"));
        // Capturing p by reference works because the handler runs during the click below, while p
        // still exists.
        answerFileDialog(file, [&p](QFileDialog &fd) {
            EXPECT_EQ(fd.windowTitle(), p.title);
            EXPECT_EQ(fd.nameFilters(), p.filters);
        });
        QTest::mouseClick(p.button, Qt::LeftButton);
        EXPECT_EQ(p.box->text(), file);
    }
    // Each picker filled only its own box.
    for (const Picker &p : pickers)
        EXPECT_EQ(p.box->text(), dir.filePath(p.button->objectName() + QStringLiteral(".dat")));
}

TEST_F(OptionDialogTest, ColourButtonsTakeTheChosenColourUnlessCancelled)
{
    // Without this the frame around the Command5 buttons is barred, and clicks on them would open
    // no dialog, leaving the queued answers unused.
    dlg().Check1()->setChecked(true);
    // The number is the page on which the button is found.
    const QList<std::pair<int, ColorButton *>> buttons = {
        {1, dlg().Command5(0)}, {1, dlg().Command5(1)}, {1, dlg().Command5(2)}, {2, dlg().Command8(0)},
        {2, dlg().Command8(1)}, {2, dlg().Command8(2)}, {3, dlg().Command9(0)}, {3, dlg().Command9(1)},
    };
    int n = 0;
    for (const auto &[page, button] : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        dlg().Option1_Click(page);
        const qint32 before = button->color();
        answerColour(QColor(10, 20, 30), false);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(button->color(), before);

        // Gives each button a colour of its own: (40, 50, 60) for the first, (47, 50, 67) for the
        // eighth.
        const QColor chosen(40 + n, 50, 60 + n);
        // The dialog must open at the colour the button has now, not at the one offered in the
        // cancelled round.
        answerColour(chosen, true,
                     [before](QColorDialog &cd) { EXPECT_EQ(colors::fromQColor(cd.currentColor()), before); });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(button->color(), colors::fromQColor(chosen));
        // Checks the painted result as well as the stored value, at the middle of the button.
        EXPECT_EQ(button->grab().toImage().pixelColor(button->rect().center()), chosen);
        ++n;
    }
}

TEST_F(OptionDialogTest, CustomColoursLiveAcrossPicks)
{
    dlg().Option1_Click(3);
    answerColour(QColor(1, 1, 1), true, [](QColorDialog &) { QColorDialog::setCustomColor(2, QColor(33, 44, 55)); });
    QTest::mouseClick(dlg().Command9(0), Qt::LeftButton);
    // An accepted pick writes the changed slot into the settings record, from where the next pick
    // takes it.
    EXPECT_EQ(settingsio::settingsRecord().customColors[2], colors::rgb(33, 44, 55));
    // Something else touches Qt's own slots in between; the dialog's store wins.
    QColorDialog::setCustomColor(2, QColor(0, 0, 0));
    answerColour(QColor(1, 1, 1), false,
                 [](QColorDialog &) { EXPECT_EQ(QColorDialog::customColor(2), QColor(33, 44, 55)); });
    // Uses the other button on purpose: the custom colours belong to the settings record, not to a
    // single button.
    QTest::mouseClick(dlg().Command9(1), Qt::LeftButton);
    // A colour loaded from the settings file is offered at the next pick;
    // the seventeenth is kept as it is.
    settingsio::settingsRecord().customColors[15] = colors::rgb(1, 2, 3);
    // Slot 15 is the last one the dialog shows; slot 16 has no place in it, so the accepted pick
    // must leave this value as it was.
    settingsio::settingsRecord().customColors[16] = colors::rgb(4, 5, 6);
    answerColour(QColor(1, 1, 1), true,
                 [](QColorDialog &) { EXPECT_EQ(QColorDialog::customColor(15), QColor(1, 2, 3)); });
    QTest::mouseClick(dlg().Command9(1), Qt::LeftButton);
    EXPECT_EQ(settingsio::settingsRecord().customColors[16], colors::rgb(4, 5, 6));
}

TEST_F(OptionDialogTest, FolderOpeningRefusesAnythingButAFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The space, the '#' and the Japanese characters all need care when the path is turned into a
    // URL.
    const QString folder = dir.filePath(QStringLiteral("運賃 データ#1"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = makeFile(dir, QStringLiteral("12.hy3"));

    QList<QUrl> opened;
    // The hook records the URL for the checks below. It holds a reference to a local list, so it
    // must be removed before the test ends.
    shell::setOpenFolderHook([&opened](const QUrl &u) { opened.append(u); });
    struct Case
    {
        QString text;
        bool opens;
    };
    const Case kCases[] = {
        {folder, true},
        {file, false},
        {QStringLiteral("/bin/sh"), false},
        {QStringLiteral("https://example.com/"), false},
        {QStringLiteral("file://") + folder, false},
        {QString(), false},
        {dir.filePath(QStringLiteral("missing")), false},
        {folder + QChar(0) + QStringLiteral("x"), false},
    };
    dlg().Option1_Click(0);
    for (const Case &c : kCases) {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(c.text.toStdString() + " box " + std::to_string(i));
            // Emptied before each click, so that an opening from the round before cannot count for
            // this one.
            opened.clear();
            dlg().Text2(i)->setText(c.text);
            QTest::mouseClick(dlg().Command10(i), Qt::LeftButton);
            if (c.opens) {
                // Must stop the test on a mismatch, as first() on an empty list is not allowed.
                ASSERT_EQ(opened.size(), 1);
                EXPECT_EQ(opened.first(), QUrl::fromLocalFile(folder));
                // The way back to a path proves that '#' was encoded; taken as the start of a URL
                // fragment, it would cut the folder name short.
                EXPECT_EQ(opened.first().toLocalFile(), folder);
            } else {
                EXPECT_TRUE(opened.isEmpty());
            }
        }
    }
    EXPECT_TRUE(modal::records().isEmpty()); // failures are silent
    shell::setOpenFolderHook(nullptr);
}
