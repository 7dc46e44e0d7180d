#include "core/stopname/StopNameScroll.h"

#include <cmath>

namespace stopname {
namespace {

// Far beyond any screen; keeps a strip that moves the wrong way from overflowing.
constexpr qint64 kPosLimit = qint64(1) << 50;

qint64 restTicks(qint32 wait)
{
    return qint64(qMax(0, wait)) * StopNameScroll::kPassesPerMs;
}

// Passes of s units needed to bring pos down to limit or below (at least one).
qint64 passesToReach(qint64 pos, qint64 limit, qint64 s)
{
    if (pos <= limit)
        return 1;
    return (pos - limit + s - 1) / s;
}

} // namespace

qint32 speedForBar(qint32 barValue)
{
    const qint32 v = qBound(kSlowestSpeedBar, barValue, kFastestSpeedBar);
    // The same ratio a step: the speed grows geometrically from one end to the other.
    const double share = double(v - kSlowestSpeedBar) / double(kFastestSpeedBar - kSlowestSpeedBar);
    const double ratio = double(kFastestBarSpeed) / double(kSlowestBarSpeed);
    return static_cast<qint32>(std::lround(kSlowestBarSpeed * std::pow(ratio, share)));
}

void StopNameScroll::start(qint64 nowMs, qint32 wait, int viewHeight)
{
    m_scrollStop = false;
    m_phase = Phase::Resting;
    m_firstRest = true;
    m_tick = nowMs * kPassesPerMs + restTicks(wait);
    m_pos = qint64(viewHeight) * kUnitsPerPixel;
    m_passes = 0;
    m_wraps = 0;
}

qint64 StopNameScroll::restEndMs() const
{
    if (m_phase != Phase::Resting)
        return -1;
    return (m_tick + kPassesPerMs - 1) / kPassesPerMs;
}

qint64 StopNameScroll::shownTop() const
{
    constexpr qint64 half = kUnitsPerPixel / 2;
    return m_pos >= 0 ? (m_pos + half) / kUnitsPerPixel : -((-m_pos + half) / kUnitsPerPixel);
}

qint64 StopNameScroll::nextChangeMs(qint32 speed, int viewHeight, qint64 stripHeight) const
{
    if (m_phase == Phase::Resting)
        return restEndMs();
    if (m_phase == Phase::Idle || speed <= 0)
        return -1;
    // The highest position shown one pixel higher up: below the lowest that
    // still rounds to the shown pixel (a half rounds up above zero, down below).
    const qint64 shown = shownTop();
    const qint64 below = shown * kUnitsPerPixel - kUnitsPerPixel / 2 - (shown > 0 ? 1 : 0);
    const qint64 limit = -(qint64(viewHeight) + stripHeight) * kUnitsPerPixel;
    const qint64 passes = qMin(passesToReach(m_pos, below, speed), passesToReach(m_pos, limit, speed));
    return (m_tick + passes + kPassesPerMs - 1) / kPassesPerMs;
}

void StopNameScroll::advance(qint64 nowMs, qint32 &speed, qint32 wait, int viewHeight, qint64 stripHeight)
{
    if (m_phase == Phase::Idle)
        return;
    const qint64 nowTick = nowMs * kPassesPerMs;
    // Held up: the time the thread was away is no time of the scroll's. The
    // rest that should have ended, or the pass that should have run, does so now.
    const qint64 late = nowTick - m_tick;
    if (late > kHoldUpMs * kPassesPerMs)
        m_tick = nowTick;
    const qint64 home = qint64(viewHeight) * kUnitsPerPixel;
    // The wrap comes when the strip's bottom edge is a viewport height above the top.
    const qint64 limit = -(qint64(viewHeight) + stripHeight) * kUnitsPerPixel;
    while (m_phase != Phase::Idle) {
        if (m_phase == Phase::Resting) {
            if (nowTick < m_tick)
                return;
            if (m_firstRest) {
                m_firstRest = false;
                if (speed == 0)
                    speed = kSpeedFraction;
                m_pos = home;
            }
            m_phase = Phase::Moving; // passes run in the slots after the rest's end
            continue;
        }
        const qint64 avail = nowTick - m_tick;
        if (avail <= 0)
            return;
        const qint64 s = speed;
        if (s <= 0) { // standing or sinking: never wraps
            m_pos = qBound(-kPosLimit, m_pos - avail * s, kPosLimit);
            m_passes += avail;
            m_tick = nowTick;
            return;
        }
        const qint64 k = passesToReach(m_pos, limit, s);
        if (avail < k) {
            m_pos -= avail * s;
            m_passes += avail;
            m_tick = nowTick;
            return;
        }
        // Pass k wraps: back below the viewport, and the rest begins at that pass.
        m_passes += k;
        ++m_wraps;
        m_pos = home;
        m_tick += k + restTicks(wait);
        m_phase = Phase::Resting;
    }
}

} // namespace stopname
