#pragma once

#include "core/stopname/DotFont.h"

#include <QImage>
#include <QString>
#include <QtGlobal>

// One character cell of a stop name turned into lit dots: the character
// code v, the face rules of the font modes, the table of cells that vertical
// writing draws differently, and the dots on the strip (one pixel per dot,
// two pixels apart).
namespace stopname {

// Thresholds of the character code v.
constexpr qint32 kFirstKanji = -30561;          // 0x889F 亜, first kanji of JIS level 1
constexpr qint32 kFirstFullWidthAlnum = -32177; // 0x824F ０
constexpr qint32 kLastFullWidthAlnum = -32102;  // 0x829A ｚ

// The code of text's first character in Shift-JIS: the byte itself for a
// single-byte code (0..255), the double-byte code read as a signed 16-bit
// number otherwise (always negative). A character code page 932 cannot hold
// counts as "?". The empty text gives 0.
qint32 characterCode(const QString &text);

// The face a cell is drawn in under a font mode (0..4; any other value is Gothic).
DotFace faceFor(qint16 fontMode, qint32 v);

// What a cell's text turns into before drawing.
struct CellPlan
{
    QString drawn; // the text drawn (and whose code picks the face)
    int dx = 0;    // where the drawn text's cell goes on the glyph surface
    int dy = 0;
    bool transposed = false; // glyph mirrored about its top-left diagonal
};
// bold chooses the cut whose glyphs decide the shift of 申 and 山.
CellPlan planCell(const QString &text, qint16 fontMode, bool bold = false);

// The column of a glyph's upright axis: the column with the most ink (the
// leftmost of equals), -1 for a glyph without ink.
int axisColumn(const GlyphSurface &glyph);
// How far a glyph is moved right to stand on the axis of reference: one dot
// when it stands exactly one dot left of it, as a face whose glyphs sit off
// centre draws them; nothing otherwise.
int shiftOntoAxis(const GlyphSurface &glyph, const GlyphSurface &reference);

// Steps 1 to 5 of drawing a cell: the glyph surface as the cell's text leaves it.
GlyphSurface renderCell(const QString &text, qint16 fontMode, bool bold);

// Lights one strip pixel in color for every inked surface pixel, two pixels
// apart from (x, y), transposed or not. Pixels outside the strip are skipped.
void plotCell(QImage &strip, int x, int y, const GlyphSurface &surface, bool transposed, QRgb color);

// The whole drawing of one cell onto the strip; the empty text draws nothing.
void drawGlyphCell(QImage &strip, int x, int y, const QString &text, qint16 fontMode, bool bold, QRgb color);

} // namespace stopname
