/*
 * Lets the user choose a day in a month calendar and writes it into a SystemTime record. pickDate
 * opens the dialog on the record's date, runs it modally and touches the record only after a valid
 * day was confirmed.
 */
#include "gui/dialogs/DatePicker.h"

#include "core/platform/Clock.h"
#include "gui/dialogs/DialogButtons.h"
#include "gui/platform/Modal.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

DatePickerDialog::DatePickerDialog(QWidget *owner, const QDate &start) : QDialog(owner)
{
    setObjectName(QStringLiteral("dlg111"));
    setWindowTitle(QStringLiteral("日付の選択"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("Calendar1"));
    m_calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setGridVisible(true);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    // The start date must be checked here, as the calendar ignores an invalid one.
    m_calendar->setSelectedDate(start.isValid() ? start : Clock::instance().now().date());

    QDialogButtonBox *buttons = okCancelButtons(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_calendar);
    layout->addWidget(buttons);

    // A double-click on a day chooses it, as in the system's own date pickers.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
}

QDate DatePickerDialog::selectedDate() const
{
    return m_calendar->selectedDate();
}

qint32 pickDate(QWidget *owner, SystemTime &date)
{
    // A zeroed record makes an invalid date, so the calendar opens on today.
    const QDate start(date.wYear, date.wMonth, date.wDay);
    DatePickerDialog dialog(owner, start);
    if (modal::exec(dialog) != QDialog::Accepted)
        return 0;
    const QDate chosen = dialog.selectedDate();
    // The calendar stops at year 9999, so this upper limit guards the record independently of the
    // calendar's range.
    if (!chosen.isValid() || chosen.year() < 1601 || chosen.year() > 30827)
        return 0; // outside what the record can hold
    date = SystemTime{};
    date.wYear = static_cast<quint16>(chosen.year());
    date.wMonth = static_cast<quint16>(chosen.month());
    date.wDay = static_cast<quint16>(chosen.day());
    // Qt counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0 and leaves Saturday
    // at 6.
    date.wDayOfWeek = static_cast<quint16>(chosen.dayOfWeek() % 7);
    return 1;
}
