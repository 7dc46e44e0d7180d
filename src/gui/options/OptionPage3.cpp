// Page 3: the stop-name display.
#include "gui/options/OptionsDialog.h"

#include "core/platform/Color.h"
#include "gui/options/ColorButton.h"
#include "gui/options/OptionLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace optlayout;

// Builds the controls for the stop-name colours, font rule and bold type. Command9(0) holds the
// background colour and Command9(1) the text colour; a click passes the button itself to
// GetBtnColor, so no separate copy of the colour is kept here. Combo3 and Check4 get no handler on
// this page and simply hold their state.
void OptionsDialog::buildPage3(QGroupBox *page)
{
    m_Label8[0] = label(page, indexed("Label8", 0), QStringLiteral("背景色："), 345, 405);
    m_Command9[0] = colour(page, indexed("Command9", 0), colors::rgb(128, 128, 128), 1005, 345, 1275, 300);
    m_Label8[1] = label(page, indexed("Label8", 1), QStringLiteral("文字色："), 2460, 390);
    m_Command9[1] = colour(page, indexed("Command9", 1), colors::rgb(255, 255, 0), 3135, 330, 1275, 300);
    for (int i = 0; i < 2; ++i)
        connect(m_Command9[i], &QPushButton::clicked, this, [this, i] { Command9_Click(i); });

    m_Label9 = label(page, QStringLiteral("Label9"), QStringLiteral("フォントオプション："), 375, 1005);
    m_Combo3 = list(page, QStringLiteral("Combo3"), 1905, 960, 3765, 300);
    // The item index is the stop-name display's font rule.
    m_Combo3->addItems(
        {QStringLiteral("ゴシック体"), QStringLiteral("明朝体"), QStringLiteral("漢字はゴシック、それ以外は明朝"),
         QStringLiteral("漢字は明朝、それ以外はゴシック"), QStringLiteral("英数字はゴシック、それ以外は明朝")});
    // Qt selects the first item when items are added to an empty list, so that choice is taken
    // back here. Readers of the index must allow for -1.
    m_Combo3->setCurrentIndex(-1); // no rule chosen until the user or the settings choose one
    m_Check4 = check(page, QStringLiteral("Check4"), QStringLiteral("太字（表示の不具合はサポート対象外）"), 2025, 1395,
                     3600, 210);
}

void OptionsDialog::Command9_Click(int index)
{
    GetBtnColor(Command9(index));
}
