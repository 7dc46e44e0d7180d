#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <limits>

// The layout of a stop name in the 192-pixel column: the name's Shift-JIS
// form is cut into two-byte slices, one cell each, placed in rows by the
// number of cells. Up to six cells stand still, centred; more make a strip
// 32 pixels a cell that scrolls.
namespace stopname {

constexpr int kColumnHeight = 192; // the strip's height for a standing name
constexpr int kCellPitch = 32;     // rows per cell of a scrolling name
constexpr int kMaxStaticCells = 6;
constexpr int kCellX = 2; // strip column of every cell's first dot

struct StopNameSlice
{
    QString text; // what the slice's bytes convert back to
    qint64 y = 0; // strip row of the cell's top-left dot
};

struct StopNameLayout
{
    qint32 bytes = 0; // n: the length of the name's Shift-JIS form
    int cells = 0;    // b = n div 2
    int y0 = 0;       // row of the first cell
    int pitch = 0;    // rows from one cell to the next
    qint64 stripHeight = kColumnHeight;
    bool scrolls = false;
    QList<StopNameSlice> slices; // ceil(n / 2) of them; an odd n ends with a one-byte slice
};

// mode: the control's Mode; 2 puts a two-cell name close together, any other
// value spreads the pair.
StopNameLayout layoutStopName(const QString &text, qint16 mode);

} // namespace stopname
