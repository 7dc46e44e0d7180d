/*
 * Computes rounded window shapes, applies them as masks and starts window moves. A shape is built
 * from rows of pixels, joined into bands where their inset is equal. A move request goes to the
 * replacement handler if one is set, else to the window system.
 */
#include "gui/platform/WindowShape.h"

#include <QWidget>
#include <QWindow>

#include <cmath>

namespace winshape {
namespace {
SystemMoveHandler g_moveHandler;
} // namespace

QRegion roundedRectRegion(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    const int width = right - left;
    const int height = bottom - top;
    if (width <= 0 || height <= 0)
        return QRegion();
    // An ellipse larger than the rectangle is cut to its size, so the corner curves meet but do
    // not overlap.
    const double a = qMin(qMax(ellipseWidth, 0), width) / 2.0;
    const double b = qMin(qMax(ellipseHeight, 0), height) / 2.0;
    if (a <= 1.0 || b <= 1.0)
        return QRegion(left, top, width, height);

    // One band per run of rows with the same inset at both ends.
    QRegion region;
    int bandTop = 0;
    // -1 means no band yet, so the flush at row 0 adds nothing.
    int bandInset = -1;
    auto flush = [&](int endRow) {
        if (bandInset >= 0 && endRow > bandTop && 2 * bandInset < width)
            region += QRect(left + bandInset, top + bandTop, width - 2 * bandInset, endRow - bandTop);
    };
    for (int y = 0; y < height; ++y) {
        const double yc = y + 0.5;
        double dy = 0;
        if (yc < b)
            dy = b - yc;
        else if (yc > height - b)
            dy = yc - (height - b);
        const double t = qMin(1.0, dy / b);
        // With an 8 × 8 ellipse, a and b are 4: row 0 has dy 3.5 and inset 2, row 1 has inset 1,
        // row 2 has inset 0.
        const int inset = static_cast<int>(std::lround(a * (1.0 - std::sqrt(1.0 - t * t))));
        if (inset != bandInset) {
            flush(y);
            bandTop = y;
            bandInset = inset;
        }
    }
    flush(height);
    return region;
}

void setWindowRegion(QWidget *window, const QRegion &region)
{
    if (window)
        window->setMask(region);
}

bool startSystemMove(QWidget *w)
{
    if (!w)
        return false;
    if (g_moveHandler)
        return g_moveHandler(w);
    QWidget *top = w->window();
    // Null until the native window is made; the request then returns false.
    QWindow *handle = top->windowHandle();
    return handle && handle->startSystemMove();
}

void setSystemMoveHandler(SystemMoveHandler handler)
{
    g_moveHandler = std::move(handler);
}

} // namespace winshape
