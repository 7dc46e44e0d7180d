#pragma once

#include "core/ticket/PluginInfo.h"

#include <QImage>
#include <QString>
#include <QStringList>

// The ticket plugin calls of the companion layer that need no window. Those
// that fill a text box or a list, and the date picker, are in
// PluginWidgetCalls.h and DatePicker.h.

// 0 when path is no usable plugin (info is left as it was); otherwise info is
// filled and the result is 1. ticket::loadTicketPlugin tells what is wrong.
qint32 readTicketPluginInfo(const QString &path, PluginInfo &info);

// Draws the ticket of the plugin at path into target from its top-left corner.
// company is the index into the plugin's company names (-1 none). A file that
// is no usable plugin draws nothing.
void drawTicket(const QString &path, QImage &target, const QString &stopName, const QString &date, const QString &time,
                qint32 route, qint16 ticketNumber, qint16 row, qint16 company);

// The lines that describe a plugin in the options dialog's property list:
// six lines, or ten when barcode printing is 1.
QStringList pluginPropertyLines(const PluginInfo &info);

// A chosen date as the options dialog shows it: year, "/", two-digit month,
// "/", two-digit day ("2026/04/01").
QString dateLabelText(const SystemTime &date);
