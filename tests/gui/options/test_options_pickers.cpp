// The file, folder and colour pickers behind the options dialog's buttons.
#include "OptionsDialogTest.h"

#include "core/platform/Color.h"
#include "core/platform/OpenFolder.h"
#include "gui/dialogs/Pickers.h"
#include "gui/options/ColorButton.h"
#include "support/DialogAnswers.h"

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

using dialoganswers::answerColour;
using dialoganswers::answerFileDialog;

// Writes one byte so that a picker can be answered with a file that exists. A failed open is
// recorded with EXPECT_TRUE because ASSERT_TRUE needs a function returning void, so the path is
// returned either way. The file is closed when f goes out of scope, before the caller uses the
// path.
QString makeFile(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    return path;
}

using OptionsDialogPickersTest = OptionsDialogTest;

} // namespace

TEST_F(OptionsDialogPickersTest, FolderButtonsFillTheirBoxUnlessCancelled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    dlg().showPage(0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        dlg().folderBox(i)->setText(QStringLiteral("before"));
        // The answer is prepared before the click, since the click itself opens the dialog. An
        // empty path stands for cancelling, so the box must still hold "before".
        answerFileDialog(QString());
        QTest::mouseClick(dlg().folderPickButton(i), Qt::LeftButton);
        EXPECT_EQ(dlg().folderBox(i)->text(), QStringLiteral("before"));

        const QString folder = dir.filePath(QString::number(i));
        // The folder is made first, so that the answer names one that exists.
        ASSERT_TRUE(QDir().mkpath(folder));
        answerFileDialog(folder, [](QFileDialog &fd) {
            EXPECT_EQ(fd.windowTitle(), QStringLiteral("フォルダーを選択してください"));
        });
        QTest::mouseClick(dlg().folderPickButton(i), Qt::LeftButton);
        EXPECT_EQ(dlg().folderBox(i)->text(), folder);
        // The same dialog serves both rounds. In round 0 box 1 is still untouched and empty; in
        // round 1 box 0 must still hold the folder "0" picked in round 0.
        EXPECT_EQ(dlg().folderBox(1 - i)->text(), i == 0 ? QString() : dir.filePath(QStringLiteral("0")));
    }
}

TEST_F(OptionsDialogPickersTest, FilePickersFillTheBoxOfTheirIndex)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One row per button: where it is found and what its dialog must look like. The same steps
    // then run over the sound and picture pickers alike.
    struct Picker
    {
        QPushButton *button;
        QLineEdit *box;
        int page;
        int soundFrame; // page 4's frame holding it, -1 for none
        QString title;
        QStringList filters;
    };
    // The last parentheses of a Qt name filter hold the patterns, here in both letter cases; the
    // earlier ones are part of the label. The lists are compared whole, so their order counts too.
    const QStringList sounds = {QStringLiteral("Waveサウンド(*.wav) (*.wav *.WAV)"),
                                QStringLiteral("MP3サウンド(*.mp3) (*.mp3 *.MP3)"),
                                QStringLiteral("MIDIシーケンス(*.mid) (*.mid *.MID)")};
    const QStringList pictures = {QStringLiteral("ビットマップ(*.bmp) (*.bmp *.BMP)"),
                                  QStringLiteral("GIF画像(*.gif) (*.gif *.GIF)"),
                                  QStringLiteral("JPEG画像(*.jpg) (*.jpg *.JPG)")};
    QList<Picker> pickers;
    // Indexed by sound number: 0 and 1 are in no frame, 3 to 6 in frame 0, 7 to 10 in frame 1. The
    // entry for 2 just keeps the positions right.
    const int kFrameOf[11] = {-1, -1, -1, 0, 0, 0, 0, 1, 1, 1, 1};
    EXPECT_EQ(dlg().soundFileButton(2), nullptr); // there is no sound 2
    EXPECT_EQ(dlg().soundFileBox(2), nullptr);
    // 2 must be left out: its button is null and would be dereferenced by objectName() below.
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10})
        pickers.append({dlg().soundFileButton(i), dlg().soundFileBox(i), 4, kFrameOf[i],
                        QStringLiteral("サウンドの選択"), sounds});
    for (int i = 0; i < 3; ++i)
        pickers.append(
            {dlg().pictureFileButton(i), dlg().pictureFileBox(i), 1, -1, QStringLiteral("パネル画像の選択"), pictures});

    dlg().panelPictureOption(1)->click(); // the picture frames are shown for individual panels
    for (const Picker &p : pickers) {
        SCOPED_TRACE(p.button->objectName().toStdString());
        // A widget counts as visible only when its parents are shown too, so the page and then the
        // frame come before the check and the clicks.
        dlg().showPage(p.page);
        if (p.soundFrame >= 0)
            dlg().showSoundFrame(p.soundFrame);
        ASSERT_TRUE(p.button->isVisible());

        p.box->setText(QStringLiteral("keep"));
        answerFileDialog(QString());
        QTest::mouseClick(p.button, Qt::LeftButton);
        EXPECT_EQ(p.box->text(), QStringLiteral("keep"));

        // Naming the file after the button lets the closing loop work out each expected path again
        // from the button alone.
        const QString file = makeFile(dir, p.button->objectName() + QStringLiteral(".dat"));
        // Capturing p by reference is enough, as the check runs during the click below, within the
        // same round.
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

TEST_F(OptionsDialogPickersTest, ColourButtonsTakeTheChosenColourUnlessCancelled)
{
    dlg().ticketLabelsBox()->setChecked(true);
    // Each button is paired with the page that must be shown before it is clicked.
    const QList<std::pair<int, ColorButton *>> buttons = {
        {1, dlg().ticketLabelColorButton(0)}, {1, dlg().ticketLabelColorButton(1)},
        {1, dlg().ticketLabelColorButton(2)}, {2, dlg().digitColorButton(0)},
        {2, dlg().digitColorButton(1)},       {2, dlg().digitColorButton(2)},
        {3, dlg().stopNameColorButton(0)},    {3, dlg().stopNameColorButton(1)},
    };
    int n = 0;
    for (const auto &[page, button] : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        dlg().showPage(page);
        const qint32 before = button->color();
        // A colour is supplied but refused, so the button must ignore it and keep its own.
        answerColour(QColor(10, 20, 30), false);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(button->color(), before);

        // Red and blue move with n, from (40, 50, 60) for the first button to (47, 50, 67) for the
        // eighth, so no two buttons are given the same colour.
        const QColor chosen(40 + n, 50, 60 + n);
        // The dialog must open on the button's present colour. That is still the value in before,
        // because the cancelled pick changed nothing.
        answerColour(chosen, true,
                     [before](QColorDialog &cd) { EXPECT_EQ(colors::fromQColor(cd.currentColor()), before); });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(button->color(), colors::fromQColor(chosen));
        // Checks the painted face as well as the stored value; an exact match needs a plain fill
        // at the centre.
        EXPECT_EQ(button->grab().toImage().pixelColor(button->rect().center()), chosen);
        ++n;
    }
}

TEST_F(OptionsDialogPickersTest, CustomColoursLiveAcrossPicks)
{
    dlg().showPage(3);
    // Qt's custom colours are static and shared by the whole application. Writing slot 2 while the
    // dialog is open stands in for the user defining one there; accepting must then carry it into
    // the settings.
    answerColour(QColor(1, 1, 1), true, [](QColorDialog &) { QColorDialog::setCustomColor(2, QColor(33, 44, 55)); });
    QTest::mouseClick(dlg().stopNameColorButton(0), Qt::LeftButton);
    EXPECT_EQ(settings().customColors()[2], colors::rgb(33, 44, 55));
    // Something else touches Qt's own slots in between; the settings' colours win.
    QColorDialog::setCustomColor(2, QColor(0, 0, 0));
    // Slot 2 was just made black, so seeing (33, 44, 55) means the settings were copied into Qt's
    // slots before the dialog opened. The check runs inside the dialog, so a cancelled pick will
    // do.
    answerColour(QColor(1, 1, 1), false,
                 [](QColorDialog &) { EXPECT_EQ(QColorDialog::customColor(2), QColor(33, 44, 55)); });
    QTest::mouseClick(dlg().stopNameColorButton(1), Qt::LeftButton);
    // A colour loaded from the settings file is offered at the next pick;
    // the seventeenth is kept as it is.
    SettingsRecord loaded = settings().record();
    // Qt has sixteen custom slots, so index 15 is the last one it can offer. Index 16 has no slot
    // there, and copying the colours back after the accepted pick must leave it alone.
    loaded.customColors[15] = colors::rgb(1, 2, 3);
    loaded.customColors[16] = colors::rgb(4, 5, 6);
    ASSERT_EQ(settings().apply(loaded).outcome, Settings::LoadResult::Outcome::Loaded);
    answerColour(QColor(1, 1, 1), true,
                 [](QColorDialog &) { EXPECT_EQ(QColorDialog::customColor(15), QColor(1, 2, 3)); });
    QTest::mouseClick(dlg().stopNameColorButton(1), Qt::LeftButton);
    EXPECT_EQ(settings().customColors()[16], colors::rgb(4, 5, 6));
}

TEST_F(OptionsDialogPickersTest, FolderOpeningRefusesAnythingButAFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The space, the Japanese text and above all the '#' test the conversion to a URL: an
    // unescaped '#' would start a fragment and cut "#1" off the path.
    const QString folder = dir.filePath(QStringLiteral("運賃 データ#1"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = makeFile(dir, QStringLiteral("12.hy3"));

    QList<QUrl> opened;
    // The hook notes the URL in a local list, where the test can count and compare it.
    shell::setOpenFolderHook([&opened](const QUrl &u) { opened.append(u); });
    struct Case
    {
        QString text;
        bool opens;
    };
    // The refused rows include an existing file, URLs in place of plain paths, and a folder name
    // followed by a null character, which would look like the real folder to code that stops at
    // the null.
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
    dlg().showPage(0);
    for (const Case &c : kCases) {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(c.text.toStdString() + " box " + std::to_string(i));
            // Emptied for each click, so that a size of 1 counts this click alone.
            opened.clear();
            dlg().folderBox(i)->setText(c.text);
            QTest::mouseClick(dlg().openFolderButton(i), Qt::LeftButton);
            if (c.opens) {
                ASSERT_EQ(opened.size(), 1);
                EXPECT_EQ(opened.first(), QUrl::fromLocalFile(folder));
                // Turning the URL back into a path shows that the special characters came through
                // unchanged.
                EXPECT_EQ(opened.first().toLocalFile(), folder);
            } else {
                EXPECT_TRUE(opened.isEmpty());
            }
        }
    }
    EXPECT_TRUE(modal::records().isEmpty()); // failures are silent
    // The hook refers to the local list, so it is removed before that list goes out of scope.
    shell::setOpenFolderHook(nullptr);
}
