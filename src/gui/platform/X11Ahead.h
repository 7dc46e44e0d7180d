#pragma once

#include <functional>

namespace x11ahead {

// What the first showing of a window would otherwise wait for the X server
// for, asked beforehand on whatever thread runs the task returned (Qt makes
// Xlib safe on any thread), while the main thread builds the windows:
// - the COMPOUND_TEXT atom: Qt writes each window title in that encoding too,
//   through Xlib, whose first such title asks for the atom;
// - the cursor library's account of the display (the render extension's
//   version and picture formats, three round trips and the parsing of a long
//   reply), and the XFIXES extension it names its cursors through (two
//   more): the first window shown gets the arrow cursor through them.
// Xlib and the cursor library keep the answers. Empty off X11. Call it on the
// main thread, after the application is made.
std::function<void()> askAhead();

} // namespace x11ahead
