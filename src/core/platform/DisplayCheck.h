#pragma once

#include <QString>

// The program's windows need a window system. Qt ends a failure to connect to
// one inside QApplication's constructor (no DISPLAY, a display that does not
// answer, no platform plugin that loads) with abort() and a hint to reinstall
// the application; these calls turn that into a plain message and exit code 1.
namespace displaycheck {

// Called just before QApplication is made: from here on Qt's messages are held
// back, and a fatal one ends the process at once with missingDisplayText() on
// standard error and exit code 1.
void beginConnect();
// Called once QApplication is made: the messages held back are passed on as
// they came, and Qt's messages go where they went before.
void endConnect();

// "kestrova needs an X11 or Wayland display…", with what the environment names.
QString missingDisplayText();

} // namespace displaycheck
