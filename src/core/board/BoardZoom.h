#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>

// The board at a whole-number zoom: every pixel of its design becomes a
// square of zoom × zoom pixels, so that dots and segments stay sharp.
namespace boardzoom {

// The designed rectangle at the zoom.
QRect scaled(const QRect &designed, int zoom);
QSize scaled(const QSize &designed, int zoom);
QRegion scaled(const QRegion &designed, int zoom);

// The largest zoom at which the whole board fits on a screen of the given
// size; 1 on a screen smaller than the board.
int fittingZoom(const QSize &screen);

// Where the board stands full screen: at the fitting zoom, centred on the
// screen (a board larger than the screen is cut equally on both sides).
struct FullScreenPlace
{
    int zoom = 1;
    QRect board; // screen coordinates
};
FullScreenPlace fullScreenPlace(const QRect &screen);

} // namespace boardzoom
