/*
 * Scales the board's design by whole numbers and centres it on a screen.
 */
#include "core/board/BoardZoom.h"

#include "core/board/BoardLayout.h"

#include <QTransform>

namespace boardzoom {

QRect scaled(const QRect &designed, int zoom)
{
    // Scales the size, not the bottom-right corner: QRect's corner is inclusive and would come out
    // zoom - 1 pixels short.
    return QRect(designed.topLeft() * zoom, designed.size() * zoom);
}

QSize scaled(const QSize &designed, int zoom)
{
    return designed * zoom;
}

QRegion scaled(const QRegion &designed, int zoom)
{
    return QTransform::fromScale(zoom, zoom).map(designed);
}

int fittingZoom(const QSize &screen)
{
    const QSize board = boardlayout::kClientSize;
    // Whole division rounds down: 1920 x 1080 gives 2 across and 4 down, so the zoom is 2.
    return qMax(1, qMin(screen.width() / board.width(), screen.height() / board.height()));
}

FullScreenPlace fullScreenPlace(const QRect &screen)
{
    FullScreenPlace place;
    place.zoom = fittingZoom(screen.size());
    const QSize board = scaled(boardlayout::kClientSize, place.zoom);
    // Negative when the board is larger than the screen, which moves its corner outside.
    const QPoint margin((screen.width() - board.width()) / 2, (screen.height() - board.height()) / 2);
    place.board = QRect(screen.topLeft() + margin, board);
    return place;
}

} // namespace boardzoom
