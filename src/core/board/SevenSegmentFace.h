#pragma once

#include "core/platform/FaceTable.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

// What a seven-segment cell shows, computed from its value and settings, and
// the drawing of its face. The cell widget only stores properties and paints
// the face image that these functions produce.
namespace sevenseg {

// One row of the size table: the width of one digit position and the cell's
// height in twips, and the point size of the designed face.
struct SizeRow
{
    int digitWidthTw;
    int heightTw;
    qreal pointSize;
    int digitWidthPx() const { return digitWidthTw / 15; }
    int heightPx() const { return heightTw / 15; }
};
// Sizes 1, 2 and 3 have rows of their own; every other value uses row 0.
SizeRow sizeRow(qint16 digitSize);
// The row index actually used for a size value (0 to 3).
int sizeRowIndex(qint16 digitSize);

// The typeface of a style: 1 → SegmentFontB, 2 → SegmentFontC, anything else → SegmentFontA.
faces::Face faceForStyle(qint16 faceStyle);

// Extra spacing between characters and the weight, fixed once per run. On
// Linux there is no consumer-line system: no extra spacing, bold.
struct PlatformRule
{
    int extraSpacing;
    bool bold;
};
PlatformRule platformRule();

// A value counts as a number when it is numeric or a text that reads as one
// (surrounding spaces, a sign, digits with an optional fraction and exponent).
// Gives the number through out when it does.
bool readNumber(const QVariant &value, double *out = nullptr);
// The empty text, or a variant that holds nothing at all.
bool isEmptyValue(const QVariant &value);
// The value as text, as it would be printed: integers plainly, doubles in
// their shortest form ("9", "9.5"), nothing as "".
QString valueText(const QVariant &value);

// The zero rule of a zero mode (0 to 3; other modes change nothing).
QVariant applyZeroRule(const QVariant &value, qint16 zeroMode);

// A number written with at least fillZero digits (leading zeros after the
// minus sign); rounds to a whole number, halves away from zero.
QString fillZeroText(double number, int fillZero);

// The text to show before it is cut to the cell: zero rule, zero fill (when
// fillZero is above 0 and the value is numeric), then shift spaces appended.
QString workingText(const QVariant &value, qint16 zeroMode, qint16 fillZero, qint16 shift);
// The rightmost digitCount characters of the working text (all of it when shorter).
QString shownText(const QString &working, int digitCount);

// What each position shows, from the left: the character drawn lit there, or
// a space when the position shows only its unlit "8".
QList<QChar> litPositions(const QString &shown, int digitCount);

// Everything the face drawing needs.
struct Look
{
    int digitCount = 4;
    qint16 digitSize = 0;
    qint16 faceStyle = 0;
    qint32 unlitColor = 9868950;
    qint32 litColor = 7525112;
    bool bold = true;
    int extraSpacing = 0;
};

// The baseline of the segment glyphs in a cell of the size row: the text line
// starts one pixel above the face (y = −1) and the faces' leading above their
// glyphs places the "8" in the middle of the cell's height.
int baselineY(faces::Face face, qint16 digitSize, bool bold);

// Draws the row of unlit "8"s from x = 0 and then the shown text, right-aligned
// on the face's right edge, one digit position per character, over whatever
// the face holds (transparent drawing: the background is not painted). A space
// is drawn as "!", the face's all-segments-off glyph of full width.
void drawDigits(QImage &face, const Look &look, const QString &shown);

// A face of size filled with backColor, then drawn as drawDigits does: the
// same pixels, made faster from a kept row of unlit "8"s for the look.
QImage drawnFace(QSize size, qint32 backColor, const Look &look, const QString &shown);

} // namespace sevenseg
