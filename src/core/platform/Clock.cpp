#include "core/platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {
Clock g_systemClock;
Clock *g_clock = &g_systemClock;

const QElapsedTimer &startTimer()
{
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}
} // namespace

qint64 Clock::monotonicMs() const
{
    return startTimer().elapsed();
}

QDateTime Clock::now() const
{
    return QDateTime::currentDateTime();
}

void Clock::waitExcludingInput(int ms)
{
    if (ms <= 0)
        return;
    if (!QCoreApplication::instance()) {
        QEventLoop loop; // no application: nothing to process, just wait
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        return;
    }
    // A local loop that runs paint events and timers but holds back user
    // input; the held-back input is delivered when the outer loop resumes.
    const qint64 end = monotonicMs() + ms;
    QEventLoop loop;
    QTimer wake;
    wake.setSingleShot(true);
    QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (qint64 left = end - monotonicMs(); left > 0; left = end - monotonicMs()) {
        wake.start(static_cast<int>(left));
        // A loop that will not run (the application is ending) returns at
        // once with -1: stop waiting instead of spinning until the time is up.
        if (loop.exec(QEventLoop::ExcludeUserInputEvents) != 0)
            break;
    }
}

Clock &Clock::instance()
{
    return *g_clock;
}

void Clock::setInstance(Clock *clock)
{
    g_clock = clock ? clock : &g_systemClock;
}
