// Applying the display options to the board: at OK, at start-up and after a
// load, reaching the labels, every cell, the stop-name display and the backlight.
#include "core/board/TicketNumberLabels.h"
#include "core/platform/Clock.h"
#include "core/platform/Color.h"
#include "core/settings/SettingsRecord.h"
#include "gui/board/BoardSetup.h"
#include "gui/board/FareBoard.h"
#include "gui/board/LabelColor.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/dialogs/Pickers.h"
#include "gui/options/ColorButton.h"
#include "gui/options/OptionsDialog.h"
#include "gui/panel/ControlPanel.h"
#include "gui/platform/Modal.h"
#include "gui/stopname/StopNameDisplay.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The three windows made as the start-up makes them, with the panel set-up's
// start-up values applied.
class SetPropTest : public ::testing::Test
{
protected:
    // The three windows are built afresh for each test, but the settings record, the clock pointer
    // and the modal queue are shared by the whole process. They are reset before any window is
    // made, so nothing left by an earlier test can reach the constructors.
    void SetUp() override
    {
        Clock::setInstance(&m_clock);
        modal::clearPending();
        modal::clearRecords();
        settingsio::settingsRecord() = SettingsRecord::startup();
        m_board = std::make_unique<FareBoard>();
        m_options = std::make_unique<OptionsDialog>();
        m_ctl = std::make_unique<ControlPanel>();
        // The two set-up calls take no window as an argument and run once all three exist. They
        // come before the windows are shown, so the tests start from the panel's start-up values.
        boardsetup::InitDegit();
        boardsetup::InitPanel();
        m_board->show();
        m_ctl->show();
        QApplication::processEvents();
    }

    // Windows go in the reverse order of their making, while the manual clock is still installed.
    // The clock pointer is cleared last because m_clock dies with the fixture, and a pointer kept
    // longer would dangle.
    void TearDown() override
    {
        m_ctl.reset();
        m_options.reset();
        m_board.reset();
        // A handler still queued here means that a dialog the test expected never opened.
        EXPECT_EQ(modal::pendingCount(), 0);
        modal::clearPending();
        Clock::setInstance(nullptr);
    }

    FareBoard &board() { return *m_board; }
    OptionsDialog &opt() { return *m_options; }
    ControlPanel &ctl() { return *m_ctl; }

    // Shows the options and presses OK, as the control panel's "設定..." then the user do.
    void pressOk()
    {
        // SetProp runs as part of OK, so a handler for a box it may show has to be pushed before
        // this helper is called. A failed assertion in here leaves only the helper; the test
        // itself carries on.
        opt().show();
        QTest::mouseClick(opt().Command4(), Qt::LeftButton);
        ASSERT_FALSE(opt().isVisible());
    }

    void pickColour(ColorButton *button, const QColor &c)
    {
        // The handler has to be queued before the click, because the colour dialog is answered
        // while click() is still running. The cast relies on that dialog being the next one to
        // open.
        modal::pushHandler([c](QDialog &d) {
            static_cast<QColorDialog &>(d).setCurrentColor(c);
            return int(QDialog::Accepted);
        });
        button->click();
        ASSERT_EQ(button->color(), colors::fromQColor(c));
    }

    // Counts exact matches of one colour. The mask drops the alpha byte, so an opaque pixel and a
    // colour without alpha still compare equal, while blended edge pixels are not counted.
    static int count(const QImage &img, qint32 colour)
    {
        const QRgb want = colors::toQRgb(colour);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += (img.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF);
        return n;
    }

    // Gives 52 cells in a fixed order, the numbered ones first and then the two clock cells. Index
    // i therefore means the same cell in every list built here, which the before and after
    // comparison depends on.
    QList<SevenSegmentCell *> allCells()
    {
        QList<SevenSegmentCell *> cells;
        for (int n = 1; n <= 50; ++n)
            cells << board().cell(n);
        cells << board().clockCell(0) << board().clockCell(1);
        return cells;
    }

    ManualClock m_clock;
    std::unique_ptr<FareBoard> m_board;
    std::unique_ptr<OptionsDialog> m_options;
    std::unique_ptr<ControlPanel> m_ctl;
};

} // namespace

TEST_F(SetPropTest, UntickingTheLabelsHidesAllFiftyAtOkWithTextsAndColourStillWritten)
{
    opt().SetProp(); // the start-up applies the options once
    for (int n = 1; n <= 50; ++n)
        ASSERT_FALSE(board().ticketLabel(n)->isHidden()) << n;

    // Every one of these four controls differs from its start-up state, so a step that OK leaves
    // out shows up in the checks below.
    opt().Check1()->setChecked(false);
    opt().Combo2()->setCurrentIndex(1); // "0,1,2... 49"
    opt().Check2()->setChecked(true);
    opt().Command5(0)->setColor(colors::rgb(10, 200, 30));
    EXPECT_FALSE(board().ticketLabel(1)->isHidden()) << "the board follows only at OK";
    pressOk();

    // Hidden labels must still receive their colour and text, otherwise ticking the box again
    // later would bring back stale ones. The colour is that of button 0, as backlight 0 is the
    // current one.
    for (int n = 1; n <= 50; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(board().ticketLabel(n)->isHidden());
        EXPECT_EQ(labelcolor::get(board().ticketLabel(n)), colors::rgb(10, 200, 30));
    }
    for (const auto &[label, text] : ticketlabels::numberLabels(1, true))
        EXPECT_EQ(board().ticketLabel(label)->text(), text) << label;
    // The numbering of index 1 starts at 0, so label 7 carries 6, and Check2 adds the leading
    // zero.
    EXPECT_EQ(board().ticketLabel(7)->text(), QStringLiteral("０６"));
    EXPECT_TRUE(board().ticketLabel(0)->isHidden());

    opt().Check1()->setChecked(true);
    opt().Combo2()->setCurrentIndex(0);
    opt().Check2()->setChecked(false);
    pressOk();
    for (int n = 1; n <= 50; ++n)
        EXPECT_FALSE(board().ticketLabel(n)->isHidden()) << n;
    // With index 0 the numbering starts at 1, so label 7 carries 7, now without a leading zero.
    EXPECT_EQ(board().ticketLabel(7)->text(), QStringLiteral("７"));
    EXPECT_TRUE(board().ticketLabel(0)->isHidden()) << "label 0 is never shown";
}

TEST_F(SetPropTest, LabelColourIsThatOfTheCurrentBacklight)
{
    struct Case
    {
        int backlight;
        qint32 expected;
    };
    // Three different colours, so that taking the wrong index cannot pass by chance.
    const qint32 colours[3] = {colors::rgb(1, 2, 3), colors::rgb(40, 50, 60), colors::rgb(200, 100, 0)};
    for (int i = 0; i < 3; ++i)
        opt().Command5(i)->setColor(colours[i]);
    // The order 2, 0, 1 makes each case a real change of backlight from the one before.
    for (const Case &c : {Case{2, colours[2]}, Case{0, colours[0]}, Case{1, colours[1]}}) {
        SCOPED_TRACE(c.backlight);
        QTest::mouseClick(ctl().Option4(c.backlight), Qt::LeftButton);
        ASSERT_TRUE(ctl().Option4(c.backlight)->isChecked());
        // A marker colour is painted after the backlight click, since that click may recolour the
        // labels itself. The expected colour can then only come from OK.
        for (int n = 1; n <= 50; ++n)
            labelcolor::set(board().ticketLabel(n), colors::rgb(9, 9, 9));
        pressOk();
        for (int n = 1; n <= 50; ++n)
            ASSERT_EQ(labelcolor::get(board().ticketLabel(n)), c.expected) << n;
    }
}

TEST_F(SetPropTest, DigitColoursReachEveryCellAtOkAndNotBefore)
{
    const QColor back(20, 30, 40), unlit(60, 70, 80), lit(250, 10, 10);
    // Pictures are kept as well as colour values, because a cell could store a new colour without
    // redrawing, or redraw too early.
    QList<QImage> before;
    for (SevenSegmentCell *cell : allCells())
        before << cell->face();

    opt().Option1_Click(2);
    pickColour(opt().Command8(0), back);
    pickColour(opt().Command8(1), unlit);
    pickColour(opt().Command8(2), lit);

    // The preview follows at once.
    SevenSegmentCell *preview = opt().digitPreview();
    EXPECT_EQ(preview->backColor(), colors::fromQColor(back));
    EXPECT_EQ(preview->unlitColor(), colors::fromQColor(unlit));
    EXPECT_EQ(preview->litColor(), colors::fromQColor(lit));
    const QImage shown = preview->grab().toImage();
    // The bottom left pixel lies outside the digits, so it shows the background.
    EXPECT_EQ(shown.pixelColor(0, shown.height() - 1), back);
    // The bounds are low on purpose: they prove that the colour is drawn, without fixing the exact
    // shape of the digits.
    EXPECT_GT(count(shown, colors::fromQColor(lit)), 10) << "the lit \"123\"";
    EXPECT_GT(count(shown, colors::fromQColor(unlit)), 5) << "the unlit segments";

    // The board does not follow before OK.
    const QList<SevenSegmentCell *> cells = allCells();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        EXPECT_NE(cells[i]->backColor(), colors::fromQColor(back)) << i;
        EXPECT_EQ(cells[i]->face(), before[i]) << i;
    }

    pressOk();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(cells[i]->objectName().toStdString() + " #" + std::to_string(i));
        EXPECT_EQ(cells[i]->backColor(), colors::fromQColor(back));
        EXPECT_EQ(cells[i]->unlitColor(), colors::fromQColor(unlit));
        EXPECT_EQ(cells[i]->litColor(), colors::fromQColor(lit));
        const QImage face = cells[i]->face();
        EXPECT_EQ(face.pixelColor(0, face.height() - 1), back);
    }
}

TEST_F(SetPropTest, StopNameDisplayTakesColoursFontRuleAndBoldness)
{
    StopNameDisplay *chimei = board().stopNameDisplay();
    ASSERT_NE(chimei, nullptr);
    // Plants a value that OK has to overwrite; without it the -1 below could simply be what was
    // there already.
    chimei->setFontMode(3);
    // No rule chosen: -1.
    pressOk();
    EXPECT_EQ(chimei->fontMode(), -1);
    EXPECT_FALSE(chimei->fontBold());
    EXPECT_EQ(chimei->backColor(), colors::rgb(128, 128, 128));
    // Colours keep red in the low byte, so the start-up value 0x00FFFF is red 255, green 255, blue
    // 0, which is yellow.
    EXPECT_EQ(chimei->foreColor(), colors::rgb(255, 255, 0));

    opt().Option1_Click(3);
    opt().Combo3()->setCurrentIndex(2);
    // The click goes to the left edge at half height, where the tick box is drawn. The middle of a
    // wide check box may lie beyond its text, where a click does nothing.
    QTest::mouseClick(opt().Check4(), Qt::LeftButton, {}, QPoint(6, opt().Check4()->height() / 2));
    pickColour(opt().Command9(0), QColor(0, 0, 64));
    pickColour(opt().Command9(1), QColor(255, 128, 0));
    EXPECT_EQ(chimei->fontMode(), -1) << "only at OK";
    pressOk();
    EXPECT_EQ(chimei->fontMode(), 2);
    EXPECT_TRUE(chimei->fontBold());
    EXPECT_EQ(chimei->backColor(), colors::rgb(0, 0, 64));
    EXPECT_EQ(chimei->foreColor(), colors::rgb(255, 128, 0));
}

TEST_F(SetPropTest, EveryOkReappliesTheBacklightPicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The size of 40 by 30 and the plain green identify the user's picture after loading. BMP
    // keeps the colour exact, so pixels can be compared for equality.
    QImage user(40, 30, QImage::Format_RGB32);
    user.fill(QColor(0, 200, 0));
    const QString file = dir.filePath(QStringLiteral("on1.bmp"));
    ASSERT_TRUE(user.save(file, "BMP"));

    QTest::mouseClick(ctl().Option4(1), Qt::LeftButton);
    const QImage builtIn = board().picture();
    EXPECT_EQ(builtIn, board().storedPicture(1));

    opt().Option3(1)->click();
    opt().Option3(2)->click(); // ON1 from a user file
    opt().txtSelectPanel(1)->setText(file);
    EXPECT_EQ(board().picture(), builtIn) << "only at OK";
    pressOk();
    EXPECT_EQ(board().picture().size(), QSize(40, 30));
    EXPECT_EQ(board().picture().pixelColor(5, 5), QColor(0, 200, 0));

    // Back to the automatic assignment: the built-in picture of ON1 again.
    opt().Option3(0)->click();
    pressOk();
    EXPECT_EQ(board().picture(), board().storedPicture(1));
    // No message box was shown, so both the user's file and the return to the built-in picture
    // went through without an error.
    EXPECT_TRUE(modal::records().isEmpty());
}

TEST_F(SetPropTest, NoBacklightButtonSelectedMeansOn2AndBlackLabels)
{
    // The panel's buttons are exclusive, so no selection only happens when
    // something unselects them all from code.
    for (int i = 0; i < 3; ++i) {
        // An exclusive group refuses to uncheck its checked button, so exclusiveness has to be
        // lifted first.
        QPushButton *b = ctl().Option4(i);
        if (b->group())
            b->group()->setExclusive(false);
        b->setChecked(false);
    }
    // Magenta is given to ON2 alone; labels left at the black of the earlier step would read 0 and
    // fail the check.
    opt().Command5(2)->setColor(colors::rgb(255, 0, 255));
    opt().SetProp();
    // Step 3 chose black, then step 9 applied ON2, whose colour the labels end with.
    EXPECT_EQ(labelcolor::get(board().ticketLabel(1)), colors::rgb(255, 0, 255));
    EXPECT_EQ(board().picture(), board().storedPicture(2));
}

TEST_F(SetPropTest, LabelsHaveTheirColourBeforeTheBacklightIsApplied)
{
    // The backlight step reports a bad picture before it recolours the labels,
    // so the box sees the colour the labels got from the options themselves.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("on2.jpg"));
    {
        // The inner block closes the file, so its bytes are on disk before the dialog tries to
        // load it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no picture");
    }
    QTest::mouseClick(ctl().Option4(2), Qt::LeftButton);
    // Colour 0 differs from colour 2, so labels coloured for the wrong backlight would be noticed.
    opt().Command5(0)->setColor(colors::rgb(1, 1, 1));
    opt().Command5(2)->setColor(colors::rgb(0, 90, 180));
    opt().Option3(1)->click();
    opt().Option3(5)->click();
    opt().txtSelectPanel(2)->setText(file);

    qint32 seenByTheBox = -1;
    // Runs while the error box is open, in the middle of applying the options. It samples label
    // 50, the last one, so the colour must have reached the end of the labels by then. The
    // captured references stay valid because pressOk() runs the handler before the test ends.
    modal::pushHandler([&](QDialog &) {
        seenByTheBox = labelcolor::get(board().ticketLabel(50));
        return int(modal::Ok);
    });
    pressOk();
    ASSERT_EQ(modal::records().size(), 1);
    EXPECT_TRUE(modal::records().first().text.contains(QStringLiteral("481")));
    EXPECT_EQ(seenByTheBox, colors::rgb(0, 90, 180));
    // After the failed picture the labels keep the right colour; the error does not undo the
    // earlier step.
    EXPECT_EQ(labelcolor::get(board().ticketLabel(1)), colors::rgb(0, 90, 180));
}
