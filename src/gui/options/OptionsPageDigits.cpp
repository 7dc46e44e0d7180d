// The page of the digit cells' colours and the information digits (values
// shown in a fare cell over its fare).
#include "gui/options/OptionsDialog.h"

#include "core/platform/Color.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/options/ColorButton.h"
#include "gui/options/ControlTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace controltable;

namespace {
// An information digit's lists, and where the rest of its caption starts after a list.
constexpr int kListW = 825;
constexpr int kListH = 300;
// Positions in the control table are in twips, 1/1440 inch, so at 96 dots per inch 15 twips make
// one pixel and this gap of 30 is 2 pixels.
constexpr int kGap = 30;
// Gives the x at which a caption goes on after a list whose left edge is listX. For the list at
// 2865 it is 2865 + 825 + 30 = 3720. Being constexpr, it can stand directly in the table rows, so
// a moved list needs the same new x in both its own row and its caption part's row.
constexpr int after(int listX)
{
    return listX + kListW + kGap;
}
} // namespace

// Builds the page in a fixed order: the table makes the controls, the preview cell is set up, the
// signals are connected, and last the enabled states and preview colours are brought in line with
// the starting values. That last step is needed because the signals only report later changes.
void OptionsDialog::buildDigitsPage()
{
    using enum Kind;
    // A row gives the kind, name, caption, place, parent's name and the member that receives the
    // control, then an optional extra such as a colour. Places inside a frame count from that
    // frame's corner. The indexes do not pair up evenly: box 3 goes with lists 4 and 3, and box 4
    // is a refinement of box 0 that has no list.
    const Control rows[] = {
        {Frame, "Frame5(0)", u"デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）",
         inTwips(150, 285, 7710, 825), nullptr, &m_digitFrames[0]},
        {Label, "Label6(0)", u"背景色：", inTwips(75, 450), "Frame5(0)", &m_digitColorCaptions[0]},
        {ColorSwatch, "Command8(0)", nullptr, inTwips(705, 390, 975, 285), "Frame5(0)", &m_digitColorButtons[0],
         colored(colors::rgb(128, 128, 128))},
        {Label, "Label6(1)", u"未発光時の文字色：", inTwips(1740, 465), "Frame5(0)", &m_digitColorCaptions[1]},
        {ColorSwatch, "Command8(1)", nullptr, inTwips(3270, 375, 975, 285), "Frame5(0)", &m_digitColorButtons[1],
         colored(colors::rgb(150, 150, 150))},
        {Label, "Label6(2)", u"発光時の文字色：", inTwips(4335, 465), "Frame5(0)", &m_digitColorCaptions[2]},
        {ColorSwatch, "Command8(2)", nullptr, inTwips(5700, 405, 975, 285), "Frame5(0)", &m_digitColorButtons[2],
         colored(colors::rgb(248, 210, 114))},
        {Label, "Label6(3)", u"プレビュー", inTwips(6780, 165), "Frame5(0)", &m_digitColorCaptions[3]},
        {DigitPreview, "DegitPreview", nullptr, inTwips(6795, 390), "Frame5(0)", &m_digitPreview},

        // Each check box's caption reads as a sentence with its lists in the gaps.
        {Frame, "Frame5(1)", u"情報用数字の設定", inTwips(150, 1245, 7755, 3060), nullptr, &m_digitFrames[1]},
        {CheckBox, "Check3(0)", u"停留所の順番（区間・個数）を、", inTwips(285, 435, 5100, 285), "Frame5(1)",
         &m_infoDigitBoxes[0]},
        {List, "Combo4(0)", nullptr, inTwips(2865, 405, kListW, kListH), "Frame5(1)", &m_infoDigitLists[0]},
        {CaptionPart, "Check3(0).caption1", u"コマ目に表示する。", inTwips(after(2865), 435, 0, 285), "Frame5(1)",
         nullptr, continuing("Check3(0)")},
        {CheckBox, "Check3(4)", u"0から数える", inTwips(5595, 450, 1245, 285), "Frame5(1)", &m_infoDigitBoxes[4]},
        {CheckBox, "Check3(1)", u"整理券番号を、", inTwips(285, 915, 4410, 285), "Frame5(1)", &m_infoDigitBoxes[1]},
        {List, "Combo4(1)", nullptr, inTwips(1695, 900, kListW, kListH), "Frame5(1)", &m_infoDigitLists[1]},
        {CaptionPart, "Check3(1).caption1", u"コマ目に表示する。", inTwips(after(1695), 915, 0, 285), "Frame5(1)",
         nullptr, continuing("Check3(1)")},
        {CheckBox, "Check3(2)", u"系統番号を、", inTwips(285, 1380, 4410, 285), "Frame5(1)", &m_infoDigitBoxes[2]},
        {List, "Combo4(2)", nullptr, inTwips(1530, 1380, kListW, kListH), "Frame5(1)", &m_infoDigitLists[2]},
        {CaptionPart, "Check3(2).caption1", u"コマ目に表示する。", inTwips(after(1530), 1380, 0, 285), "Frame5(1)",
         nullptr, continuing("Check3(2)")},
        {CheckBox, "Check3(3)", u"データの", inTwips(285, 1890, 5415, 285), "Frame5(1)", &m_infoDigitBoxes[3]},
        {List, "Combo4(4)", nullptr, inTwips(1410, 1875, kListW, kListH), "Frame5(1)", &m_infoDigitLists[4]},
        {CaptionPart, "Check3(3).caption1", u"列目の値を、", inTwips(after(1410), 1890, 0, 285), "Frame5(1)", nullptr,
         continuing("Check3(3)")},
        {List, "Combo4(3)", nullptr, inTwips(3270, 1860, kListW, kListH), "Frame5(1)", &m_infoDigitLists[3]},
        {CaptionPart, "Check3(3).caption2", u"コマ目に表示する。", inTwips(after(3270), 1890, 0, 285), "Frame5(1)",
         nullptr, continuing("Check3(3)")},
        {Label, "Label7",
         u"デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。"
         u"また、これら情報用数字は運賃の表示よりも優先されます。",
         inTwips(270, 2505, 6825, 390), "Frame5(1)", &m_infoDigitNote},
    };
    // This fills the member pointers named in the rows, so it has to come before the code below,
    // which uses them without a null test.
    make(m_pages[2], rows);

    // The preview cell shows "123" in the three colours, at the smallest
    // digit size; it offers no digit settings.
    m_digitPreview->setDigitCount(4);
    m_digitPreview->setUserSettable(false);
    // Three characters in a cell of four digits leave one position over.
    m_digitPreview->setValue(QStringLiteral("123"));
    m_digitPreview->setDigitSize(0);

    // The index is captured by value, so each button keeps its own number after the loop has
    // ended.
    for (int i = 0; i < 3; ++i)
        connect(m_digitColorButtons[i], &QPushButton::clicked, this, [this, i] { pickDigitColor(i); });
    // Box 4 is connected with the others although nothing depends on it; its call ends in the
    // default case of updateInfoDigitLists.
    for (int i = 0; i < 5; ++i)
        connect(m_infoDigitBoxes[i], &QCheckBox::toggled, this, [this, i] { updateInfoDigitLists(i); });
    // Four passes are enough, since box 4 controls nothing. The boxes start without a tick, so
    // this turns their lists off until a box is ticked.
    for (int i = 0; i < 4; ++i)
        updateInfoDigitLists(i);
    updateDigitPreview();
}

// Lets the user change one swatch, then refreshes the whole preview. The refresh also runs when
// the colour stayed the same, which merely sets the same three colours again.
void OptionsDialog::pickDigitColor(int index)
{
    pickButtonColor(digitColorButton(index));
    updateDigitPreview();
}

// The swatch buttons hold the colours and the preview only copies them: index 0 is the background,
// 1 the unlit segments and 2 the lit ones. The three buttons must exist before this runs.
void OptionsDialog::updateDigitPreview()
{
    m_digitPreview->setBackColor(m_digitColorButtons[0]->color());
    m_digitPreview->setUnlitColor(m_digitColorButtons[1]->color());
    m_digitPreview->setLitColor(m_digitColorButtons[2]->color());
}

// Enables the controls that depend on one check box, and disables them when it has no tick.
// Disabling leaves the chosen list items as they are, so ticking the box again brings back the
// earlier choice.
void OptionsDialog::updateInfoDigitLists(int index)
{
    const QCheckBox *box = infoDigitBox(index);
    // A missing box counts as unticked.
    const bool on = box && box->isChecked();
    switch (index) {
    case 0:
        m_infoDigitLists[0]->setEnabled(on);
        // Counting from 0 only has meaning while the stop order is shown, so box 4 follows box 0.
        // It keeps its own tick while disabled.
        m_infoDigitBoxes[4]->setEnabled(on);
        break;
    case 1:
        m_infoDigitLists[1]->setEnabled(on);
        break;
    case 2:
        m_infoDigitLists[2]->setEnabled(on);
        break;
    case 3:
        // This box has two lists, in the order of its sentence: list 4 picks the data column and
        // list 3 the cell in which the value is shown.
        m_infoDigitLists[4]->setEnabled(on);
        m_infoDigitLists[3]->setEnabled(on);
        break;
    default:
        break; // counting from 0 controls nothing
    }
}
