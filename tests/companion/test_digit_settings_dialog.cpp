// The digit settings dialog: what it shows, what it hands back on OK and on
// Cancel, the ranges that follow the digit count, and the live preview.
#include "../board/CellProbe.h"

#include "gui/board/SevenSegmentCell.h"
#include "gui/dialogs/DigitSettingsDialog.h"
#include "gui/platform/Modal.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <functional>

namespace {

// Works the digit settings dialog as a user would and checks what comes back. The dialog blocks
// its caller, so run first queues a handler, which receives the open dialog, changes its controls
// and returns the result code. The three settings are fixture members passed to the call, and the
// tests read them again afterwards to see whether they were written back.
class Dlg100Test : public ::testing::Test
{
protected:
    // Drops a handler that was not used, so it cannot answer a dialog in the next test.
    void TearDown() override { modal::clearPending(); }

    // Runs the dialog with a handler that works it; returns the result.
    qint32 run(qint16 keta, std::function<int(DigitSettingsDialog &)> work)
    {
        // The cast is to a reference, so it throws if some other dialog opens first.
        modal::pushHandler([work](QDialog &d) { return work(dynamic_cast<DigitSettingsDialog &>(d)); });
        return showDigitSettingsDialog(nullptr, keta, zeroMode, shift, fillZero);
    }

    // Three different values, so two controls that were swapped would be noticed.
    qint16 zeroMode = 2, shift = 1, fillZero = 3;
};

TEST_F(Dlg100Test, ShowsTheValuesAndRangesOfTheCell)
{
    const qint32 result = run(4, [](DigitSettingsDialog &d) {
        EXPECT_TRUE(d.optZeroMode(2)->isChecked());
        EXPECT_EQ(d.spnShift()->value(), 1);
        EXPECT_EQ(d.spnFillZero()->value(), 3);
        // The shift goes up to one less than the digit count and the fill up to the full count,
        // here 3 and 4 for four digits.
        EXPECT_EQ(d.spnShift()->maximum(), 3);
        EXPECT_EQ(d.spnFillZero()->maximum(), 4);
        EXPECT_EQ(d.spnShift()->minimum(), 0);
        EXPECT_EQ(d.spnFillZero()->minimum(), 0);
        EXPECT_EQ(d.preview()->digitCount(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(d.optZeroMode(i)->text().isEmpty());
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(result, 0);
}

TEST_F(Dlg100Test, OkWritesTheValuesBack)
{
    const qint32 result = run(6, [](DigitSettingsDialog &d) {
        EXPECT_EQ(d.spnShift()->maximum(), 5);
        EXPECT_EQ(d.spnFillZero()->maximum(), 6);
        d.optZeroMode(0)->setChecked(true);
        d.spnShift()->setValue(5);
        d.spnFillZero()->setValue(6);
        // Clicks the real button, so the result comes from the dialog's own handling and not from
        // the handler.
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(zeroMode, 0);
    EXPECT_EQ(shift, 5);
    EXPECT_EQ(fillZero, 6);
}

TEST_F(Dlg100Test, CancelHandsBackTheValuesItWasGiven)
{
    const qint32 result = run(4, [](DigitSettingsDialog &d) {
        // All three controls are changed before the cancel, so each output is shown to keep its
        // old value.
        d.optZeroMode(3)->setChecked(true);
        d.spnShift()->setValue(0);
        d.spnFillZero()->setValue(0);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(zeroMode, 2);
    EXPECT_EQ(shift, 1);
    EXPECT_EQ(fillZero, 3);
}

TEST_F(Dlg100Test, AZeroModeOutsideTheListStaysUntilOneIsChosen)
{
    // Only 0 to 3 have a radio button. With 7 none is checked, and accepting the dialog hands 7
    // back unchanged.
    zeroMode = 7;
    const qint32 result = run(4, [](DigitSettingsDialog &d) {
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(d.optZeroMode(i)->isChecked());
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(zeroMode, 7);
}

TEST_F(Dlg100Test, ThePreviewFollowsEveryChange)
{
    run(4, [](DigitSettingsDialog &d) {
        SevenSegmentCell &cell = *d.preview();
        // No shift and no fill, so at first the zero mode alone decides what is shown.
        d.spnShift()->setValue(0);
        d.spnFillZero()->setValue(0);
        d.cboSample()->setCurrentIndex(2); // 0
        d.optZeroMode(1)->setChecked(true);
        EXPECT_EQ(probe::read(cell), QStringLiteral("   0"));
        // Mode 0 blanks a zero but still shows -1, while mode 2 below shows -1 as 0.
        d.optZeroMode(0)->setChecked(true);
        EXPECT_EQ(probe::read(cell), QStringLiteral("    "));
        d.cboSample()->setCurrentIndex(3); // -1
        EXPECT_EQ(probe::read(cell), QStringLiteral("  -1"));
        d.optZeroMode(2)->setChecked(true);
        EXPECT_EQ(probe::read(cell), QStringLiteral("   0"));
        d.cboSample()->setCurrentIndex(1); // 5
        d.spnFillZero()->setValue(2);
        EXPECT_EQ(probe::read(cell), QStringLiteral("  05"));
        // The shift moves the padded number one place to the left and leaves the last digit dark.
        d.spnShift()->setValue(1);
        EXPECT_EQ(probe::read(cell), QStringLiteral(" 05 "));
        return int(QDialog::Rejected);
    });
}

} // namespace
