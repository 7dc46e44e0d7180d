// The page of alternating fares: it shows the options as they stand, its
// clicks and lists become the options at "OK", and only what the chosen
// alternation uses can be set.
#include "OptionsDialogTest.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

using AlternationPageTest = OptionsDialogTest;

TEST_F(AlternationPageTest, ShowsTheOptionsAndOkMakesTheChosenOnesTheOptions)
{
    QTest::mouseClick(dlg().pageButton(6), Qt::LeftButton);
    EXPECT_EQ(dlg().frontPage(), 6);
    EXPECT_EQ(dlg().page(6)->title(), QStringLiteral("運賃の交互表示（小児運賃・IC運賃）"));
    // At first: off, 3 s, rounded up to 10 yen, IC fares from column 101.
    EXPECT_TRUE(dlg().alternationOption(0)->isChecked());
    EXPECT_EQ(dlg().alternationPeriodList()->currentText(), QStringLiteral("3"));
    EXPECT_EQ(dlg().alternationPeriodList()->count(), 10);
    EXPECT_TRUE(dlg().childRoundingOption(0)->isChecked());
    EXPECT_EQ(dlg().icColumnList()->currentText(), QStringLiteral("101～150"));
    EXPECT_EQ(dlg().icColumnList()->count(), 101);
    EXPECT_EQ(dlg().icColumnList()->itemText(0), QStringLiteral("1～50"));

    clickIndicator(dlg().alternationOption(1));
    dlg().alternationPeriodList()->setCurrentIndex(9);
    clickIndicator(dlg().childRoundingOption(1));
    dlg().okButton()->click();
    AlternationOptions expected;
    expected.fares = FareAlternation::Child;
    expected.periodSeconds = 10;
    expected.childRounding = ChildFareRounding::UpToOneYen;
    EXPECT_EQ(settings().options().alternation, expected);

    // Opened again over other options, it shows them.
    setOptions([](Options &o) {
        o.alternation.fares = FareAlternation::Ic;
        o.alternation.icFirstColumn = 51;
        o.alternation.periodSeconds = 1;
    });
    dlg().showOptions(settings().options());
    EXPECT_TRUE(dlg().alternationOption(2)->isChecked());
    EXPECT_FALSE(dlg().alternationOption(1)->isChecked());
    EXPECT_EQ(dlg().icColumnList()->currentText(), QStringLiteral("51～100"));
    EXPECT_EQ(dlg().alternationPeriodList()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(dlg().chosenOptions(), settings().options());
}

TEST_F(AlternationPageTest, OnlyWhatTheChosenAlternationUsesCanBeSet)
{
    dlg().showPage(6);
    const struct
    {
        int option;
        bool period, rounding, ic;
    } cases[] = {{0, false, false, false}, {1, true, true, false}, {2, true, false, true}, {0, false, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        clickIndicator(dlg().alternationOption(c.option));
        EXPECT_TRUE(dlg().alternationOption(c.option)->isChecked());
        EXPECT_EQ(dlg().alternationPeriodList()->isEnabled(), c.period);
        EXPECT_EQ(dlg().childRoundingFrame()->isEnabled(), c.rounding);
        EXPECT_EQ(dlg().icFareFrame()->isEnabled(), c.ic);
    }
    // The rounding is a group of its own.
    clickIndicator(dlg().alternationOption(1));
    clickIndicator(dlg().childRoundingOption(1));
    EXPECT_TRUE(dlg().alternationOption(1)->isChecked());
    EXPECT_FALSE(dlg().childRoundingOption(0)->isChecked());
}

} // namespace
