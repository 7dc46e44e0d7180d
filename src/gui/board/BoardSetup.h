#pragma once

#include <QtGlobal>

// The board's set-up at start-up and the ticket-number labels.
namespace boardsetup {

// Every fare cell takes the face SegmentFontB and shows only unlit positions.
void InitDegit();

// Start-up defaults: the ticket-number display on, the three label colours of
// the backlight modes, and every picture store holding the built-in panel,
// which becomes the board's picture.
void InitPanel();

// Writes the label texts of a label style (0..11, −1 when none is chosen) with
// or without the leading-zero option (not 0: numbers below 10 get two digits),
// and label 1's face. A run-time error ends it with a message; labels already
// written keep their new texts.
void setTicketNumberLabels(qint16 style, qint16 leadingZero);

} // namespace boardsetup
