/*
 * Builds the options dialog's controls and keeps the dialog registered with windows from
 * construction to destruction, so code elsewhere can reach those controls.
 */
#include "settings/frmOption.h"

#include "app/Windows.h"
#include "platform/RtError.h"
#include "settings/ColorButton.h"

#include <QCheckBox>

frmOption::frmOption(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOption"));
    m_check1 = new QCheckBox(QStringLiteral("整理券番号自動表示機能を使用"), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    for (int i = 0; i < 3; ++i) {
        m_command5[i] = new ColorButton(this);
        m_command5[i]->setObjectName(QStringLiteral("Command5(%1)").arg(i));
    }
    // Comes last, so a dialog found through the registry already has its controls.
    windows::registerOption(this, this);
}

frmOption::~frmOption() { windows::unregister(this); }

ColorButton *frmOption::Command5(int index) const
{
    // A raw array checks no bounds: index 3 throws here instead of reading past the end.
    if (index < 0 || index > 2)
        throw RtError(RtError::SubscriptOutOfRange);
    return m_command5[index];
}
