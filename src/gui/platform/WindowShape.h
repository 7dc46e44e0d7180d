#pragma once

#include <QRegion>

#include <functional>

class QWidget;

// Window shapes and the system move of borderless windows.
namespace winshape {

// The region of a rectangle from (left, top) to (right, bottom), the right and
// bottom edges excluded, whose corners are cut along an ellipse of the given
// width and height. An ellipse of 2 × 2 pixels or less leaves the corners whole.
QRegion roundedRectRegion(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);

// Makes region the window's shape: only its pixels are drawn and take the mouse.
// The window keeps the region until it is given another.
void setWindowRegion(QWidget *window, const QRegion &region);

// Asks the window system to move the top-level window of w with the mouse, as
// for a drag on a title bar (X11 and Wayland). Returns false when the system
// cannot do it, so that the caller may move the window itself.
bool startSystemMove(QWidget *w);

// Tests replace the request to see who asks for it; an empty handler restores it.
using SystemMoveHandler = std::function<bool(QWidget *)>;
void setSystemMoveHandler(SystemMoveHandler handler);

} // namespace winshape
