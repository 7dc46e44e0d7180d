// The page of alternating fares: which fares alternate with the fares as
// stored, how often, how a child fare is rounded and where the IC fares are.
#include "gui/options/OptionsDialog.h"

#include "core/settings/Options.h"
#include "gui/options/ControlTable.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using namespace controltable;

// Builds the alternation page and carries its values between an AlternationOptions and the
// controls. The page frame must already exist, and both lists are filled here before
// showAlternation first selects in them. After that showAlternation writes the controls and
// chosenAlternation reads them back, using the same offset between list index and value.
// updateAlternationFrames derives what is enabled from the three alternation buttons alone.
void OptionsDialog::buildAlternationPage()
{
    using enum Kind;
    const Control rows[] = {
        {OptionButton, "alternationOff", u"運賃だけを表示する（交互表示しない）", inTwips(285, 375, 7000, 240), nullptr,
         &m_alternationOptions[0], chosen()},
        {OptionButton, "alternationChild", u"運賃と小児運賃を交互に表示する", inTwips(285, 690, 7000, 240), nullptr,
         &m_alternationOptions[1]},
        {OptionButton, "alternationIc", u"現金の運賃とIC運賃を交互に表示する", inTwips(285, 1005, 7000, 240), nullptr,
         &m_alternationOptions[2]},
        {Label, "alternationPeriodCaption", u"切り替えの間隔：", inTwips(465, 1470), nullptr,
         &m_alternationPeriodCaption},
        {List, "alternationPeriod", nullptr, inTwips(1905, 1425, 825, 300), nullptr, &m_alternationPeriodList},
        {Label, "alternationPeriodUnit", u"秒（1～10秒）", inTwips(2820, 1470), nullptr, &m_alternationPeriodUnit},

        {Frame, "childRoundingFrame", u"小児運賃（表示する運賃の半額）の端数", inTwips(150, 1965, 7700, 960), nullptr,
         &m_childRoundingFrame},
        {OptionButton, "childRoundingTen", u"10円単位に切り上げる（小児半額、但し端数は10円単位に切り上げ）",
         inTwips(225, 300, 7300, 240), "childRoundingFrame", &m_childRoundingOptions[0], chosen()},
        {OptionButton, "childRoundingOne", u"1円単位に切り上げる", inTwips(225, 600, 7300, 240), "childRoundingFrame",
         &m_childRoundingOptions[1]},

        {Frame, "icFareFrame", u"IC運賃", inTwips(150, 3045, 7700, 735), nullptr, &m_icFareFrame},
        {Label, "icColumnCaption", u"データの", inTwips(225, 345), "icFareFrame", nullptr},
        {List, "icColumn", nullptr, inTwips(900, 300, 1425, 300), "icFareFrame", &m_icColumnList},
        {Label, "icColumnCaption2", u"列目を、運賃コマ 1～50 のIC運賃とする。", inTwips(2415, 345), "icFareFrame",
         nullptr},

        {Label, "alternationNote",
         u"小児運賃は、表示する運賃（深夜料金のときはその運賃）の半額を切り上げたものです。"
         u"-1 と 0 は運賃と同じに表示し、情報用数字は交互に表示しません。"
         u"表示消去の間は、どちらの運賃も表示しません。変更は次に停留所を表示したときから働きます。",
         inTwips(285, 3915, 7400, 900), nullptr, nullptr},
    };
    make(m_pages[6], rows);

    for (int s = AlternationOptions::kMinPeriodSeconds; s <= AlternationOptions::kMaxPeriodSeconds; ++s)
        m_alternationPeriodList->addItem(QString::number(s));
    // Each item shows the whole span of columns, but its index stands for the first one: with
    // fifty cells, index 0 reads 1～50 and index 100 reads 101～150.
    for (int first = AlternationOptions::kMinIcFirstColumn; first <= AlternationOptions::kMaxIcFirstColumn; ++first)
        m_icColumnList->addItem(QStringLiteral("%1～%2").arg(first).arg(first + AlternationOptions::kCells - 1));
    // Unlike clicked, toggled also fires when code calls setChecked. It fires for the button
    // losing the choice too, so one change runs the slot twice.
    for (QRadioButton *option : m_alternationOptions)
        connect(option, &QRadioButton::toggled, this, &OptionsDialog::updateAlternationFrames);
    showAlternation(AlternationOptions{});
}

void OptionsDialog::showAlternation(const AlternationOptions &alternation)
{
    // The enum value is the button's index, so the order of the buttons must follow the
    // enumerators.
    m_alternationOptions[static_cast<size_t>(alternation.fares)]->setChecked(true);
    // With a minimum of 1, a period of 5 s selects index 4. A value outside the list leaves
    // nothing selected.
    m_alternationPeriodList->setCurrentIndex(alternation.periodSeconds - AlternationOptions::kMinPeriodSeconds);
    m_childRoundingOptions[static_cast<size_t>(alternation.childRounding)]->setChecked(true);
    m_icColumnList->setCurrentIndex(alternation.icFirstColumn - AlternationOptions::kMinIcFirstColumn);
    // Needed because toggled stays silent when the chosen button was already checked.
    updateAlternationFrames();
}

AlternationOptions OptionsDialog::chosenAlternation() const
{
    // Starts from the defaults, which stay wherever the controls give no choice.
    AlternationOptions a;
    if (m_alternationOptions[1]->isChecked())
        a.fares = FareAlternation::Child;
    else if (m_alternationOptions[2]->isChecked())
        a.fares = FareAlternation::Ic;
    // The index is -1 when nothing is selected; without the test that would become a period of 0
    // s.
    if (m_alternationPeriodList->currentIndex() >= 0)
        a.periodSeconds = m_alternationPeriodList->currentIndex() + AlternationOptions::kMinPeriodSeconds;
    if (m_childRoundingOptions[1]->isChecked())
        a.childRounding = ChildFareRounding::UpToOneYen;
    if (m_icColumnList->currentIndex() >= 0)
        a.icFirstColumn = m_icColumnList->currentIndex() + AlternationOptions::kMinIcFirstColumn;
    return a;
}

// Disabling keeps the values: chosenAlternation reads the list and rounding buttons even while
// they are disabled, so switching the alternation off and on loses nothing.
void OptionsDialog::updateAlternationFrames()
{
    // Only what the chosen alternation uses can be set.
    const bool alternating = !m_alternationOptions[0]->isChecked();
    m_alternationPeriodCaption->setEnabled(alternating);
    m_alternationPeriodList->setEnabled(alternating);
    m_alternationPeriodUnit->setEnabled(alternating);
    // Disabling a group box disables the controls inside it as well.
    m_childRoundingFrame->setEnabled(m_alternationOptions[1]->isChecked());
    m_icFareFrame->setEnabled(m_alternationOptions[2]->isChecked());
}
