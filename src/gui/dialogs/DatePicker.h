#pragma once

#include "core/ticket/PluginInfo.h"

#include <QDialog>

class QCalendarWidget;

// The date picker: a month calendar with "OK" and "キャンセル".
class DatePickerDialog final : public QDialog
{
    Q_OBJECT
public:
    // Opens on start, or on today's date (from the program's clock) when start is not a valid date.
    explicit DatePickerDialog(QWidget *owner, const QDate &start);

    QCalendarWidget *calendar() const { return m_calendar; }
    QDate selectedDate() const;

private:
    QCalendarWidget *m_calendar = nullptr;
};

// Runs the date picker modally (through modal::exec). Not 0 when a date was
// chosen: year, month, day and day of the week (0 = Sunday) of date are then
// filled in and its time fields set to 0. 0 when cancelled: date is unchanged.
// A date already in the record is where the calendar opens.
qint32 pickDate(QWidget *owner, SystemTime &date);
