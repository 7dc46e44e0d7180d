// The digit settings dialog: what it shows, what it hands back on OK and on
// Cancel, the ranges that follow the digit count, and the live preview.
#include "CellProbe.h"

#include "gui/board/DigitSettingsDialog.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/platform/Modal.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <functional>

namespace {

// The fixture holds the three values the dialog edits. A test hands run() a handler that works the
// controls while the dialog is open, then compares the returned result and the fields with what it
// expects.
class DigitSettingsDialogTest : public ::testing::Test
{
protected:
    // Handlers wait in a queue outside the fixture, so one left unused would otherwise answer a
    // dialog of the next test.
    void TearDown() override { modal::clearPending(); }

    // Runs the dialog with a handler that works it; returns the result.
    qint32 run(qint16 digitCount, std::function<int(DigitSettingsDialog &)> work)
    {
        // The handler must be queued before the dialog opens, because the call below returns only
        // once the dialog is finished. The handler's return value becomes the dialog's result. The
        // cast throws if another kind of dialog turns up.
        modal::pushHandler([work](QDialog &d) { return work(dynamic_cast<DigitSettingsDialog &>(d)); });
        return showDigitSettingsDialog(nullptr, digitCount, zeroMode, shift, fillZero);
    }

    // Passed to the dialog as input and written back on acceptance. The three values differ, so a
    // mix-up between them shows.
    qint16 zeroMode = 2, shift = 1, fillZero = 3;
};

TEST_F(DigitSettingsDialogTest, ShowsTheValuesAndRangesOfTheCell)
{
    const qint32 result = run(4, [](DigitSettingsDialog &d) {
        EXPECT_TRUE(d.zeroModeOption(2)->isChecked());
        EXPECT_EQ(d.shiftBox()->value(), 1);
        EXPECT_EQ(d.fillZeroBox()->value(), 3);
        // Four digits can shift by at most 3, which keeps one digit in view, but can be
        // zero-filled over all 4.
        EXPECT_EQ(d.shiftBox()->maximum(), 3);
        EXPECT_EQ(d.fillZeroBox()->maximum(), 4);
        EXPECT_EQ(d.shiftBox()->minimum(), 0);
        EXPECT_EQ(d.fillZeroBox()->minimum(), 0);
        EXPECT_EQ(d.preview()->digitCount(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(d.zeroModeOption(i)->text().isEmpty());
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(result, 0);
}

TEST_F(DigitSettingsDialogTest, OkWritesTheValuesBack)
{
    const qint32 result = run(6, [](DigitSettingsDialog &d) {
        EXPECT_EQ(d.shiftBox()->maximum(), 5);
        EXPECT_EQ(d.fillZeroBox()->maximum(), 6);
        d.zeroModeOption(0)->setChecked(true);
        d.shiftBox()->setValue(5);
        d.fillZeroBox()->setValue(6);
        // The click itself sets the result, and returning d.result() passes on what the button
        // decided.
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(zeroMode, 0);
    EXPECT_EQ(shift, 5);
    EXPECT_EQ(fillZero, 6);
}

TEST_F(DigitSettingsDialogTest, CancelHandsBackTheValuesItWasGiven)
{
    const qint32 result = run(4, [](DigitSettingsDialog &d) {
        // Each control is moved away from its starting value (2, 1, 3), so a write-back on Cancel
        // would be noticed.
        d.zeroModeOption(3)->setChecked(true);
        d.shiftBox()->setValue(0);
        d.fillZeroBox()->setValue(0);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(zeroMode, 2);
    EXPECT_EQ(shift, 1);
    EXPECT_EQ(fillZero, 3);
}

TEST_F(DigitSettingsDialogTest, AZeroModeOutsideTheListStaysUntilOneIsChosen)
{
    // The options cover modes 0 to 3, so 7 matches no button. Accepting with none checked must
    // leave the caller's value alone.
    zeroMode = 7;
    const qint32 result = run(4, [](DigitSettingsDialog &d) {
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(d.zeroModeOption(i)->isChecked());
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(zeroMode, 7);
}

TEST_F(DigitSettingsDialogTest, ThePreviewFollowsEveryChange)
{
    run(4, [](DigitSettingsDialog &d) {
        SevenSegmentCell &cell = *d.preview();
        // Shift and zero fill start at 1 and 3 here; clearing them lets the zero mode alone decide
        // what is read.
        d.shiftBox()->setValue(0);
        d.fillZeroBox()->setValue(0);
        d.sampleList()->setCurrentIndex(2); // 0
        d.zeroModeOption(1)->setChecked(true);
        EXPECT_EQ(probe::read(cell), QStringLiteral("   0"));
        d.zeroModeOption(0)->setChecked(true);
        EXPECT_EQ(probe::read(cell), QStringLiteral("    "));
        d.sampleList()->setCurrentIndex(3); // -1
        EXPECT_EQ(probe::read(cell), QStringLiteral("  -1"));
        // Mode 2 shows the negative sample as 0, where mode 0 showed -1.
        d.zeroModeOption(2)->setChecked(true);
        EXPECT_EQ(probe::read(cell), QStringLiteral("   0"));
        d.sampleList()->setCurrentIndex(1); // 5
        // Filling to two digits turns 5 into 05; the shift of 1 then moves it one place left and
        // leaves the last place blank.
        d.fillZeroBox()->setValue(2);
        EXPECT_EQ(probe::read(cell), QStringLiteral("  05"));
        d.shiftBox()->setValue(1);
        EXPECT_EQ(probe::read(cell), QStringLiteral(" 05 "));
        return int(QDialog::Rejected);
    });
}

} // namespace
