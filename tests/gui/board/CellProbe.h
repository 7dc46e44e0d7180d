#pragma once

// Reads a seven-segment cell's pixels back as characters. For each digit
// position and each candidate character, the test draws by itself what the
// position must look like — the background, the unlit "8" in the base colour
// and the candidate over it in the lit colour, with the cell's face at the
// position's origin — and the position shows the candidate whose drawing
// matches its pixels exactly.

#include "core/board/SevenSegmentFace.h"
#include "core/platform/Color.h"
#include "core/platform/FaceTable.h"
#include "gui/board/SevenSegmentCell.h"

#include <QImage>
#include <QPainter>

namespace probe {

inline QFont faceFont(const SevenSegmentCell &cell)
{
    return faces::segmentFont(sevenseg::faceForStyle(cell.faceStyle()), sevenseg::sizeRowIndex(cell.digitSize()), true);
}

inline int baseline(const SevenSegmentCell &cell)
{
    return sevenseg::baselineY(sevenseg::faceForStyle(cell.faceStyle()), cell.digitSize(), true);
}

// One digit position as it must look when it shows c (' ': nothing lit).
inline QImage expectedPosition(const SevenSegmentCell &cell, QChar c)
{
    const sevenseg::SizeRow row = sevenseg::sizeRow(cell.digitSize());
    QImage img(row.digitWidthPx(), row.heightPx(), QImage::Format_RGB32);
    img.fill(colors::toQColor(cell.backColor()));
    QPainter p(&img);
    p.setFont(faceFont(cell));
    p.setPen(colors::toQColor(cell.unlitColor()));
    p.drawText(QPoint(0, baseline(cell)), QStringLiteral("8"));
    if (c != u' ') {
        p.setPen(colors::toQColor(cell.litColor()));
        p.drawText(QPoint(0, baseline(cell)), QString(c));
    }
    return img;
}

// How much of each pixel of a position the character c covers (0..255).
inline QImage coverage(const SevenSegmentCell &cell, QChar c)
{
    const sevenseg::SizeRow row = sevenseg::sizeRow(cell.digitSize());
    QImage img(row.digitWidthPx(), row.heightPx(), QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setFont(faceFont(cell));
    p.setPen(Qt::white);
    p.drawText(QPoint(0, baseline(cell)), QString(c));
    return img;
}

// What position p (from the left) of a grab shows: the matching candidate,
// ' ' for only the unlit "8", '?' for anything else.
inline QChar readPosition(const SevenSegmentCell &cell, const QImage &img, int p,
                          const QString &candidates = QStringLiteral(" 0123456789-"))
{
    const int pitch = sevenseg::sizeRow(cell.digitSize()).digitWidthPx();
    const QImage here = img.copy(p * pitch, 0, pitch, img.height()).convertToFormat(QImage::Format_RGB32);
    for (QChar c : candidates)
        if (expectedPosition(cell, c) == here)
            return c;
    return u'?';
}

// The whole cell, from the left, read from a grab of the widget.
inline QString read(SevenSegmentCell &cell)
{
    const QImage img = cell.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QString out;
    for (int p = 0; p < cell.digitCount(); ++p)
        out.append(readPosition(cell, img, p));
    return out;
}

} // namespace probe
