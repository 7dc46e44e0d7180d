#pragma once

#include "core/settings/Options.h"

#include <QtGlobal>

// The rules of alternating fares: the child fare of a fare, the column of a
// cell's IC-card fare, and the timing of the two phases.
namespace farealternation {

// The child fare of a fare as the cell shows it (the late-night fare
// included): half of it, rounded up to whole tens of yen or to whole yen.
// 0, the marker -1 and every other value below 1 are no fares and stay as
// they are, so that the cell's zero rules show them as they show the fare.
qint32 childFare(qint32 shownFare, ChildFareRounding rounding);

// The data column (1..150) that holds the IC fare of fare cell n, or 0 when
// the range chosen runs past the last column.
int icColumn(int cell, int firstColumn);

// The two phases in turn from the moment a stop is shown: the fares as
// stored for one period, then the other fares for one period, and so on.
class PhaseClock
{
public:
    void start(qint64 nowMs, int periodSeconds);
    // Whether the other fares are due at nowMs.
    bool alternateAt(qint64 nowMs) const;
    // Milliseconds from nowMs to the next change of phase (at least 1).
    qint64 msToNextChange(qint64 nowMs) const;
    qint64 periodMs() const { return m_periodMs; }

private:
    qint64 m_startMs = 0;
    qint64 m_periodMs = 3000;
};

} // namespace farealternation
