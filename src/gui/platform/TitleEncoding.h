#pragma once

#include <functional>

namespace titleencoding {

// On X11 Qt writes each window title in the compound-text encoding too,
// through Xlib, whose first such title asks the server for the COMPOUND_TEXT
// atom and waits for the answer while the first window is being shown. The
// task returned asks for it beforehand, on whatever thread runs it (Qt makes
// Xlib safe on any thread); Xlib keeps the answer for the titles. Empty off
// X11. Call it on the main thread, after the application is made.
std::function<void()> askAhead();

} // namespace titleencoding
