// The board's start-up set-up (the fare cells prepared, the picture stores
// filled), the ticket-number labels of every style with their faces, and what
// the board shows of the trip and the settings it is connected to.
#include "CellProbe.h"

#include "core/board/BoardLayout.h"
#include "core/platform/FaceTable.h"
#include "core/platform/Twips.h"
#include "support/ProgramTest.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

// The tests here write state into the board of the running program, call one preparation or
// labelling step, and read the result back. Fare cells are checked twice: by the value they hold
// and, through probe::read, by the pixels they paint. The label tests below go through
// setTicketNumberLabels and read the label widgets, whose text and font stay from one call to the
// next, so the order of calls within a test matters.
class BoardStartUpTest : public ProgramTest
{
};

TEST_F(BoardStartUpTest, PreparingTheCellsLeavesEveryFareCellUnlitInTheBoardFace)
{
    // Every cell starts with a number to show, from 111 up to 5550, which a qint16 holds. Without
    // it the blank checks below would pass even if prepareCells did nothing.
    for (int n = 1; n <= 50; ++n)
        board().cell(n)->setValue(QVariant::fromValue<qint16>(n * 111));
    // Zero rules other than the defaults, so that the checks at the end can tell rules that were
    // kept from rules that were reset.
    board().cell(4)->setZeroMode(1);
    board().cell(4)->setFillZero(2);
    board().prepareCells();
    for (int n = 1; n <= 50; ++n) {
        EXPECT_EQ(board().cell(n)->faceStyle(), 1) << n;
        EXPECT_EQ(board().cell(n)->value(), QVariant(QString())) << n;
    }
    // One space for each of the four digits. The probe gives '?' for a position whose pixels match
    // no candidate, so this also checks the face and the colours. Cell 4 is in the sample because
    // its own zero rules must not light a blank.
    for (int n : {1, 4, 33, 50})
        EXPECT_EQ(probe::read(*board().cell(n)), QStringLiteral("    ")) << n;
    EXPECT_EQ(board().cell(4)->zeroMode(), 1);
    EXPECT_EQ(board().cell(4)->fillZero(), 2);
    EXPECT_EQ(board().clockCell(0)->faceStyle(), 0);
}

TEST_F(BoardStartUpTest, PreparingThePicturesShowsTheBuiltInPanelAndTheStartUpOptionsAreThoseOfTheBoard)
{
    // The options start with the ticket-number display on and the three
    // label colours of the backlight states.
    const Options &options = settings().options();
    EXPECT_TRUE(options.ticketLabelsShown);
    EXPECT_EQ(options.ticketLabelColors[0], colors::rgb(255, 255, 255));
    EXPECT_EQ(options.ticketLabelColors[1], colors::rgb(192, 255, 192));
    EXPECT_EQ(options.ticketLabelColors[2], colors::rgb(255, 192, 128));
    board().preparePictures();
    const QImage builtIn = FareBoard::builtInPanelPicture();
    // Asserted before the comparisons, since two null images would compare equal and hide a
    // picture that failed to load.
    ASSERT_EQ(builtIn.size(), QSize(691, 249));
    EXPECT_EQ(board().picture(), builtIn);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(board().storedPicture(i), builtIn) << i;
}

// Reads the labels as the board's widgets hold them. The family is read from label 1 alone because
// that is the label whose face changes between number and word styles.
class TicketNumberLabelsTest : public ProgramTest
{
protected:
    QString label(int n) { return board().ticketLabel(n)->text(); }
    QString firstFamily() { return board().ticketLabel(1)->font().family(); }
};

TEST_F(TicketNumberLabelsTest, NumberedStyles)
{
    // Style 0 numbers label n as n, style 1 as n - 1, so label 50 reads ５０ and then ４９. The flag
    // pads to two digits: １ becomes ０１, while １０ stays. The digits are full-width characters,
    // which plain ASCII digits would not match.
    board().setTicketNumberLabels(0, false);
    EXPECT_EQ(label(1), QStringLiteral("１"));
    EXPECT_EQ(label(9), QStringLiteral("９"));
    EXPECT_EQ(label(50), QStringLiteral("５０"));
    board().setTicketNumberLabels(0, true);
    EXPECT_EQ(label(1), QStringLiteral("０１"));
    EXPECT_EQ(label(10), QStringLiteral("１０"));
    EXPECT_EQ(label(50), QStringLiteral("５０"));
    board().setTicketNumberLabels(1, true);
    EXPECT_EQ(label(1), QStringLiteral("００"));
    EXPECT_EQ(label(10), QStringLiteral("０９"));
    EXPECT_EQ(label(50), QStringLiteral("４９"));
    EXPECT_EQ(firstFamily(), faces::family(faces::Face::TicketNumberFont));
}

TEST_F(TicketNumberLabelsTest, EveryWordStyle)
{
    struct Case
    {
        qint16 style;
        const char16_t *word, *second, *last;
    };
    // The styles come in pairs for each word: the even one numbers label n as n - 1, the odd one
    // as n. Label 1 holds the word instead of a number, and styles 10 and 11 leave it empty.
    const Case cases[] = {
        {2, u"な し", u"１", u"４９"},  {3, u"な し", u"２", u"５０"},  {4, u"無 券", u"１", u"４９"},
        {5, u"無 券", u"２", u"５０"},  {6, u"券なし", u"１", u"４９"}, {7, u"券なし", u"２", u"５０"},
        {8, u"券無し", u"１", u"４９"}, {9, u"券無し", u"２", u"５０"}, {10, u"", u"１", u"４９"},
        {11, u"", u"２", u"５０"},
    };
    for (const Case &c : cases) {
        board().setTicketNumberLabels(c.style, false);
        EXPECT_EQ(label(1), QString::fromUtf16(c.word)) << c.style;
        EXPECT_EQ(label(2), QString::fromUtf16(c.second)) << c.style;
        EXPECT_EQ(label(50), QString::fromUtf16(c.last)) << c.style;
        EXPECT_EQ(firstFamily(), faces::family(faces::Face::PGothic)) << c.style;
        EXPECT_EQ(board().ticketLabel(1)->font().pixelSize(), faces::pixelsForPoints(10.0)) << c.style;
        // Labels 2 to 50 keep their designed face.
        EXPECT_EQ(board().ticketLabel(2)->font().family(), faces::family(faces::Face::TicketNumberFont)) << c.style;
    }
    // Padding works under a word style too: style 7 gives label 2 its own number, ２, written as
    // ０２.
    board().setTicketNumberLabels(7, true);
    EXPECT_EQ(label(2), QStringLiteral("０２"));
    EXPECT_EQ(label(9), QStringLiteral("０９"));
    EXPECT_EQ(label(10), QStringLiteral("１０"));
    EXPECT_TRUE(modal::records().isEmpty());
}

TEST_F(TicketNumberLabelsTest, BackFromAWordStyleToNumbers)
{
    // The word style comes first so that label 1 has a face to lose: going back to numbers must
    // restore the family and the bold as well as the text.
    board().setTicketNumberLabels(6, false);
    EXPECT_EQ(label(1), QStringLiteral("券なし"));
    board().setTicketNumberLabels(0, false);
    EXPECT_EQ(label(1), QStringLiteral("１"));
    EXPECT_EQ(firstFamily(), faces::family(faces::Face::TicketNumberFont));
    EXPECT_TRUE(board().ticketLabel(1)->font().bold());
}

TEST_F(TicketNumberLabelsTest, NoStyleChosenSetsOnlyTheFirstLabelsFace)
{
    board().setTicketNumberLabels(4, false);
    // With -1 the texts of style 4 stay, and the padding flag has no effect: label 2 is still １,
    // not ０１. Label 1 keeps its word but gets the number face back.
    board().setTicketNumberLabels(-1, true);
    EXPECT_EQ(label(1), QStringLiteral("無 券"));
    EXPECT_EQ(label(2), QStringLiteral("１"));
    EXPECT_EQ(label(50), QStringLiteral("４９"));
    EXPECT_EQ(firstFamily(), faces::family(faces::Face::TicketNumberFont));
}

TEST_F(TicketNumberLabelsTest, NoStyleWritesAMessage)
{
    // Every style, and every value a settings file could give, writes its
    // labels without an error box: the board is always there to write into.
    for (qint16 style :
         {qint16(-32768), qint16(-2), qint16(-1), qint16(0), qint16(5), qint16(11), qint16(12), qint16(32767)}) {
        board().setTicketNumberLabels(style, true);
        board().setTicketNumberLabels(style, false);
    }
    EXPECT_TRUE(modal::records().isEmpty());
    // Style 11 numbers label 50 as ５０, and the values above it, which come later in the list, must
    // leave that reading in place.
    EXPECT_EQ(label(50), QStringLiteral("５０"));
}

} // namespace
