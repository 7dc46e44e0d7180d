#pragma once

#include <QDateTime>
#include <QtGlobal>

// The program's one source of time. Everything that waits, scrolls or reads
// the date asks the clock, so that tests can replace it and advance time
// instead of sleeping.
class Clock
{
public:
    virtual ~Clock() = default;

    // Monotonic milliseconds since an arbitrary start.
    virtual qint64 monotonicMs() const;
    // The wall-clock date and time (local time).
    virtual QDateTime now() const;

    // Waits ms milliseconds while windows keep repainting and timers run;
    // user input (mouse, keys) is held back and handled after the wait.
    // A test clock advances its time instead.
    virtual void waitExcludingInput(int ms);

    static Clock &instance();
    // Replaces the clock (tests); nullptr restores the system clock. Not owned.
    static void setInstance(Clock *clock);
};

// A clock for tests: time moves only when told to.
class ManualClock : public Clock
{
public:
    qint64 monotonicMs() const override { return m_ms; }
    QDateTime now() const override { return m_wall.addMSecs(m_ms); }
    void waitExcludingInput(int ms) override
    {
        m_ms += qMax(0, ms);
        m_waited += qMax(0, ms);
    }

    void advance(qint64 ms) { m_ms += ms; }
    void setWall(const QDateTime &wallAtZero) { m_wall = wallAtZero; }
    qint64 waitedMs() const { return m_waited; }

private:
    qint64 m_ms = 0;
    qint64 m_waited = 0;
    QDateTime m_wall = QDateTime(QDate(2026, 4, 1), QTime(9, 30, 0));
};
