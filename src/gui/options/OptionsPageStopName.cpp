// The stop-name display's page: its colours, its font rule and bold type.
#include "gui/options/OptionsDialog.h"

#include "core/platform/Color.h"
#include "gui/options/ColorButton.h"
#include "gui/options/ControlTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace controltable;

// Makes the page's controls, fills the font list and connects the two colour buttons, 0 for the
// background and 1 for the text. The bold box needs no connection, as nothing else on the page
// depends on it.
void OptionsDialog::buildStopNamePage()
{
    using enum Kind;
    const Control rows[] = {
        {Label, "Label8(0)", u"背景色：", inTwips(345, 405), nullptr, &m_stopNameColorCaptions[0]},
        {ColorSwatch, "Command9(0)", nullptr, inTwips(1005, 345, 1275, 300), nullptr, &m_stopNameColorButtons[0],
         colored(colors::rgb(128, 128, 128))},
        {Label, "Label8(1)", u"文字色：", inTwips(2460, 390), nullptr, &m_stopNameColorCaptions[1]},
        {ColorSwatch, "Command9(1)", nullptr, inTwips(3135, 330, 1275, 300), nullptr, &m_stopNameColorButtons[1],
         colored(colors::rgb(255, 255, 0))},
        {Label, "Label9", u"フォントオプション：", inTwips(375, 1005), nullptr, &m_fontCaption},
        {List, "Combo3", nullptr, inTwips(1905, 960, 3765, 300), nullptr, &m_fontList},
        {CheckBox, "Check4", u"太字（表示の不具合はサポート対象外）", inTwips(2025, 1395, 3600, 210), nullptr,
         &m_boldBox},
    };
    // The font list and the colour buttons used below are created here.
    make(m_pages[3], rows);

    // The item index is the stop-name display's font rule.
    m_fontList->addItems(
        {QStringLiteral("ゴシック体"), QStringLiteral("明朝体"), QStringLiteral("漢字はゴシック、それ以外は明朝"),
         QStringLiteral("漢字は明朝、それ以外はゴシック"), QStringLiteral("英数字はゴシック、それ以外は明朝")});
    // Qt selects the first item when items are added to an empty list, so this has to come after
    // addItems. Set earlier, it would be undone and rule 0 would seem to be chosen.
    m_fontList->setCurrentIndex(-1); // no rule chosen until the user or the settings choose one
    for (int i = 0; i < 2; ++i)
        connect(m_stopNameColorButtons[i], &QPushButton::clicked, this, [this, i] { pickStopNameColor(i); });
}

// The new colour stays on the button itself; nothing else on this page has to be redrawn.
void OptionsDialog::pickStopNameColor(int index)
{
    pickButtonColor(stopNameColorButton(index));
}
