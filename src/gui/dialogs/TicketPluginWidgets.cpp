/*
 * Each call loads the plugin file afresh and touches the control only when the load succeeds. A
 * null control ends the call before the file is read.
 */
#include "gui/dialogs/TicketPluginWidgets.h"

#include "core/ticket/TicketPlugin.h"

#include <QComboBox>
#include <QPlainTextEdit>

void showPluginComment(const QString &path, QPlainTextEdit *box)
{
    if (!box)
        return;
    const ticket::PluginLoad load = ticket::loadTicketPlugin(path);
    if (load.ok())
        box->setPlainText(load.plugin->comment.join(u'\n'));
}

void fillCompanyList(const QString &path, QComboBox *list)
{
    if (!list)
        return;
    const ticket::PluginLoad load = ticket::loadTicketPlugin(path);
    if (load.ok())
        list->addItems(load.plugin->companies);
}
