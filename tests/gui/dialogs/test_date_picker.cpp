// The date picker: where its calendar opens, what OK and cancel hand back.
#include "core/platform/Clock.h"
#include "core/ticket/TicketPluginCalls.h"
#include "gui/dialogs/DatePicker.h"
#include "gui/platform/Modal.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs pickDate against a dialog that a queued handler operates in place of a user. Each test
// pushes its handler first, because pickDate is the call that makes it run; the handler notes the
// day the calendar opens on, selects another and ends with a dialog result. The test then compares
// that result and the SystemTime record with what was selected. A manual clock set to 1 April 2026
// makes "today" a known day.
class DatePickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_clock.setWall(QDateTime(QDate(2026, 4, 1), QTime(9, 30)));
        Clock::setInstance(&m_clock);
        modal::clearPending();
    }
    // The clock is a member of this fixture, so the global pointer to it must be cleared before
    // the fixture is destroyed.
    void TearDown() override
    {
        Clock::setInstance(nullptr);
        modal::clearPending();
    }
    ManualClock m_clock;
};

TEST_F(DatePickerTest, ChosenDateFillsTheRecordAndTheLabelText)
{
    QDate opened;
    modal::pushHandler([&](QDialog &d) {
        auto *calendar = d.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"));
        auto *ok = d.findChild<QPushButton *>(QStringLiteral("cmdOK"));
        // Rejected makes the check for a non-zero result fail when a control is not found.
        if (!calendar || !ok)
            return int(QDialog::Rejected);
        EXPECT_EQ(calendar, dynamic_cast<DatePickerDialog &>(d).calendar());
        opened = calendar->selectedDate();
        calendar->setSelectedDate(QDate(2026, 3, 9));
        QTest::mouseClick(ok, Qt::LeftButton);
        // The result is whatever the click left in the dialog, so OK itself has to accept.
        return d.result();
    });
    SystemTime date; // all 0, as the options dialog passes it
    EXPECT_NE(pickDate(nullptr, date), 0);
    EXPECT_EQ(opened, QDate(2026, 4, 1)) << "an empty record opens on today";
    EXPECT_EQ(date.wYear, 2026);
    EXPECT_EQ(date.wMonth, 3);
    EXPECT_EQ(date.wDay, 9);
    EXPECT_EQ(date.wDayOfWeek, 1) << "Monday; Sunday is 0";
    EXPECT_EQ(date.wHour + date.wMinute + date.wSecond + date.wMilliseconds, 0);
    EXPECT_EQ(dateLabelText(date), QStringLiteral("2026/03/09"));
    EXPECT_EQ(modal::pendingCount(), 0);
}

TEST_F(DatePickerTest, CancelLeavesTheRecordAsItWas)
{
    QDate opened;
    modal::pushHandler([&](QDialog &d) {
        auto *calendar = d.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"));
        auto *cancel = d.findChild<QPushButton *>(QStringLiteral("cmdCancel"));
        // The opposite answer to the test above: 0 is expected here, so a missing control must
        // report acceptance to be noticed.
        if (!calendar || !cancel)
            return int(QDialog::Accepted);
        opened = calendar->selectedDate();
        calendar->setSelectedDate(QDate(2030, 1, 1));
        d.setResult(QDialog::Accepted); // the button, not the default result, must say "cancelled"
        QTest::mouseClick(cancel, Qt::LeftButton);
        return d.result();
    });
    SystemTime date;
    date.wYear = 2025;
    date.wMonth = 12;
    date.wDay = 31;
    EXPECT_EQ(pickDate(nullptr, date), 0);
    EXPECT_EQ(opened, QDate(2025, 12, 31)) << "a date in the record is where the calendar opens";
    EXPECT_EQ(date.wYear, 2025);
    EXPECT_EQ(date.wMonth, 12);
    EXPECT_EQ(date.wDay, 31);
}

TEST_F(DatePickerTest, SundayIsDayZeroAndAnImpossibleRecordOpensOnToday)
{
    QDate opened;
    modal::pushHandler([&](QDialog &d) {
        auto *calendar = d.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"));
        opened = calendar->selectedDate();
        calendar->setSelectedDate(QDate(2026, 4, 5));
        return int(QDialog::Accepted);
    });
    SystemTime date;
    date.wYear = 2026;
    date.wMonth = 2;
    // 30 February is no valid QDate, so the calendar falls back to the clock's day, 1 April.
    date.wDay = 30; // no such day
    EXPECT_EQ(pickDate(nullptr, date), 1);
    EXPECT_EQ(opened, QDate(2026, 4, 1));
    EXPECT_EQ(date.wDay, 5);
    // 5 April 2026 is a Sunday, which QDate numbers 7 and the record 0.
    EXPECT_EQ(date.wDayOfWeek, 0);
}

} // namespace
