// The board's set-up: InitDegit, InitPanel, and the ticket-number labels of
// every style with their faces and the error message.
#include "CellProbe.h"

#include "app/Windows.h"
#include "core/platform/FaceTable.h"
#include "gui/board/BoardSetup.h"
#include "gui/board/FareBoard.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/options/ColorButton.h"
#include "gui/options/OptionsDialog.h"
#include "gui/platform/Modal.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include <memory>

namespace {

// Checks the board set-up functions against a live FareBoard. Each fixture test starts with a new
// board and an empty message record, calls a boardsetup function, and reads the outcome back from
// the board's cells, labels and pictures. The functions take no board argument and depend on a
// board existing at the time of the call. The last test therefore leaves out the fixture, so that
// windows::board() is null and the error message can be examined.
class PanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modal::clearRecords();
        board = std::make_unique<FareBoard>();
    }
    void TearDown() override { modal::clearRecords(); }

    QString label(int n) const { return board->ticketLabel(n)->text(); }
    QString firstFamily() const { return board->ticketLabel(1)->font().family(); }

    std::unique_ptr<FareBoard> board;
};

TEST_F(PanelTest, InitDegitLeavesEveryFareCellUnlitInTheBoardFace)
{
    // Gives every cell a value, 111 up to 5550, so that a blank cell afterwards can only be the
    // work of InitDegit.
    for (int n = 1; n <= 50; ++n)
        board->cell(n)->setValue(QVariant::fromValue<qint16>(n * 111));
    // Cell 4 also gets a zero mode and a fill, to show that InitDegit clears the value but keeps
    // these settings.
    board->cell(4)->setZeroMode(1);
    board->cell(4)->setFillZero(2);
    boardsetup::InitDegit();
    for (int n = 1; n <= 50; ++n) {
        EXPECT_EQ(board->cell(n)->faceStyle(), 1) << n;
        EXPECT_EQ(board->cell(n)->value(), QVariant(QString())) << n;
    }
    // Reads the lit segments of a few cells. Cell 4 must be blank too, since a fill of 2 adds no
    // zeros to an empty value.
    for (int n : {1, 4, 33, 50})
        EXPECT_EQ(probe::read(*board->cell(n)), QStringLiteral("    ")) << n;
    EXPECT_EQ(board->cell(4)->zeroMode(), 1);
    EXPECT_EQ(board->cell(4)->fillZero(), 2);
    EXPECT_EQ(board->clockCell(0)->faceStyle(), 0);
}

TEST_F(PanelTest, InitPanelSetsTheStartUpDefaults)
{
    OptionsDialog option;
    // Unticked first, so the tick found below must come from InitPanel.
    option.Check1()->setChecked(false);
    boardsetup::InitPanel();
    EXPECT_TRUE(option.Check1()->isChecked());
    EXPECT_EQ(option.Command5(0)->color(), colors::rgb(255, 255, 255));
    EXPECT_EQ(option.Command5(1)->color(), colors::rgb(192, 255, 192));
    EXPECT_EQ(option.Command5(2)->color(), colors::rgb(255, 192, 128));
    const QImage builtIn = FareBoard::builtInPanelPicture();
    // The size is fixed before the comparisons because two null images would compare equal.
    ASSERT_EQ(builtIn.size(), QSize(691, 249));
    EXPECT_EQ(board->picture(), builtIn);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(board->storedPicture(i), builtIn) << i;
}

TEST_F(PanelTest, NumberedStyles)
{
    boardsetup::setTicketNumberLabels(0, 0);
    EXPECT_EQ(label(1), QStringLiteral("１"));
    EXPECT_EQ(label(9), QStringLiteral("９"));
    EXPECT_EQ(label(50), QStringLiteral("５０"));
    // The second argument pads single digits to two places: label 1 turns from １ into ０１, while 50
    // stays as it is.
    boardsetup::setTicketNumberLabels(0, 1);
    EXPECT_EQ(label(1), QStringLiteral("０１"));
    EXPECT_EQ(label(10), QStringLiteral("１０"));
    EXPECT_EQ(label(50), QStringLiteral("５０"));
    // Style 1 counts from zero, so label n shows n - 1: label 10 reads ０９ and label 50 reads ４９.
    boardsetup::setTicketNumberLabels(1, 1);
    EXPECT_EQ(label(1), QStringLiteral("００"));
    EXPECT_EQ(label(10), QStringLiteral("０９"));
    EXPECT_EQ(label(50), QStringLiteral("４９"));
    EXPECT_EQ(firstFamily(), faces::family(faces::Face::SeiriNumFont));
}

TEST_F(PanelTest, EveryWordStyle)
{
    struct Case
    {
        qint16 style;
        const char16_t *word, *second, *last;
    };
    // An even style shows n - 1 on label n, an odd one shows n. Styles 10 and 11 leave label 1
    // empty but number the rest in the same way.
    const Case cases[] = {
        {2, u"な し", u"１", u"４９"},  {3, u"な し", u"２", u"５０"},  {4, u"無 券", u"１", u"４９"},
        {5, u"無 券", u"２", u"５０"},  {6, u"券なし", u"１", u"４９"}, {7, u"券なし", u"２", u"５０"},
        {8, u"券無し", u"１", u"４９"}, {9, u"券無し", u"２", u"５０"}, {10, u"", u"１", u"４９"},
        {11, u"", u"２", u"５０"},
    };
    for (const Case &c : cases) {
        boardsetup::setTicketNumberLabels(c.style, 0);
        EXPECT_EQ(label(1), QString::fromUtf16(c.word)) << c.style;
        EXPECT_EQ(label(2), QString::fromUtf16(c.second)) << c.style;
        EXPECT_EQ(label(50), QString::fromUtf16(c.last)) << c.style;
        EXPECT_EQ(firstFamily(), faces::family(faces::Face::PGothic)) << c.style;
        EXPECT_EQ(board->ticketLabel(1)->font().pixelSize(), faces::pixelsForPoints(10.0)) << c.style;
        // Labels 2 to 50 keep their designed face.
        EXPECT_EQ(board->ticketLabel(2)->font().family(), faces::family(faces::Face::SeiriNumFont)) << c.style;
    }
    // Padding works on the numbers beside a word as well.
    boardsetup::setTicketNumberLabels(7, 1);
    EXPECT_EQ(label(2), QStringLiteral("０２"));
    EXPECT_EQ(label(9), QStringLiteral("０９"));
    EXPECT_EQ(label(10), QStringLiteral("１０"));
    EXPECT_TRUE(modal::records().isEmpty());
}

TEST_F(PanelTest, BackFromAWordStyleToNumbers)
{
    boardsetup::setTicketNumberLabels(6, 0);
    EXPECT_EQ(label(1), QStringLiteral("券なし"));
    boardsetup::setTicketNumberLabels(0, 0);
    EXPECT_EQ(label(1), QStringLiteral("１"));
    // The word style changed this label's face, so going back to numbers has to restore it along
    // with the text.
    EXPECT_EQ(firstFamily(), faces::family(faces::Face::SeiriNumFont));
    EXPECT_TRUE(board->ticketLabel(1)->font().bold());
}

TEST_F(PanelTest, NoStyleChosenSetsOnlyTheFirstLabelsFace)
{
    boardsetup::setTicketNumberLabels(4, 0);
    // With style -1 the texts stay and the padding flag has no effect: label 2 remains １, not ０１.
    boardsetup::setTicketNumberLabels(-1, 1);
    EXPECT_EQ(label(1), QStringLiteral("無 券"));
    EXPECT_EQ(label(2), QStringLiteral("１"));
    EXPECT_EQ(label(50), QStringLiteral("４９"));
    EXPECT_EQ(firstFamily(), faces::family(faces::Face::SeiriNumFont));
}

TEST(PanelError, ARunTimeErrorIsReportedWithTheModule)
{
    modal::clearRecords();
    // A board left over from another test would let the call succeed and no error would be
    // recorded.
    ASSERT_EQ(windows::board(), nullptr);
    boardsetup::setTicketNumberLabels(0, 0);
    ASSERT_EQ(modal::records().size(), 1);
    const modal::Record &r = modal::records().first();
    EXPECT_EQ(r.title, QStringLiteral("エラー！"));
    EXPECT_EQ(r.icon, modal::Icon::Critical);
    EXPECT_EQ(r.buttons, modal::Buttons::Ok);
    EXPECT_EQ(r.text,
              QStringLiteral("エラーです！\r\n\r\nコード：91\r\n\r\n内容：オブジェクト変数が設定されていません。"
                             "\r\n\r\nモジュール：IniIO-SeirikenNumSet( )"));
    modal::clearRecords();
}

} // namespace
