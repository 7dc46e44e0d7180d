// Page 5: choosing, describing and clearing the ticket plugin, and the fixed date.
#include "gui/options/OptionsDialog.h"

#include "core/ticket/TicketPluginCalls.h"
#include "core/ticket/TicketPreview.h"
#include "gui/dialogs/DatePicker.h"
#include "gui/platform/Modal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

void OptionsDialog::connectPage5Plugin()
{
    connect(m_Command1, &QPushButton::clicked, this, &OptionsDialog::Command1_Click);
    connect(m_Command11, &QPushButton::clicked, this, &OptionsDialog::Command11_Click);
    connect(m_Command7, &QPushButton::clicked, this, &OptionsDialog::Command7_Click);
}

void OptionsDialog::showPluginDescription()
{
    m_List1->clear();
    m_List1->addItems(m_preview.propertyLines());
    m_txtPlginComment->setPlainText(m_preview.comment());
}

void OptionsDialog::Command1_Click()
{
    const QString path = pickFile(QStringLiteral("プラグインの選択"),
                                  {QStringLiteral("整理券プラグイン(*.4SP)"), QStringLiteral("*.4SP")});
    if (path.isEmpty())
        return;
    // The control panel's company list starts again with this plugin's names.
    if (m_preview.loadPlugin(path, true)) {
        m_txtSeiriPlgDir->setText(path);
        return;
    }
    modal::messageBox(this, QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"), modal::Buttons::Ok,
                      modal::Icon::Critical, QStringLiteral("プラグインロードエラー"));
}

void OptionsDialog::Command11_Click()
{
    // The control panel's company list and preview size stay as they are.
    m_txtSeiriPlgDir->clear();
    m_preview.forgetDescription();
}

void OptionsDialog::Command7_Click()
{
    SystemTime date;
    if (pickDate(this, date) != 0)
        m_Label10->setText(dateLabelText(date));
}
