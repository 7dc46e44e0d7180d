#include "core/stopname/StopNameScroll.h"

namespace stopname {
namespace {

// Far beyond any screen; keeps a strip that moves the wrong way from overflowing.
constexpr qint64 kPosLimit200 = qint64(1) << 50;

qint64 restTicks(qint32 wait)
{
    return qint64(qMax(0, wait)) * StopNameScroll::kPassesPerMs;
}

// Passes of s/200 pixels needed to bring pos down to limit or below (at least one).
qint64 passesToReach(qint64 pos200, qint64 limit200, qint64 s)
{
    if (pos200 <= limit200)
        return 1;
    return (pos200 - limit200 + s - 1) / s;
}

} // namespace

void StopNameScroll::start(qint64 nowMs, qint32 wait, int viewHeight)
{
    m_scrollStop = false;
    m_phase = Phase::Resting;
    m_firstRest = true;
    m_tick = nowMs * kPassesPerMs + restTicks(wait);
    m_pos200 = qint64(viewHeight) * 200;
    m_passes = 0;
    m_wraps = 0;
}

qint64 StopNameScroll::restEndMs() const
{
    if (m_phase != Phase::Resting)
        return -1;
    return (m_tick + kPassesPerMs - 1) / kPassesPerMs;
}

void StopNameScroll::advance(qint64 nowMs, qint16 &speed, qint32 wait, int viewHeight, qint64 stripHeight)
{
    const qint64 nowTick = nowMs * kPassesPerMs;
    const qint64 home200 = qint64(viewHeight) * 200;
    // The wrap comes when the strip's bottom edge is a viewport height above the top.
    const qint64 limit200 = -(qint64(viewHeight) + stripHeight) * 200;
    while (m_phase != Phase::Idle) {
        if (m_phase == Phase::Resting) {
            if (nowTick < m_tick)
                return;
            if (m_firstRest) {
                m_firstRest = false;
                if (speed == 0)
                    speed = 1;
                m_pos200 = home200;
            }
            m_phase = Phase::Moving; // passes run in the slots after the rest's end
            continue;
        }
        const qint64 avail = nowTick - m_tick;
        if (avail <= 0)
            return;
        const qint64 s = speed;
        if (s <= 0) { // standing or sinking: never wraps
            m_pos200 = qBound(-kPosLimit200, m_pos200 - avail * s, kPosLimit200);
            m_passes += avail;
            m_tick = nowTick;
            return;
        }
        const qint64 k = passesToReach(m_pos200, limit200, s);
        if (avail < k) {
            m_pos200 -= avail * s;
            m_passes += avail;
            m_tick = nowTick;
            return;
        }
        // Pass k wraps: back below the viewport, and the rest begins at that pass.
        m_passes += k;
        ++m_wraps;
        m_pos200 = home200;
        m_tick += k + restTicks(wait);
        m_phase = Phase::Resting;
        // Whole cycles that fit before now repeat exactly; count them instead of running them.
        const qint64 cyclePasses = passesToReach(home200, limit200, s);
        const qint64 cycle = cyclePasses + restTicks(wait);
        if (nowTick - m_tick > cycle) {
            const qint64 n = (nowTick - m_tick) / cycle - 1;
            if (n > 0) {
                m_tick += n * cycle;
                m_passes += n * cyclePasses;
                m_wraps += n;
            }
        }
    }
}

} // namespace stopname
