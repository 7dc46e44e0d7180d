#pragma once

#include <QtGlobal>

// The scroll of a long stop name as a state machine over time. A scroll
// starts with a rest, the strip just below the viewport; then passes run at
// a fixed rate, each moving the strip up by the speed, until the strip's
// bottom edge has risen one viewport height above the viewport's top. Then
// the strip goes back below the viewport and the next rest begins.
//
// The speed is given in thousandths of the display's Speed unit (1/200 pixel
// a pass), so that the panel's speed bar can give every one of its positions
// a speed of its own; positions are kept in the same unit, 1/200 000 pixel,
// so that they are exact whatever the number of passes. Time comes in as
// monotonic milliseconds; the caller advances the machine from the display's
// frames.
//
// A frame that comes much later than the passes due (the thread was held up:
// a dialog opening, a file read, a debugger) does not catch up: the scroll
// resumes where it stood, as if the hold-up had not been.
namespace stopname {

// Thousandths of Speed in one Speed (1/200 pixel a pass).
constexpr qint32 kSpeedFraction = 1000;

// The panel's speed bar, slowest to fastest.
constexpr qint32 kSlowestSpeedBar = 1;
constexpr qint32 kFastestSpeedBar = 2000;
// The bar's ends as speeds, in thousandths of Speed: 20 and 480 pixels a
// second (8 pixels a frame at 60 Hz).
constexpr qint32 kSlowestBarSpeed = 1 * kSpeedFraction;
constexpr qint32 kFastestBarSpeed = 24 * kSpeedFraction;

// The speed bar's value as the scroll's speed, in thousandths of Speed. The
// slowest position scrolls at Speed 1, as it always has; each step of the bar
// is the same ratio faster, to kFastestBarSpeed at the other end, so that
// every position gives a speed of its own that the eye can follow. Values
// beyond the bar's range count as its ends.
qint32 speedForBar(qint32 barValue);

class StopNameScroll
{
public:
    static constexpr qint64 kPassesPerSecond = 4000;
    static constexpr qint64 kPassesPerMs = kPassesPerSecond / 1000;
    // Positions: 1/200 000 pixel, the distance of a speed of one thousandth in one pass.
    static constexpr qint64 kUnitsPerPixel = 200 * kSpeedFraction;
    // Passes due beyond this many milliseconds are a hold-up, not a late frame:
    // six frames at 60 Hz.
    static constexpr qint64 kHoldUpMs = 100;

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

    // Runs every pass and rest due by nowMs. speed (thousandths of Speed) is
    // read at every pass (a speed of 0 becomes one Speed when the first rest
    // ends); wait is the length of any rest that begins; viewHeight and
    // stripHeight give the wrap. Passes or a rest's end due more than
    // kHoldUpMs ago are dropped: the scroll goes on from where it stood.
    void advance(qint64 nowMs, qint32 &speed, qint32 wait, int viewHeight, qint64 stripHeight);

    Phase phase() const { return m_phase; }
    bool running() const { return m_phase != Phase::Idle; }
    // The strip's top edge in viewport pixels (fractional), and as shown: at
    // the nearest whole pixel, halves away from zero.
    double top() const { return static_cast<double>(m_pos) / static_cast<double>(kUnitsPerPixel); }
    qint64 shownTop() const;
    // The same in 1/200 000 pixel.
    qint64 position() const { return m_pos; }
    qint64 passes() const { return m_passes; }
    qint64 wraps() const { return m_wraps; }
    // The monotonic millisecond at which the running rest ends (rounded up); -1 when not resting.
    qint64 restEndMs() const;
    // The first monotonic millisecond at which there is something new to show
    // at speed: the rest's end while resting; while moving, the first pass that
    // changes the shown top or wraps. -1 when idle, or when the strip does not
    // rise (a speed of 0 or less): the caller then looks at every frame.
    qint64 nextChangeMs(qint32 speed, int viewHeight, qint64 stripHeight) const;

private:
    Phase m_phase = Phase::Idle;
    bool m_scrollStop = false;
    bool m_firstRest = false;
    qint64 m_tick = 0; // in pass slots (1/4000 s): the rest's end, or the last pass run
    qint64 m_pos = 0;
    qint64 m_passes = 0;
    qint64 m_wraps = 0;
};

} // namespace stopname
