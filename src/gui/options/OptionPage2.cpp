// Page 2: the colours of the digit cells and the information digits.
#include "gui/options/OptionsDialog.h"

#include "core/platform/Color.h"
#include "core/platform/Twips.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/options/ColorButton.h"
#include "gui/options/OptionLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace optlayout;

namespace {
constexpr int kListW = 825;
constexpr int kListH = 300;
constexpr int kGap = 30; // between a list and the caption part after it
} // namespace

// Builds the colour row with its preview above and the four information digit sentences below.
// Command8 feeds the preview through updateDegitPreview, and Check3_Click enables the lists that
// belong to a ticked box. Both run at the end as well, because the controls send no signal for
// their starting state.
void OptionsDialog::buildPage2(QGroupBox *page)
{
    m_Frame5[0] = frame(page, indexed("Frame5", 0),
                        QStringLiteral("デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）"), 150,
                        285, 7710, 825);
    struct ColourRow
    {
        const char16_t *caption;
        int labelX, labelY, buttonX, buttonY;
        qint32 designed;
    };
    // The order is a contract with updateDegitPreview: 0 is the background, 1 the unlit and 2 the
    // lit colour.
    const ColourRow kColours[3] = {
        {u"背景色：", 75, 450, 705, 390, colors::rgb(128, 128, 128)},
        {u"未発光時の文字色：", 1740, 465, 3270, 375, colors::rgb(150, 150, 150)},
        {u"発光時の文字色：", 4335, 465, 5700, 405, colors::rgb(248, 210, 114)},
    };
    for (int i = 0; i < 3; ++i) {
        const ColourRow &r = kColours[i];
        m_Label6[i] = label(m_Frame5[0], indexed("Label6", i), QString::fromUtf16(r.caption), r.labelX, r.labelY);
        m_Command8[i] = colour(m_Frame5[0], indexed("Command8", i), r.designed, r.buttonX, r.buttonY, 975, 285);
        connect(m_Command8[i], &QPushButton::clicked, this, [this, i] { Command8_Click(i); });
    }
    m_Label6[3] = label(m_Frame5[0], indexed("Label6", 3), QStringLiteral("プレビュー"), 6780, 165);
    // The preview cell shows "123" in the three colours; it offers no digit settings.
    m_DegitPreview = new SevenSegmentCell(m_Frame5[0]);
    m_DegitPreview->setObjectName(QStringLiteral("DegitPreview"));
    // The cell is placed without optlayout, and move takes pixels, so the twips are converted
    // here: 6795 / 15 = 453 and 390 / 15 = 26.
    m_DegitPreview->move(twips::toPixels(6795), twips::toPixels(390));
    m_DegitPreview->setDigitCount(4);
    m_DegitPreview->setUserSettable(false);
    m_DegitPreview->setValue(QStringLiteral("123"));

    // Each check box's caption reads as a sentence with its lists in the gaps.
    m_Frame5[1] = frame(page, indexed("Frame5", 1), QStringLiteral("情報用数字の設定"), 150, 1245, 7755, 3060);
    QGroupBox *info = m_Frame5[1];
    m_Check3[0] =
        check(info, indexed("Check3", 0), QStringLiteral("停留所の順番（区間・個数）を、"), 285, 435, 5100, 285);
    m_Combo4[0] = list(info, indexed("Combo4", 0), 2865, 405, kListW, kListH);
    // The caption goes on after the list, at 2865 + 825 + 30 = 3720 twips. The list's x stands in
    // both calls, so moving the list means changing both.
    captionPart(info, m_Check3[0], 1, QStringLiteral("コマ目に表示する。"), 2865 + kListW + kGap, 435, 285);
    m_Check3[4] = check(info, indexed("Check3", 4), QStringLiteral("0から数える"), 5595, 450, 1245, 285);

    m_Check3[1] = check(info, indexed("Check3", 1), QStringLiteral("整理券番号を、"), 285, 915, 4410, 285);
    m_Combo4[1] = list(info, indexed("Combo4", 1), 1695, 900, kListW, kListH);
    captionPart(info, m_Check3[1], 1, QStringLiteral("コマ目に表示する。"), 1695 + kListW + kGap, 915, 285);

    m_Check3[2] = check(info, indexed("Check3", 2), QStringLiteral("系統番号を、"), 285, 1380, 4410, 285);
    m_Combo4[2] = list(info, indexed("Combo4", 2), 1530, 1380, kListW, kListH);
    captionPart(info, m_Check3[2], 1, QStringLiteral("コマ目に表示する。"), 1530 + kListW + kGap, 1380, 285);

    m_Check3[3] = check(info, indexed("Check3", 3), QStringLiteral("データの"), 285, 1890, 5415, 285);
    // The numbers run against the reading order: Combo4(4) picks the data column in the first gap
    // and Combo4(3) the digit position in the second.
    m_Combo4[4] = list(info, indexed("Combo4", 4), 1410, 1875, kListW, kListH);
    captionPart(info, m_Check3[3], 1, QStringLiteral("列目の値を、"), 1410 + kListW + kGap, 1890, 285);
    m_Combo4[3] = list(info, indexed("Combo4", 3), 3270, 1860, kListW, kListH);
    captionPart(info, m_Check3[3], 2, QStringLiteral("コマ目に表示する。"), 3270 + kListW + kGap, 1890, 285);

    m_Label7 =
        label(info, QStringLiteral("Label7"),
              QStringLiteral("デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。"
                             "また、これら情報用数字は運賃の表示よりも優先されます。"),
              270, 2505, 6825, 390);

    for (int i = 0; i < 5; ++i)
        connect(m_Check3[i], &QCheckBox::toggled, this, [this, i] { Check3_Click(i); });
    // Check3(4) is left out because its case does nothing; whether it is enabled is settled by
    // Check3_Click(0).
    for (int i = 0; i < 4; ++i)
        Check3_Click(i);
    updateDegitPreview();
}

void OptionsDialog::Command8_Click(int index)
{
    // The preview reads the buttons' colours, so the refresh has to come after GetBtnColor.
    GetBtnColor(Command8(index));
    updateDegitPreview();
}

// Copies the colours of the three buttons to the preview cell. It runs at the end of buildPage2
// and after a pick in Command8_Click; a colour set on a button by other code reaches the preview
// with the next call.
void OptionsDialog::updateDegitPreview()
{
    m_DegitPreview->setBackColor(m_Command8[0]->color());
    m_DegitPreview->setUnlitColor(m_Command8[1]->color());
    m_DegitPreview->setLitColor(m_Command8[2]->color());
}

void OptionsDialog::Check3_Click(int index)
{
    // index must be 0 to 4, as it is used on the array before the switch. A box that is not there
    // counts as unticked.
    const bool on = m_Check3[index] && m_Check3[index]->isChecked();
    switch (index) {
    case 0:
        m_Combo4[0]->setEnabled(on);
        // Disabling the box keeps its tick, so it returns unchanged when Check3(0) is ticked
        // again.
        m_Check3[4]->setEnabled(on);
        break;
    case 1:
        m_Combo4[1]->setEnabled(on);
        break;
    case 2:
        m_Combo4[2]->setEnabled(on);
        break;
    case 3:
        // This sentence has two gaps, so both lists follow the one box.
        m_Combo4[4]->setEnabled(on);
        m_Combo4[3]->setEnabled(on);
        break;
    default:
        break; // Check3(4) controls nothing
    }
}
