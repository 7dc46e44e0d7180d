#pragma once

#include <QImage>
#include <QPainter>

// The board's pictures (panel, digit faces, dot strips) are pixel art: on a
// high-density screen each picture pixel becomes a whole block of device
// pixels, copied, never blended with its neighbours.
namespace pixelart {

// Draws image at topLeft (logical pixels) at its own logical size.
inline void draw(QPainter &painter, const QPoint &topLeft, const QImage &image)
{
    if (image.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(topLeft, image);
    painter.restore();
}

// Draws image at topLeft with each of its pixels a square of zoom × zoom
// logical pixels (a whole-number zoom of the board), copied, never blended.
inline void draw(QPainter &painter, const QPoint &topLeft, const QImage &image, int zoom)
{
    if (zoom == 1) {
        draw(painter, topLeft, image);
        return;
    }
    if (image.isNull() || zoom < 1)
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(topLeft, image.size() * zoom), image);
    painter.restore();
}

} // namespace pixelart
