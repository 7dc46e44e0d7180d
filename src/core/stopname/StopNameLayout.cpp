/*
 * Turns a stop name into text slices with their rows. The length of its Shift-JIS form gives the
 * cell count, the cell count picks the first row and the pitch, and those two place each slice.
 */
#include "core/stopname/StopNameLayout.h"

#include "core/platform/ShiftJis.h"

namespace stopname {

StopNameLayout layoutStopName(const QString &text, qint16 mode)
{
    StopNameLayout l;
    // Encoded once and sliced here: the same bytes byteLength counts and
    // byteMid(text, 2i - 1, 2) returns, without encoding the name again per slice.
    const QByteArray bytes = sjis::fromUnicode(text);
    l.bytes = static_cast<qint32>(qMin<qsizetype>(bytes.size(), std::numeric_limits<qint32>::max()));
    l.cells = l.bytes / 2;
    // The standing cases leave equal space above and below: three cells start at 16, 80 and 144
    // and end at 176, 16 short of 192.
    switch (l.cells) {
    case 0:
        l.y0 = 0;
        l.pitch = 0;
        break;
    case 1:
        l.y0 = 80;
        l.pitch = 0;
        break;
    case 2:
        if (mode == 2) {
            l.y0 = 48;
            l.pitch = 64;
        } else {
            l.y0 = 32;
            l.pitch = 96;
        }
        break;
    case 3:
        l.y0 = 16;
        l.pitch = 64;
        break;
    case 4:
        l.y0 = 8;
        l.pitch = 48;
        break;
    case 5:
        l.y0 = 4;
        l.pitch = 38;
        break;
    default:
        l.y0 = 0;
        l.pitch = kCellPitch;
        break;
    }
    l.scrolls = l.cells > kMaxStaticCells;
    l.stripHeight = l.scrolls ? qint64(kCellPitch) * l.cells : kColumnHeight;
    // Rounded up, so a one-byte name, which has no cells, still gives one slice, at row 0.
    const qint32 sliceCount = (l.bytes + 1) / 2;
    l.slices.reserve(sliceCount);
    for (qint32 i = 0; i < sliceCount; ++i) {
        StopNameSlice s;
        s.text = sjis::toUnicode(bytes.mid(qsizetype(i) * 2, 2));
        s.y = l.y0 + qint64(l.pitch) * i;
        l.slices.append(s);
    }
    return l;
}

} // namespace stopname
