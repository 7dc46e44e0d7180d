#pragma once

#include <QtGlobal>

// The scroll of a long stop name as a state machine over time. A scroll
// starts with a rest, the strip just below the viewport; then passes run at
// a fixed rate, each moving the strip up by Speed / 200 pixels, until the
// strip's bottom edge has risen one viewport height above the viewport's top.
// Then the strip goes back below the viewport and the next rest begins.
//
// Positions are kept in 1/200 pixel, so that they are exact whatever the
// number of passes. Time comes in as monotonic milliseconds; the caller
// advances the machine from the display's frames.
namespace stopname {

class StopNameScroll
{
public:
    static constexpr qint64 kPassesPerSecond = 4000;
    static constexpr qint64 kPassesPerMs = kPassesPerSecond / 1000;

    enum class Phase { Idle, Resting, Moving };

    // True when no scroll is wanted; a running scroll ends as soon as it is set.
    bool scrollStop() const { return m_scrollStop; }
    void setScrollStop(bool stop)
    {
        m_scrollStop = stop;
        if (stop)
            m_phase = Phase::Idle;
    }

    // Starts a scroll at nowMs (clearing ScrollStop): a rest of wait ms, the
    // strip's top at viewHeight, then the passes.
    void start(qint64 nowMs, qint32 wait, int viewHeight);

    // Runs every pass and rest due by nowMs. speed is read at every pass (a
    // Speed of 0 becomes 1 when the first rest ends); wait is the length of
    // any rest that begins; viewHeight and stripHeight give the wrap.
    void advance(qint64 nowMs, qint16 &speed, qint32 wait, int viewHeight, qint64 stripHeight);

    Phase phase() const { return m_phase; }
    bool running() const { return m_phase != Phase::Idle; }
    // The strip's top edge in viewport pixels (fractional).
    double top() const { return static_cast<double>(m_pos200) / 200.0; }
    qint64 top200() const { return m_pos200; }
    qint64 passes() const { return m_passes; }
    qint64 wraps() const { return m_wraps; }
    // The monotonic millisecond at which the running rest ends (rounded up); -1 when not resting.
    qint64 restEndMs() const;

private:
    Phase m_phase = Phase::Idle;
    bool m_scrollStop = false;
    bool m_firstRest = false;
    qint64 m_tick = 0; // in pass slots (1/4000 s): the rest's end, or the last pass run
    qint64 m_pos200 = 0;
    qint64 m_passes = 0;
    qint64 m_wraps = 0;
};

} // namespace stopname
