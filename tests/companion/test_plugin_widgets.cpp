// The plugin calls that fill window controls, and the date picker.
#include "PluginTestSupport.h"

#include "core/platform/Clock.h"
#include "core/ticket/TicketPluginCalls.h"
#include "gui/dialogs/DatePicker.h"
#include "gui/dialogs/TicketPluginWidgets.h"
#include "gui/platform/Modal.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace plugintest;

TEST(PluginWidgets, CommentFillsTheBoxLineByLine)
{
    QPlainTextEdit box;
    box.setPlainText(QStringLiteral("前のプラグイン"));
    showPluginComment(sharedPlugin(QStringLiteral("barcode-company.4SP")), &box);
    const QStringList lines = box.toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.first(), QStringLiteral("2 本の NW-7 バーコードと社名切り替えに対応した整理券です。"));

    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.4SP"));
    writeFile(bad, "not a plugin\n");
    box.setPlainText(QStringLiteral("前のプラグイン"));
    showPluginComment(bad, &box);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("前のプラグイン")) << "no usable plugin leaves the box alone";
    showPluginComment(bad, nullptr);
}

TEST(PluginWidgets, CompanyNamesAreAddedAfterWhatTheListHolds)
{
    QComboBox list;
    list.addItem(QStringLiteral("既存"));
    fillCompanyList(sharedPlugin(QStringLiteral("barcode-company.4SP")), &list);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.itemText(0), QStringLiteral("既存"));
    EXPECT_EQ(list.itemText(1), QStringLiteral("ケストロヴァ交通"));
    EXPECT_EQ(list.itemText(2), QStringLiteral("あおば台バス"));
    EXPECT_EQ(list.itemText(3), QStringLiteral("しろがね観光バス"));

    // The plain ticket has no companies; a missing file adds nothing either.
    fillCompanyList(sharedPlugin(QStringLiteral("standard.4SP")), &list);
    fillCompanyList(QStringLiteral("/nonexistent/x.4SP"), &list);
    fillCompanyList(QStringLiteral("/nonexistent/x.4SP"), nullptr);
    EXPECT_EQ(list.count(), 4);
}

class DatePicker : public testing::Test
{
protected:
    void SetUp() override
    {
        m_clock.setWall(QDateTime(QDate(2026, 4, 1), QTime(9, 30)));
        Clock::setInstance(&m_clock);
        modal::clearPending();
    }
    void TearDown() override
    {
        Clock::setInstance(nullptr);
        modal::clearPending();
    }
    ManualClock m_clock;
};

TEST_F(DatePicker, ChosenDateFillsTheRecordAndTheLabelText)
{
    QDate opened;
    modal::pushHandler([&](QDialog &d) {
        auto *calendar = d.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"));
        auto *ok = d.findChild<QPushButton *>(QStringLiteral("cmdOK"));
        if (!calendar || !ok)
            return int(QDialog::Rejected);
        opened = calendar->selectedDate();
        calendar->setSelectedDate(QDate(2026, 3, 9));
        QTest::mouseClick(ok, Qt::LeftButton);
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

TEST_F(DatePicker, CancelLeavesTheRecordAsItWas)
{
    QDate opened;
    modal::pushHandler([&](QDialog &d) {
        auto *calendar = d.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"));
        auto *cancel = d.findChild<QPushButton *>(QStringLiteral("cmdCancel"));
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

TEST_F(DatePicker, SundayIsDayZeroAndAnImpossibleRecordOpensOnToday)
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
    date.wDay = 30; // no such day
    EXPECT_EQ(pickDate(nullptr, date), 1);
    EXPECT_EQ(opened, QDate(2026, 4, 1));
    EXPECT_EQ(date.wDay, 5);
    EXPECT_EQ(date.wDayOfWeek, 0);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
