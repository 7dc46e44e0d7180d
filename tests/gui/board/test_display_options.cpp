// The display options carried onto the board (the options dialog's "OK", the
// start-up and the end of a settings load all do it): the ticket-number
// labels, every cell's colours, the stop-name display and the backlight's picture.
#include "core/board/TicketNumberLabels.h"
#include "core/platform/Color.h"
#include "gui/board/LabelColor.h"
#include "support/ProgramTest.h"
#include "support/TestSupport.h"

#include <QColorDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace {

// The program after its start-up, which has applied the options once.
class DisplayOptionsTest : public ProgramTest
{
protected:
    // The base class has to prepare the program before start() can run it.
    void SetUp() override
    {
        ProgramTest::SetUp();
        start();
    }

    // Counts the pixels that match the colour exactly. The mask drops the alpha byte, so an opaque
    // pixel equals a colour that carries no alpha.
    static int count(const QImage &img, qint32 colour)
    {
        const QRgb want = colors::toQRgb(colour);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += (img.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF);
        return n;
    }

    // The fifty fare cells and the two clock cells.
    QList<SevenSegmentCell *> allCells()
    {
        // Positions 0 to 49 hold cells 1 to 50 and positions 50 and 51 the clock cells; cell 0 is
        // left out. The order is the same on each call, so lists taken at different times can be
        // compared by index.
        QList<SevenSegmentCell *> cells;
        for (int n = 1; n <= 50; ++n)
            cells << board().cell(n);
        cells << board().clockCell(0) << board().clockCell(1);
        return cells;
    }
};

TEST_F(DisplayOptionsTest, HiddenLabelsStillGetTheirTextsAndColour)
{
    // Makes sure that the labels are visible to begin with, so that hiding them later is the work
    // of the options.
    for (int n = 1; n <= 50; ++n)
        ASSERT_FALSE(board().ticketLabel(n)->isHidden()) << n;

    // Without a second argument setOptions only stores the values; with true, as further down, it
    // applies them as well.
    setOptions([](Options &o) {
        o.ticketLabelsShown = false;
        o.ticketLabelStyle = 1; // "0,1,2... 49"
        o.ticketLabelLeadingZero = true;
        // Entry 0 belongs to the backlight being off, which is its state after the start-up.
        o.ticketLabelColors[0] = colors::rgb(10, 200, 30);
    });
    EXPECT_FALSE(board().ticketLabel(1)->isHidden()) << "the board follows only when the options are applied";
    settings().applyDisplayOptions();

    for (int n = 1; n <= 50; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(board().ticketLabel(n)->isHidden());
        EXPECT_EQ(labelcolor::get(board().ticketLabel(n)), colors::rgb(10, 200, 30));
    }
    for (const auto &[label, text] : ticketlabels::numberLabels(1, true))
        EXPECT_EQ(board().ticketLabel(label)->text(), text) << label;
    // Style 1 counts from 0, so label 7 carries the number 6, here padded to two full-width
    // digits.
    EXPECT_EQ(board().ticketLabel(7)->text(), QStringLiteral("０６"));
    EXPECT_TRUE(board().ticketLabel(0)->isHidden());

    setOptions(
        [](Options &o) {
            o.ticketLabelsShown = true;
            o.ticketLabelStyle = 0;
            o.ticketLabelLeadingZero = false;
        },
        true);
    for (int n = 1; n <= 50; ++n)
        EXPECT_FALSE(board().ticketLabel(n)->isHidden()) << n;
    EXPECT_EQ(board().ticketLabel(7)->text(), QStringLiteral("７"));
    EXPECT_TRUE(board().ticketLabel(0)->isHidden()) << "label 0 is never shown";
}

TEST_F(DisplayOptionsTest, LabelColourIsThatOfTheCurrentBacklight)
{
    struct Case
    {
        Backlight backlight;
        qint32 expected;
    };
    // Indexed by backlight: 0 for Off, 1 for On1, 2 for On2. Three distinct colours make a wrong
    // index visible.
    const qint32 colours[3] = {colors::rgb(1, 2, 3), colors::rgb(40, 50, 60), colors::rgb(200, 100, 0)};
    setOptions([&colours](Options &o) {
        for (int i = 0; i < 3; ++i)
            o.ticketLabelColors[size_t(i)] = colours[i];
    });
    for (const Case &c :
         {Case{Backlight::On2, colours[2]}, Case{Backlight::Off, colours[0]}, Case{Backlight::On1, colours[1]}}) {
        SCOPED_TRACE(int(c.backlight));
        trip().setBacklight(c.backlight);
        // Paints over whatever colour the labels have after the backlight change, so the expected
        // one can only come from applyDisplayOptions().
        for (int n = 1; n <= 50; ++n)
            labelcolor::set(board().ticketLabel(n), colors::rgb(9, 9, 9));
        settings().applyDisplayOptions();
        for (int n = 1; n <= 50; ++n)
            ASSERT_EQ(labelcolor::get(board().ticketLabel(n)), c.expected) << n;
    }
}

TEST_F(DisplayOptionsTest, DigitColoursReachEveryCellWhenAppliedAndNotBefore)
{
    const QColor back(20, 30, 40), unlit(60, 70, 80), lit(250, 10, 10);
    // The faces as drawn before any colour changes, compared further down to show that the board
    // has not been redrawn in new colours.
    QList<QImage> before;
    for (SevenSegmentCell *cell : allCells())
        before << cell->face();

    // The options dialog's preview follows each colour pick at once.
    OptionsDialog &dialog = optionsDialog();
    dialog.showOptions(settings().options());
    // Picks a colour through the real button. The handler is queued first because the click opens
    // the colour dialog and waits for it. The ASSERT leaves only this lambda, so after a missing
    // button the test itself runs on.
    const auto pick = [&dialog](const char *button, const QColor &c) {
        modal::pushHandler([c](QDialog &d) {
            static_cast<QColorDialog &>(d).setCurrentColor(c);
            return int(QDialog::Accepted);
        });
        auto *b = dialog.findChild<QPushButton *>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    };
    // Buttons 0, 1 and 2 set the background, the unlit and the lit segment colour, in that order.
    pick("Command8(0)", back);
    pick("Command8(1)", unlit);
    pick("Command8(2)", lit);
    SevenSegmentCell *preview = dialog.digitPreview();
    EXPECT_EQ(preview->backColor(), colors::fromQColor(back));
    EXPECT_EQ(preview->unlitColor(), colors::fromQColor(unlit));
    EXPECT_EQ(preview->litColor(), colors::fromQColor(lit));
    const QImage shown = preview->grab().toImage();
    // The bottom left corner lies outside the segments, so it shows the plain background.
    EXPECT_EQ(shown.pixelColor(0, shown.height() - 1), back);
    // The limits are low on purpose: they prove that the colour is drawn at all without fixing the
    // exact shape of the digits.
    EXPECT_GT(count(shown, colors::fromQColor(lit)), 10) << "the lit \"123\"";
    EXPECT_GT(count(shown, colors::fromQColor(unlit)), 5) << "the unlit segments";

    // The board does not follow before the options are applied.
    setOptions([&](Options &o) {
        // The dialog is never confirmed in this test, so the same colours are put into the options
        // directly.
        o.cellBackColor = colors::fromQColor(back);
        o.unlitSegmentColor = colors::fromQColor(unlit);
        o.litSegmentColor = colors::fromQColor(lit);
    });
    const QList<SevenSegmentCell *> cells = allCells();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        EXPECT_NE(cells[i]->backColor(), colors::fromQColor(back)) << i;
        // Comparing whole images also catches a change of the segment colours, which the check of
        // the background property would miss.
        EXPECT_EQ(cells[i]->face(), before[i]) << i;
    }

    settings().applyDisplayOptions();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // Names the failing cell; numbers 50 and 51 are the clock cells.
        SCOPED_TRACE(cells[i]->objectName().toStdString() + " #" + std::to_string(i));
        EXPECT_EQ(cells[i]->backColor(), colors::fromQColor(back));
        EXPECT_EQ(cells[i]->unlitColor(), colors::fromQColor(unlit));
        EXPECT_EQ(cells[i]->litColor(), colors::fromQColor(lit));
        const QImage face = cells[i]->face();
        EXPECT_EQ(face.pixelColor(0, face.height() - 1), back);
    }
}

TEST_F(DisplayOptionsTest, StopNameDisplayTakesColoursFontRuleAndBoldness)
{
    StopNameDisplay *display = board().stopNameDisplay();
    ASSERT_NE(display, nullptr);
    // Moves the mode away from -1 first, so that finding -1 afterwards proves that applying the
    // options writes it even when no rule is chosen.
    display->setFontMode(3);
    // No rule chosen: -1.
    settings().applyDisplayOptions();
    EXPECT_EQ(display->fontMode(), -1);
    EXPECT_FALSE(display->fontBold());
    EXPECT_EQ(display->backColor(), colors::rgb(128, 128, 128));
    EXPECT_EQ(display->foreColor(), colors::rgb(255, 255, 0));

    setOptions([](Options &o) {
        o.stopNameFontMode = 2;
        o.stopNameBold = true;
        o.stopNameBackColor = colors::rgb(0, 0, 64);
        o.stopNameDotColor = colors::rgb(255, 128, 0);
    });
    // The stored mode is already 2 here, while the display still has the -1 of the previous apply.
    EXPECT_EQ(display->fontMode(), -1) << "only when the options are applied";
    settings().applyDisplayOptions();
    EXPECT_EQ(display->fontMode(), 2);
    EXPECT_TRUE(display->fontBold());
    EXPECT_EQ(display->backColor(), colors::rgb(0, 0, 64));
    EXPECT_EQ(display->foreColor(), colors::rgb(255, 128, 0));
}

TEST_F(DisplayOptionsTest, EveryApplyChoosesTheBacklightPictureAgain)
{
    // The unusual size and the single colour tell the user's picture apart from the built-in one.
    QImage user(40, 30, QImage::Format_RGB32);
    user.fill(QColor(0, 200, 0));
    const QString file = path(QStringLiteral("on1.bmp"));
    ASSERT_TRUE(user.save(file, "BMP"));

    trip().setBacklight(Backlight::On1);
    // Changing the backlight has already chosen the picture for ON1, which is the starting point
    // for the comparisons below.
    const QImage builtIn = board().picture();
    EXPECT_EQ(builtIn, board().storedPicture(1));

    setOptions([&file](Options &o) {
        o.panelPictureRule = PanelPictureRule::Individual;
        o.panelPictureSources[1] = PictureSource::UserFile; // ON1 from a user file
        o.panelPictureFiles[1] = file;
    });
    EXPECT_EQ(board().picture(), builtIn) << "only when the options are applied";
    settings().applyDisplayOptions();
    EXPECT_EQ(board().picture().size(), QSize(40, 30));
    EXPECT_EQ(board().picture().pixelColor(5, 5), QColor(0, 200, 0));

    // Back to the automatic assignment: the built-in picture of ON1 again.
    setOptions([](Options &o) { o.panelPictureRule = PanelPictureRule::Automatic; }, true);
    // The source and the file for ON1 are still set in the options; the automatic rule passes over
    // them.
    EXPECT_EQ(board().picture(), board().storedPicture(1));
    // A picture that loads properly must not bring up a message box.
    EXPECT_TRUE(modal::records().isEmpty());
}

TEST_F(DisplayOptionsTest, AtStartUpTheBacklightIsOffWithItsLabelColourAndPicture)
{
    EXPECT_EQ(trip().backlight(), Backlight::Off);
    // The colour goes into entry 0 only, so label 1 takes it only if the backlight counts as off.
    setOptions([](Options &o) { o.ticketLabelColors[0] = colors::rgb(255, 0, 255); }, true);
    EXPECT_EQ(labelcolor::get(board().ticketLabel(1)), colors::rgb(255, 0, 255));
    EXPECT_EQ(board().picture(), board().storedPicture(0));
}

TEST_F(DisplayOptionsTest, LabelsHaveTheirColourBeforeTheBacklightIsApplied)
{
    // The backlight step reports a bad picture before it recolours the labels,
    // so the box sees the colour the labels got from the options themselves.
    const QString file = path(QStringLiteral("on2.jpg"));
    // The file exists but its content cannot be decoded, so loading fails on the content and not
    // on a missing path.
    writeFile(QStringLiteral("on2.jpg"), "this is no picture");
    // The backlight is switched while the options still name no user file, because switching also
    // chooses a picture. The failure is thus left to the apply below.
    trip().setBacklight(Backlight::On2);
    setOptions([&file](Options &o) {
        // Differs from entry 2, so using the colour of the wrong backlight would show.
        o.ticketLabelColors[0] = colors::rgb(1, 1, 1);
        o.ticketLabelColors[2] = colors::rgb(0, 90, 180);
        o.panelPictureRule = PanelPictureRule::Individual;
        o.panelPictureSources[2] = PictureSource::UserFile;
        o.panelPictureFiles[2] = file;
    });
    // Drops earlier message boxes, so the count below covers the apply alone.
    modal::clearRecords();

    // Stays at -1 if the handler never runs, which matches no expected colour.
    qint32 seenByTheBox = -1;
    // Runs while the error box is open, in the middle of applyDisplayOptions(), and so reads the
    // label's colour at that moment and not after the whole apply.
    modal::pushHandler([&](QDialog &) {
        seenByTheBox = labelcolor::get(board().ticketLabel(50));
        return int(modal::Ok);
    });
    settings().applyDisplayOptions();
    // Has to stop the test when no box was recorded, since first() needs a non-empty list.
    ASSERT_EQ(modal::records().size(), 1);
    const modal::Record &box = modal::records().first();
    EXPECT_TRUE(box.text.contains(QStringLiteral("481")));
    EXPECT_EQ(box.title, QStringLiteral("エラー"));
    EXPECT_EQ(box.icon, modal::Icon::Critical);
    EXPECT_EQ(seenByTheBox, colors::rgb(0, 90, 180));
    // The failed picture does not undo the colouring: the labels keep it after the box is closed.
    EXPECT_EQ(labelcolor::get(board().ticketLabel(1)), colors::rgb(0, 90, 180));
}

} // namespace
