/*
 * An empty widget that holds its place; the setters ignore their arguments.
 */
#include "chimei/ChimeiCtl_B.h"

ChimeiCtl_B::ChimeiCtl_B(QWidget *parent) : QWidget(parent) {}

void ChimeiCtl_B::setForeColor(qint32 color) { Q_UNUSED(color); }

void ChimeiCtl_B::setAppearance(qint16 appearance) { Q_UNUSED(appearance); }

void ChimeiCtl_B::SetChimei(const QString &name) { Q_UNUSED(name); }
