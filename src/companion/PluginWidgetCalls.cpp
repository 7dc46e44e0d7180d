/*
 * Fills a text box or combo box from a ticket plugin file. Without a widget the file is not
 * loaded, and a failed load leaves the widget as it was.
 */
#include "companion/PluginWidgetCalls.h"

#include "companion/TicketPlugin.h"

#include <QComboBox>
#include <QPlainTextEdit>

void Kestrova4_SetPlgComment(const QString &path, QPlainTextEdit *box)
{
    if (!box)
        return;
    const ticket::PluginLoad load = ticket::loadTicketPlugin(path);
    if (load.ok())
        box->setPlainText(load.plugin->comment.join(u'\n'));
}

void Kestrova4_SetCorpAddList(const QString &path, QComboBox *list)
{
    if (!list)
        return;
    const ticket::PluginLoad load = ticket::loadTicketPlugin(path);
    // Appends, so entries already in the list stay.
    if (load.ok())
        list->addItems(load.plugin->companies);
}
