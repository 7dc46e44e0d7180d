#pragma once

#include "core/ticket/TicketPlugin.h"

#include <QImage>

namespace ticket {

// Paints the ticket of plugin with the drawing's values into target, from its
// top-left corner: the background, then every element in file order. A
// barcode whose data cannot be encoded keeps its box empty.
void drawTicket(const TicketPlugin &plugin, QImage &target, const DrawValues &values);

} // namespace ticket
