#pragma once

#include "core/ticket/TicketPlugin.h"

#include <QImage>

namespace ticket {

// The most characters the texts of one ticket keep together: a ticket of a
// few dozen lines never comes near it, and no more is ever shaped and drawn.
constexpr qsizetype kMaxTicketChars = 4096;

// What each element of plugin shows with the drawing's values, in file order
// ("" for lines and boxes): a text cut at kMaxElementChars, and the texts
// together at kMaxTicketChars (a text after that shows what room was left);
// a barcode's data whole or, when it would be cut, "" (no barcode rather than
// a wrong one).
QStringList elementTexts(const TicketPlugin &plugin, const DrawValues &values);

// Paints the ticket of plugin with the drawing's values into target, from its
// top-left corner: the background, then every element in file order, showing
// elementTexts. A barcode whose data cannot be encoded keeps its box empty.
void drawTicket(const TicketPlugin &plugin, QImage &target, const DrawValues &values);

} // namespace ticket
