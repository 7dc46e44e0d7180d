/*
 * Works out child fares, IC fare columns and alternating phases by integer arithmetic; PhaseClock
 * reads no clock itself, so start and later queries must use times from the same one.
 */
#include "core/trip/FareAlternation.h"

namespace farealternation {

qint32 childFare(qint32 shownFare, ChildFareRounding rounding)
{
    if (shownFare < 1)
        return shownFare;
    // Half the fare, rounded up: to the next multiple of 10 yen, ceil(f / 20) × 10, or to the next yen.
    if (rounding == ChildFareRounding::UpToOneYen)
        return (shownFare + 1) / 2;
    // A fare of 230 gives 249 / 20 = 12, hence 120, where the exact half is 115.
    return (shownFare + 19) / 20 * 10;
}

int icColumn(int cell, int firstColumn)
{
    const int column = firstColumn + cell - 1;
    return cell >= 1 && column >= 1 && column <= 150 ? column : 0;
}

void PhaseClock::start(qint64 nowMs, int periodSeconds)
{
    m_startMs = nowMs;
    m_periodMs = 1000 * qint64(qBound(AlternationOptions::kMinPeriodSeconds, periodSeconds,
                                      AlternationOptions::kMaxPeriodSeconds));
}

bool PhaseClock::alternateAt(qint64 nowMs) const
{
    const qint64 elapsed = qMax<qint64>(0, nowMs - m_startMs);
    // With a period of 3000, 0 to 2999 ms is the first phase and 3000 to 5999 the other.
    return (elapsed / m_periodMs) % 2 == 1;
}

qint64 PhaseClock::msToNextChange(qint64 nowMs) const
{
    const qint64 elapsed = qMax<qint64>(0, nowMs - m_startMs);
    // Exactly on a change the remainder is 0, so a full period is returned, not 0.
    return m_periodMs - elapsed % m_periodMs;
}

} // namespace farealternation
