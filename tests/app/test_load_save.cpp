// The settings load at start-up and the save at quit, through the real
// windows: what a file restores, what a damaged file does, and what a save
// writes.
#include "support/ProgramTest.h"

#include "core/stopname/StopNameScroll.h"
#include "gui/options/ColorButton.h"
#include "gui/panel/PanelWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <sys/stat.h>

namespace {

using LoadSave = ProgramTest;

// The ending that marks a load error. The save's message has no module line, and the failed-save
// test checks that it is absent.
const QString kLoadModule = QStringLiteral("\r\nモジュール:mdlIniIo.LoadIni()");

// Reads the cell's text form, where a space stands for an unlit position; a cell with no positions
// at all would count as blank too.
bool cellIsBlank(const SevenSegmentCell *cell)
{
    for (QChar c : cell->litPositions())
        if (c != u' ')
            return false;
    return true;
}

// True when no pixel of the cell's face has its lit colour.
bool faceShowsNoLitSegment(const SevenSegmentCell *cell)
{
    // In this format pixel() returns fully opaque values, so they compare directly with
    // QColor::rgb(). Only an exact match counts: a pixel blended with the background would not be
    // noticed.
    const QImage face = cell->face().convertToFormat(QImage::Format_RGB32);
    const QRgb lit = colors::toQColor(cell->litColor()).rgb();
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            if (face.pixel(x, y) == lit)
                return false;
    return true;
}

// A missing file is the ordinary first start, so the load must end silently with the options equal
// to the start-up record as a whole.
TEST_F(LoadSave, NoFileLeavesEveryStartupValueWithoutAMessage)
{
    start();
    EXPECT_TRUE(modal::records().isEmpty());
    EXPECT_EQ(settings().record().options, SettingsRecord::startup().options);
    EXPECT_EQ(optionsDialog().fixedDateLabel()->text(), QStringLiteral("2026/04/01")) << "the date of the day";
    // 1 is the lowest position of the speed bar, so this is its start-up value and not an unset
    // zero.
    EXPECT_EQ(panel().scrollSpeedBar()->value(), 1);
    EXPECT_EQ(panel().scrollRestBar()->value(), 0);
    EXPECT_EQ(board().pos(), QPoint(0, 0));
}

// An installed program: K100 with the shipped files under share/kestrova
// beside it, samples and plugins.
class InstalledLoadSave : public ProgramTest
{
protected:
    // The folders must exist before a test calls start(), because the start is what points the
    // options at them.
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(samples()));
        ASSERT_TRUE(QDir().mkpath(plugins()));
    }
    QString samples() const { return m_dir.filePath(QStringLiteral("share/kestrova/samples")); }
    QString plugins() const { return m_dir.filePath(QStringLiteral("share/kestrova/plugins")); }

    // The folder the next file or folder dialog opens in; the dialog is cancelled.
    void expectNextPickerIn(const QString &folder, const QString &selected = QString())
    {
        // The handler waits for the next dialog, so it has to be pushed before the click that
        // opens the picker. It captures by value because it runs after this function has returned.
        modal::pushHandler([folder, selected](QDialog &d) {
            auto *fd = qobject_cast<QFileDialog *>(&d);
            // EXPECT and not ASSERT, since ASSERT returns without a value and the handler must
            // return an int; the if below then guards the pointer.
            EXPECT_NE(fd, nullptr);
            if (fd) {
                // cleanPath drops doubled or trailing separators, so that only a different folder
                // fails the comparison.
                EXPECT_EQ(QDir::cleanPath(fd->directory().absolutePath()), folder);
                if (!selected.isEmpty()) {
                    EXPECT_EQ(fd->selectedFiles(), QStringList{selected});
                }
            }
            return int(QDialog::Rejected);
        });
    }
};

// With no settings file both folder options start at the samples folder, and the plugin picker
// opens at the plugins folder although no plugin is chosen.
TEST_F(InstalledLoadSave, AFirstStartPointsTheFoldersAndPickersAtTheShippedFiles)
{
    start();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(settings().options().fareFolder, samples());
    EXPECT_EQ(settings().options().tapeFolder, samples());
    OptionsDialog &o = optionsDialog();
    EXPECT_EQ(o.folderBox(0)->text(), samples());
    EXPECT_EQ(o.folderBox(1)->text(), samples());
    expectNextPickerIn(samples());
    o.folderPickButton(0)->click();
    o.previewUsedBox()->click(); // the plugin frame is shown and enabled
    expectNextPickerIn(plugins());
    o.pluginPickButton()->click();
    // Zero pending handlers proves that both pickers really opened; without this check a button
    // that did nothing would pass unnoticed.
    EXPECT_EQ(modal::pendingCount(), 0);
    EXPECT_EQ(o.folderBox(0)->text(), samples()) << "a cancelled picker changes nothing";

    // The quit saves them: the next start reads them from the file.
    ASSERT_TRUE(closePanel(modal::Yes));
    EXPECT_EQ(savedRecord().options.fareFolder, samples());
    EXPECT_EQ(savedRecord().options.tapeFolder, samples());
}

// The shipped folders are defaults for a first start only. Once a file exists its values count,
// even an empty fare folder, which must stay empty in the box and is not filled in with the
// samples path.
TEST_F(InstalledLoadSave, AnExistingFileKeepsItsFoldersAndThePickersFollowThem)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString plugin = elsewhere.filePath(QStringLiteral("mine.4SP"));
    QFile f(plugin);
    // An empty file is enough: the picker only has to find and select the name, and a file that is
    // no plugin brings no message at the load.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    SettingsRecord r = SettingsRecord::startup();
    r.options.tapeFolder = elsewhere.path();
    r.options.ticketPluginPath = plugin;
    writeSettings(r);
    start();
    EXPECT_TRUE(messages().isEmpty());
    OptionsDialog &o = optionsDialog();
    EXPECT_EQ(o.folderBox(0)->text(), QString()) << "the file says: the current folder";
    EXPECT_EQ(o.folderBox(1)->text(), elsewhere.path());
    expectNextPickerIn(elsewhere.path());
    o.folderPickButton(1)->click();
    o.previewUsedBox()->click();
    expectNextPickerIn(elsewhere.path(), plugin);
    o.pluginPickButton()->click();
    // An empty folder box has nothing to follow: its picker opens at the samples.
    expectNextPickerIn(samples());
    o.folderPickButton(0)->click();
    EXPECT_EQ(modal::pendingCount(), 0);
}

// A quit without any change still creates the file, and its content is the start-up record with
// the two window positions filled in.
TEST_F(LoadSave, QuitWithoutAFileWritesTheStartupRecord)
{
    start();
    // The test does not choose the panel's place, so it is taken from the window before the quit
    // and used to build the expected record.
    const QPoint panelAt = panel().pos();
    ASSERT_TRUE(closePanel(modal::Yes));

    // 538 fixed bytes, and the one text that is not empty: the date of the day.
    EXPECT_EQ(settingsBytes().size(), kSettingsFixedBytes + 10);
    SettingsRecord expected = SettingsRecord::startup();
    // The file stores positions in twips, 15 to a pixel: a panel at x = 300 is saved as 4500.
    expected.panel.left = panelAt.x() * 15;
    expected.panel.top = panelAt.y() * 15;
    expected.board = {0, 0};
    EXPECT_EQ(savedRecord(), expected);
}

// Values different from the start-up ones in every kind of control of the
// options dialog (left with "OK"), the panel, the board, the cells and the
// custom colours.
void changeEverything(OptionsDialog &o, ControlPanel &c, FareBoard &b, Settings &settings)
{
    // Fills the dialog from the current settings first, so the controls not touched below keep
    // their present values when OK takes everything over.
    o.showOptions(settings.options());
    o.folderBox(0)->setText(QStringLiteral("/data/運賃"));
    o.ticketLabelsBox()->setChecked(false);
    o.ticketLabelColorButton(1)->setColor(colors::rgb(1, 2, 3));
    o.ticketLabelStyleList()->setCurrentIndex(3);
    o.leadingZeroBox()->setChecked(true);
    // Options 1 and 2 belong to different groups, the panel choice and the ON1 picture, so
    // checking the second does not clear the first.
    o.panelPictureOption(1)->setChecked(true);
    o.panelPictureOption(2)->setChecked(true);
    o.digitColorButton(2)->setColor(colors::rgb(10, 200, 30));
    o.infoDigitBox(3)->setChecked(true);
    o.infoDigitList(4)->setCurrentIndex(149);
    o.infoDigitList(3)->setCurrentIndex(12);
    o.stopNameColorButton(0)->setColor(colors::rgb(0, 0, 64));
    o.fontList()->setCurrentIndex(2);
    o.boldBox()->setChecked(true);
    o.soundFileBox(7)->setText(QStringLiteral("step.wav"));
    o.stepPlaybackOption(0)->setChecked(true);
    o.soundRuleOption(3)->setChecked(true);
    o.ticketDateOption(2)->setChecked(true);
    o.fixedDateLabel()->setText(QStringLiteral("2021/05/06"));
    QTest::mouseClick(o.okButton(), Qt::LeftButton);

    c.scrollSpeedBar()->setValue(500);
    c.scrollRestBar()->setValue(1200);
    c.lateNightBox()->setChecked(true);
    c.previewToggle()->setChecked(true);
    QTest::mouseDClick(c.entryPanel(1), Qt::LeftButton, {}, QPoint(2, 100));
    // Saved as 4500 and 3000 twips; the board's place below becomes 600 and 450.
    c.move(300, 200);

    b.move(40, 30);
    // The order is shift, zero mode, fill zero. Three different numbers make a mix-up between the
    // fields visible in the checks after the restart.
    settings.setAllCellDigits({3, 1, 2});
    settings.customColors()[4] = 0x123456;
}

// Runs the whole round trip: change, quit, inspect the file, start again, inspect the windows,
// quit. The two files are compared byte for byte, so a value that drifts on its way through a
// control fails even where no check names it.
TEST_F(LoadSave, EverythingSavedIsRestoredAndTheSecondSaveIsByteIdentical)
{
    start();
    changeEverything(optionsDialog(), panel(), board(), settings());
    ASSERT_EQ(panel().hiddenEntryPanel(), 1) << "the double-click sent the keypad panel to the back";
    ASSERT_TRUE(closePanel(modal::Yes));
    const QByteArray first = settingsBytes();

    // The file holds what the windows held.
    const SettingsRecord saved = savedRecord();
    EXPECT_EQ(saved.options.fareFolder, QStringLiteral("/data/運賃"));
    EXPECT_EQ(saved.options.ticketLabelsShown, 0);
    EXPECT_EQ(saved.options.ticketLabelStyle, 3);
    EXPECT_EQ(saved.options.panelAutomatic, 0);
    // A selected option button is stored as -1, while a ticked check box, such as late night in
    // the panel block below, is stored as 1.
    EXPECT_EQ(saved.options.panelIndividual, -1);
    EXPECT_EQ(saved.options.infoColumnColumn, 149);
    EXPECT_EQ(saved.options.infoColumnCell, 12);
    EXPECT_EQ(saved.options.fixedDate, QStringLiteral("2021/05/06"));
    // In order: hidden entry panel, scroll speed, scroll rest, late night, preview open, left and
    // top in twips.
    EXPECT_EQ(saved.panel, (PanelBlock{1, 500, 1200, 1, 1, 4500, 3000}));
    EXPECT_EQ(saved.board, (BoardBlock{600, 450}));
    EXPECT_EQ(saved.customColors[4], 0x123456);
    for (int n = 1; n <= 50; ++n)
        EXPECT_EQ(saved.cell(n), (CellDigitSettings{3, 1, 2})) << n;
    EXPECT_EQ(saved.cellCount, 50);
    // The folder takes 10 bytes, six ASCII characters and two kanji of two bytes each; step.wav
    // takes 8 and the date 10. Counting characters instead would give 8 for the folder and a total
    // two bytes short.
    EXPECT_EQ(first.size(), kSettingsFixedBytes + 10 + 8 + 10); // three texts in Shift-JIS

    restart();
    EXPECT_TRUE(modal::records().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(program().optionsDialog(), nullptr) << "the options dialog is made when first opened";
    OptionsDialog &o = optionsDialog();
    EXPECT_EQ(o.folderBox(0)->text(), QStringLiteral("/data/運賃"));
    EXPECT_FALSE(o.ticketLabelsBox()->isChecked());
    EXPECT_EQ(o.ticketLabelColorButton(1)->color(), colors::rgb(1, 2, 3));
    EXPECT_EQ(o.ticketLabelStyleList()->currentIndex(), 3);
    EXPECT_TRUE(o.leadingZeroBox()->isChecked());
    // The untouched partners of the checked buttons are tested as well, since a restored choice
    // has to clear the other button of its group.
    EXPECT_FALSE(o.panelPictureOption(0)->isChecked());
    EXPECT_TRUE(o.panelPictureOption(1)->isChecked());
    EXPECT_TRUE(o.panelPictureOption(2)->isChecked());
    EXPECT_FALSE(o.panelPictureOption(3)->isChecked());
    EXPECT_EQ(o.infoDigitList(4)->currentIndex(), 149);
    EXPECT_EQ(o.infoDigitList(3)->currentIndex(), 12);
    EXPECT_TRUE(o.infoDigitList(3)->isEnabled()) << "the dependent enabling follows the restored check";
    EXPECT_EQ(o.fontList()->currentIndex(), 2);
    EXPECT_EQ(o.soundFileBox(7)->text(), QStringLiteral("step.wav"));
    EXPECT_TRUE(o.stepPlaybackOption(0)->isChecked());
    EXPECT_FALSE(o.stepPlaybackOption(1)->isChecked());
    EXPECT_TRUE(o.soundRuleOption(3)->isChecked());
    EXPECT_TRUE(o.ticketDateOption(2)->isChecked());
    EXPECT_EQ(o.fixedDateLabel()->text(), QStringLiteral("2021/05/06")) << "the fixed date as written";
    EXPECT_EQ(o.digitPreview()->litColor(), colors::rgb(10, 200, 30));

    EXPECT_EQ(panel().scrollSpeedBar()->value(), 500);
    EXPECT_EQ(panel().scrollRestBar()->value(), 1200);
    EXPECT_EQ(panel().scrollRestBox()->text(), QStringLiteral("1200"));
    // The display holds a speed converted from the bar position, so this shows that the restored
    // bar also reached the display and did not just move.
    EXPECT_EQ(board().stopNameDisplay()->speedThousandths(), stopname::speedForBar(500));
    EXPECT_EQ(board().stopNameDisplay()->scrollStartWait(), 1200);
    EXPECT_TRUE(panel().lateNightBox()->isChecked());
    EXPECT_TRUE(panel().previewToggle()->isChecked());
    EXPECT_EQ(panel().width(), ControlPanel::clientWidthForOuterTwips(ControlPanel::kOpenWidthTwips));
    EXPECT_EQ(panel().hiddenEntryPanel(), 1);
    EXPECT_EQ(panel().pos(), QPoint(300, 200));
    EXPECT_TRUE(panel().backlightButton(0)->isChecked());
    EXPECT_EQ(board().pos(), QPoint(40, 30));
    EXPECT_EQ(board().stopNameDisplay()->backColor(), colors::rgb(0, 0, 64));
    EXPECT_EQ(board().stopNameDisplay()->fontMode(), 2);
    EXPECT_TRUE(board().stopNameDisplay()->fontBold());
    EXPECT_FALSE(board().ticketLabel(1)->isVisible());
    EXPECT_EQ(settings().customColors()[4], 0x123456);
    // All 50 cells are checked because each has its own digit settings in the file, while the lit
    // colour is one value shared by them.
    for (int n = 1; n <= 50; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(board().cell(n)->shift(), 3);
        EXPECT_EQ(board().cell(n)->zeroMode(), 1);
        EXPECT_EQ(board().cell(n)->fillZero(), 2);
        EXPECT_EQ(board().cell(n)->litColor(), colors::rgb(10, 200, 30));
    }

    ASSERT_TRUE(closePanel(modal::Yes));
    EXPECT_EQ(settingsBytes(), first);
}

// The panel's position is part of the file, so the restart has to put the window back exactly
// where it was for the bytes to match.
TEST_F(LoadSave, ASecondSaveOfTheStartupValuesIsByteIdentical)
{
    start();
    ASSERT_TRUE(closePanel(modal::Yes));
    const QByteArray first = settingsBytes();
    restart();
    ASSERT_TRUE(closePanel(modal::Yes));
    EXPECT_EQ(settingsBytes(), first);
}

// Loading must restore how each cell treats its digits without leaving a digit on show, so the
// settings, the cell's text and the drawn face are checked separately.
TEST_F(LoadSave, EveryCellIsBlankAfterTheLoadWithItsRestoredDigitSettings)
{
    SettingsRecord r = SettingsRecord::startup();
    r.options.cellBackColor = colors::rgb(20, 20, 20);
    r.options.unlitColor = colors::rgb(60, 60, 60);
    r.options.litColor = colors::rgb(250, 40, 40);
    r.options.stopNameBackColor = colors::rgb(5, 6, 7);
    r.options.stopNameDotColor = colors::rgb(200, 100, 0);
    // Shift and zero mode add up to 3 and are therefore never equal, so swapped fields show up in
    // every cell. Cell 7, for example, gets shift 0, zero mode 3 and fill zero 1. The pattern
    // repeats after 12 cells.
    for (int n = 1; n <= 50; ++n)
        r.cell(n) =
            CellDigitSettings{static_cast<qint16>(3 - n % 4), static_cast<qint16>(n % 4), static_cast<qint16>(n % 3)};
    writeSettings(r);

    start();
    EXPECT_TRUE(modal::records().isEmpty()) << messages().join(u'|').toStdString();
    for (int n = 1; n <= 50; ++n) {
        SCOPED_TRACE(n);
        const SevenSegmentCell *cell = board().cell(n);
        EXPECT_EQ(cell->shift(), 3 - n % 4);
        EXPECT_EQ(cell->zeroMode(), n % 4);
        EXPECT_EQ(cell->fillZero(), n % 3);
        EXPECT_EQ(cell->backColor(), colors::rgb(20, 20, 20));
        EXPECT_EQ(cell->unlitColor(), colors::rgb(60, 60, 60));
        EXPECT_EQ(cell->litColor(), colors::rgb(250, 40, 40));
        EXPECT_TRUE(cellIsBlank(cell));
        // The lit colour differs from both the background and the unlit colour set above;
        // otherwise the pixel search would find it on a blank face.
        EXPECT_TRUE(faceShowsNoLitSegment(cell));
    }
    // The two clock cells take the fare cells' colours but have no digit settings of their own in
    // the record.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(board().clockCell(i)->backColor(), colors::rgb(20, 20, 20));
        EXPECT_EQ(board().clockCell(i)->litColor(), colors::rgb(250, 40, 40));
    }
    EXPECT_EQ(board().stopNameDisplay()->backColor(), colors::rgb(5, 6, 7));
    EXPECT_EQ(board().stopNameDisplay()->foreColor(), colors::rgb(200, 100, 0));
}

// An option group as the file stores it: each button's field and control.
struct OptionGroup
{
    const char *name;
    // Field numbers in rising order; position i in this list belongs to the button that
    // button(dialog, i) returns.
    QList<int> fields;
    std::function<QRadioButton *(OptionsDialog &, int)> button; // by position in the group
};

// The table is needed because the dialog's button numbers do not follow the field order. In the
// ON1 group field 13 is button 3 and field 14 is button 2, and the sound rule buttons 0 to 3 form
// two separate groups.
QList<OptionGroup> optionGroups()
{
    return {
        {"panel choice", {9, 10}, [](OptionsDialog &o, int i) { return o.panelPictureOption(i); }},
        {"OFF picture", {11, 12}, [](OptionsDialog &o, int i) { return o.panelPictureOption(i == 0 ? 7 : 6); }},
        {"ON1 picture", {13, 14}, [](OptionsDialog &o, int i) { return o.panelPictureOption(i == 0 ? 3 : 2); }},
        {"ON2 picture", {15, 16}, [](OptionsDialog &o, int i) { return o.panelPictureOption(i == 0 ? 4 : 5); }},
        {"step sound", {39, 40}, [](OptionsDialog &o, int i) { return o.soundRuleOption(i); }},
        {"step playback", {41, 42}, [](OptionsDialog &o, int i) { return o.stepPlaybackOption(i); }},
        {"pre-announcement sound", {48, 49}, [](OptionsDialog &o, int i) { return o.soundRuleOption(2 + i); }},
        {"pre-announcement playback", {50, 51}, [](OptionsDialog &o, int i) { return o.prePlaybackOption(i); }},
        {"ticket date", {58, 59, 60}, [](OptionsDialog &o, int i) { return o.ticketDateOption(i); }},
    };
}

// A file may hold 0 for all the fields of a group. That state has to survive the load, the record
// and a click on OK, with no default button slipping in.
TEST_F(LoadSave, AGroupWithNoSelectedFieldLoadsWithNoButtonSelected)
{
    for (const OptionGroup &g : optionGroups()) {
        SCOPED_TRACE(g.name);
        SettingsRecord r = SettingsRecord::startup();
        for (int f : g.fields)
            setSettingsFieldValue(r, f, 0);
        writeSettings(r);
        // One program run for each group; the file has to be written before it, because the
        // settings are read during the start.
        restart();
        EXPECT_TRUE(modal::records().isEmpty()) << messages().join(u'|').toStdString();
        for (int i = 0; i < g.fields.size(); ++i)
            EXPECT_FALSE(g.button(optionsDialog(), i)->isChecked()) << "button " << i;
        // And the save keeps it so, the dialog's "OK" too.
        const SettingsRecord kept = settings().record();
        for (int f : g.fields)
            EXPECT_EQ(settingsFieldValue(kept, f).toInt(), 0) << "field " << f;
        // OK takes the dialog's controls over into the settings, a second path by which a default
        // could replace the empty choice.
        QTest::mouseClick(optionsDialog().okButton(), Qt::LeftButton);
        for (int f : g.fields)
            EXPECT_EQ(settingsFieldValue(settings().record(), f).toInt(), 0) << "field " << f << " after OK";
    }
}

// Selecting all the fields of a group contradicts itself, as its buttons exclude each other. For
// the ticket date with 58, 59 and 60 all at -1, the button of field 60 must be checked and the
// other two clear.
TEST_F(LoadSave, InAGroupTheLastSelectedFieldWins)
{
    for (const OptionGroup &g : optionGroups()) {
        SCOPED_TRACE(g.name);
        SettingsRecord r = SettingsRecord::startup();
        for (int f : g.fields)
            setSettingsFieldValue(r, f, -1);
        writeSettings(r);
        restart();
        const int last = static_cast<int>(g.fields.size()) - 1;
        for (int i = 0; i < last; ++i)
            EXPECT_FALSE(g.button(optionsDialog(), i)->isChecked()) << "button " << i;
        EXPECT_TRUE(g.button(optionsDialog(), last)->isChecked());
    }
}

// A click on the other button of a choice is what the next save records,
// for every choice of the dialog.
TEST_F(LoadSave, AClickInAGroupSavesThatButtonAlone)
{
    start();
    OptionsDialog &o = optionsDialog();
    o.showOptions(settings().options());
    o.show();
    o.previewUsedBox()->setChecked(true); // the ticket date is chosen only with the preview in use
    for (const OptionGroup &g : optionGroups()) {
        SCOPED_TRACE(g.name);
        const int last = static_cast<int>(g.fields.size()) - 1;
        QRadioButton *b = g.button(o, last);
        // Turns the pages until the button can be seen, six at most, because a click on a hidden
        // widget would prove nothing. If no page shows it, the isChecked test below ends the test.
        for (int page = 0; page < 6 && !b->isVisibleTo(&o); ++page)
            o.showPage(page);
        // The click goes near the left edge, on the indicator. The default is the centre, which in
        // a wide button can lie beyond the text, where a radio button ignores clicks.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, 4));
        ASSERT_TRUE(b->isChecked());
        // Reads the dialog's choice before OK is pressed and converts it to the file's form, so
        // each group can be checked by field number while the dialog stays open.
        const SettingsRecord chosen = [&] {
            SettingsRecord r;
            r.options = toBlock(o.chosenOptions());
            return r;
        }();
        // Exactly one field of the group may hold -1: for the ticket date, fields 58 and 59 must
        // be 0 and field 60 must be -1.
        for (int i = 0; i <= last; ++i)
            EXPECT_EQ(settingsFieldValue(chosen, g.fields[i]).toInt(), i == last ? -1 : 0) << "field " << g.fields[i];
    }
    QTest::mouseClick(o.okButton(), Qt::LeftButton);
    EXPECT_FALSE(o.isVisible());
    // Fixed is the last of the three date rules, the one the loop clicked, now seen in the
    // settings and not only in the dialog.
    EXPECT_EQ(settings().options().ticketDateRule, TicketDateRule::Fixed) << "OK keeps the clicks";
}

// A list position past the end of its list, from a damaged file.
struct RefusedValue
{
    // Field number in the settings record, as setSettingsFieldValue takes it, with the value that
    // the load must refuse.
    int field;
    int value;
};

// The options are restored in field order and the first refused value ends the load. What came
// before it stays, and the later options, the panel and the board keep their start-up values.
TEST_F(LoadSave, ARefusedListPositionStopsTheLoadThereWithError380)
{
    // Four cases lie past the end of a list. The fifth lies below it: -1 is a combo box's index
    // for no selection, and -2 is under even that.
    for (const RefusedValue &c : {RefusedValue{7, 12}, RefusedValue{24, 50}, RefusedValue{31, 150}, RefusedValue{35, 5},
                                  RefusedValue{44, -2}}) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " = " << c.value);
        SettingsRecord r = SettingsRecord::startup();
        r.options.fareFolder = QStringLiteral("before"); // field 1, assigned before the error
        r.options.preSound3 = QStringLiteral("after");   // field 55, never reached
        setSettingsFieldValue(r, c.field, c.value);
        // Values unlike the start-up ones, so a restore that wrongly went on would show: the speed
        // bar would stand at 700 and the board at (200, 100).
        r.panel.scrollSpeed = 700;
        r.board = {3000, 1500};
        writeSettings(r);
        restart();

        // ASSERT, because first() on an empty list is not allowed.
        ASSERT_EQ(modal::records().size(), 1);
        const modal::Record &m = modal::records().first();
        EXPECT_EQ(m.text, QStringLiteral("エラー Code:380\r\n内容:") + RtError::standardDescription(380) + kLoadModule);
        EXPECT_EQ(m.title, QStringLiteral("Kestrova"));
        EXPECT_EQ(m.icon, modal::Icon::None);
        EXPECT_EQ(m.buttons, modal::Buttons::Ok);
        EXPECT_EQ(settings().options().fareFolder, QStringLiteral("before"));
        // The array counts from 0, so index 2 is the third pre-announcement sound, set to "after"
        // above.
        EXPECT_EQ(settings().options().preAnnouncementSoundsByFlag[2], QString());
        EXPECT_EQ(optionsDialog().folderBox(0)->text(), QStringLiteral("before"));
        EXPECT_EQ(optionsDialog().soundFileBox(6)->text(), QString());
        // The panel and the board are not restored.
        EXPECT_EQ(panel().scrollSpeedBar()->value(), 1);
        EXPECT_EQ(board().pos(), QPoint(0, 0));
    }
}

// The error comes from the panel this time, after the options. The checks trace the order: options
// complete, the panel's left edge set, then the refused speed, and the board not moved.
TEST_F(LoadSave, ARefusedPanelValueStopsBeforeTheBoardIsPlaced)
{
    SettingsRecord r = SettingsRecord::startup();
    r.options.ticketLabelStyle = 5;
    r.panel.scrollSpeed = 0; // the speed bar runs from 1 to 2000
    // 150 twips are 10 pixels, the x position expected below.
    r.panel.left = 150;
    r.board = {3000, 1500};
    writeSettings(r);
    start();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("エラー Code:380\r\n内容:")));
    EXPECT_TRUE(messages().first().endsWith(kLoadModule));
    EXPECT_EQ(optionsDialog().ticketLabelStyleList()->currentIndex(), 5) << "the options were restored before";
    EXPECT_EQ(panel().pos().x(), 10) << "the panel's left edge came first";
    EXPECT_EQ(board().pos(), QPoint(0, 0));
}

TEST_F(LoadSave, TheBacklightIsChosenAgainRightAfterThePanelPictures)
{
    // A user picture for OFF, and an error later in the options: the display
    // options are never applied, yet the board shows the user picture.
    QImage user(691, 249, QImage::Format_RGB32);
    user.fill(QColor(10, 120, 230));
    const QString picture = m_dir.filePath(QStringLiteral("off.bmp"));
    ASSERT_TRUE(user.save(picture));
    SettingsRecord r = SettingsRecord::startup();
    // Each choice is a pair of fields, so one is cleared and the other set to -1: individual
    // pictures instead of automatic ones, and the user's file instead of the built-in OFF picture.
    r.options.panelAutomatic = 0;
    r.options.panelIndividual = -1;
    r.options.panelOffBuiltIn = 0;
    r.options.panelOffUser = -1;
    r.options.panelOffFile = picture;
    r.options.ticketLabelColorOff = colors::rgb(255, 0, 0);
    // Field 24 comes after the picture fields, so the load stops with the pictures already
    // restored but before the display options are applied.
    r.options.infoStopOrderCell = 99; // field 24: refused
    writeSettings(r);
    start();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("エラー Code:380")));
    EXPECT_EQ(board().picture().pixelColor(300, 240), QColor(10, 120, 230));
    // The label colour is checked too, because choosing the backlight state sets it from the
    // colour for OFF.
    EXPECT_EQ(board().ticketLabel(12)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// The first half loads a real plugin and the second a text file with the plugin extension. The bad
// one must leave its path in the box and an empty property list, without a message.
TEST_F(LoadSave, ThePluginOfTheFileIsLoadedAndANonPluginIsNotReported)
{
    // The build folder comes from the environment. Without the variable the path is relative to
    // the working directory, and the check below stops the test with that path in its output.
    const QString plugin = QDir(qEnvironmentVariable("KESTROVA_BUILD_DIR"))
                               .filePath(QStringLiteral("share/kestrova/plugins/standard.4SP"));
    ASSERT_TRUE(QFile::exists(plugin)) << plugin.toStdString();
    SettingsRecord r = SettingsRecord::startup();
    r.options.ticketPreviewUsed = 1;
    r.options.ticketPluginPath = plugin;
    writeSettings(r);
    start();
    EXPECT_TRUE(modal::records().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(optionsDialog().pluginFileBox()->text(), plugin);
    EXPECT_GT(optionsDialog().pluginPropertyList()->count(), 0) << "the plugin's properties are listed";

    const QString notPlugin = m_dir.filePath(QStringLiteral("notes.4SP"));
    QFile f(notPlugin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no plugin at all\n");
    f.close();
    // The record still has the preview switched on, so the second run differs from the first in
    // the plugin path alone.
    r.options.ticketPluginPath = notPlugin;
    writeSettings(r);
    restart();
    EXPECT_TRUE(modal::records().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(optionsDialog().pluginFileBox()->text(), notPlugin);
    EXPECT_EQ(optionsDialog().pluginPropertyList()->count(), 0);
}

// Here the settings path exists but cannot be read as a file. Unlike a missing file this must be
// reported, under error 75, and the start-up values remain.
TEST_F(LoadSave, AFolderInPlaceOfTheFileIsReportedWithItsNumber)
{
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    start();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().first(),
              QStringLiteral("エラー Code:75\r\n内容:") + RtError::standardDescription(75) + kLoadModule);
    EXPECT_EQ(optionsDialog().fixedDateLabel()->text(), QStringLiteral("2026/04/01")) << "start-up values stay";
}

TEST_F(LoadSave, ASaveThatFailsIsReportedAndTheQuitGoesOn)
{
    // A folder with something in it where the file should go: the new file
    // cannot take its place.
    ASSERT_TRUE(QDir().mkpath(QDir(settingsPath()).filePath(QStringLiteral("inside"))));
    start();
    // The start has already reported the folder as a load error. Clearing it makes record 0 the
    // quit question and record 1 the save's message.
    modal::clearRecords();
    ASSERT_TRUE(closePanel(modal::Yes));
    // The program must end once even though the save failed, so that the error cannot keep the
    // user from quitting.
    EXPECT_EQ(m_ends, 1);
    ASSERT_EQ(modal::records().size(), 2);
    const modal::Record &m = modal::records().at(1);
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("エラー Code:"))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QStringLiteral("\r\n内容:")));
    EXPECT_FALSE(m.text.contains(QStringLiteral("モジュール")));
    EXPECT_EQ(m.title, QStringLiteral("Kestrova"));
    EXPECT_EQ(m.buttons, modal::Buttons::Ok);
}

TEST_F(LoadSave, AFileLockedAgainstWritingLoadsAndIsNotOverwrittenByTheQuit)
{
    // An exhibitor locks a configuration: the file loads, and the quit's save
    // is refused with the save's error box instead of replacing it.
    SettingsRecord locked = SettingsRecord::startup();
    locked.options.ticketLabelStyle = 3;
    writeSettings(locked);
    const QByteArray bytes = settingsBytes();
    // This takes away write permission on the file, not on its folder. Replacing a file by
    // renaming a new one over it needs only the folder's permission, so the save has to respect
    // the file's own mode.
    ASSERT_EQ(::chmod(QFile::encodeName(settingsPath()).constData(), 0444), 0);
    start();
    EXPECT_TRUE(modal::records().isEmpty());
    EXPECT_EQ(optionsDialog().ticketLabelStyleList()->currentIndex(), 3) << "the locked file was loaded";
    // Makes the record differ from the file; otherwise a save that wrongly went through could
    // leave the same bytes and pass.
    setOptions([](Options &o) { o.ticketLabelStyle = 5; });
    modal::clearRecords();
    ASSERT_TRUE(closePanel(modal::Yes));
    EXPECT_EQ(m_ends, 1) << "the quit goes on";
    ASSERT_EQ(modal::records().size(), 2);
    // Record 0 is again the quit question. The save's text ends after the description, without the
    // module line of a load error.
    EXPECT_EQ(modal::records().at(1).text, QStringLiteral("エラー Code:70\r\n内容:書き込みできません。"));
    EXPECT_EQ(modal::records().at(1).buttons, modal::Buttons::Ok);
    EXPECT_EQ(settingsBytes(), bytes) << "the locked file is as it was";
}

// Short, empty and random files: the load ends in one message at most, in
// the load's own form, and the program still saves and quits.
TEST_F(LoadSave, DamagedFilesNeverCrashTheStartOrTheQuit)
{
    // The cut files come from a valid one, down to 537 bytes, one short of the fixed part. The
    // block of 538 bytes of 0xff has the full fixed length but reads as -1 in every signed
    // integer.
    const QByteArray good = encodeSettings(SettingsRecord::startup());
    QList<QByteArray> files = {QByteArray(),
                               good.left(1),
                               good.left(100),
                               good.left(537),
                               QByteArray(538, '\xff'),
                               QByteArray(2000, '\x80'),
                               good + QByteArray(5000, 'x')};
    // The fixed seed gives the same noise on each run, so a failing index from SCOPED_TRACE can be
    // repeated. The lengths run from 1 to 1199 bytes, on both sides of the fixed size.
    QRandomGenerator rng(9);
    for (int i = 0; i < 6; ++i) {
        QByteArray noise(static_cast<int>(rng.bounded(1, 1200)), '\0');
        for (char &b : noise)
            b = static_cast<char>(rng.bounded(256));
        files << noise;
    }
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        writeSettingsBytes(files[i]);
        restart();
        // No message is also accepted, since damaged bytes may still decode to values that the
        // controls take.
        ASSERT_LE(modal::records().size(), 1);
        if (!modal::records().isEmpty()) {
            EXPECT_TRUE(messages().first().startsWith(QStringLiteral("エラー Code:")));
            EXPECT_TRUE(messages().first().endsWith(kLoadModule));
        }
        // Drops a possible load message, so the count after the quit covers the quit alone: one
        // record means the question appeared and the save reported nothing.
        modal::clearRecords();
        ASSERT_TRUE(closePanel(modal::Yes));
        EXPECT_EQ(m_ends, 1);
        EXPECT_EQ(modal::records().size(), 1) << "the question only";
        // Even after an empty file the quit writes at least the complete fixed part, so the damage
        // does not carry over as a short file.
        EXPECT_GE(settingsBytes().size(), kSettingsFixedBytes);
    }
}

} // namespace
