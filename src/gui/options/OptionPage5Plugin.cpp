// Page 5: choosing, describing and clearing the ticket plugin, and the fixed date.
#include "gui/options/OptionsDialog.h"

#include "app/Windows.h"
#include "core/settings/FirstStart.h"
#include "core/ticket/TicketPluginCalls.h"
#include "gui/dialogs/DatePicker.h"
#include "gui/dialogs/TicketPluginWidgets.h"
#include "gui/platform/Modal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The control panel's preview picture and company list, found by their names
// (nullptr while the control panel does not exist).
QWidget *previewPicture()
{
    QWidget *ctl = windows::ctlWidget();
    return ctl ? ctl->findChild<QWidget *>(QStringLiteral("picSeirikenPrev")) : nullptr;
}

QComboBox *companyList()
{
    QWidget *ctl = windows::ctlWidget();
    return ctl ? ctl->findChild<QComboBox *>(QStringLiteral("Combo1")) : nullptr;
}

} // namespace

void OptionsDialog::connectPage5Plugin()
{
    connect(m_Command1, &QPushButton::clicked, this, &OptionsDialog::Command1_Click);
    connect(m_Command11, &QPushButton::clicked, this, &OptionsDialog::Command11_Click);
    connect(m_Command7, &QPushButton::clicked, this, &OptionsDialog::Command7_Click);
}

qint32 OptionsDialog::SetPlgin(const QString &strFileName)
{
    if (strFileName.isEmpty())
        return 0;
    PluginInfo info;
    if (readTicketPluginInfo(strFileName, info) == 0)
        return 0;
    showPluginComment(strFileName, m_txtPlginComment);
    m_List1->clear();
    m_List1->addItems(pluginPropertyLines(info));
    if (QWidget *picture = previewPicture())
        picture->resize(info.width, info.height);
    // The list is filled, never cleared, here: the caller decides when it starts empty.
    if (info.companySwitch >= 1)
        fillCompanyList(strFileName, companyList());
    return 1;
}

void OptionsDialog::Command1_Click()
{
    const QString path = pickFile(QStringLiteral("プラグインの選択"),
                                  {QStringLiteral("整理券プラグイン(*.4SP)"), QStringLiteral("*.4SP")},
                                  firststart::pickerStart(m_txtSeiriPlgDir->text(), firststart::pluginsFolder()));
    if (path.isEmpty())
        return;
    if (QComboBox *companies = companyList())
        companies->clear();
    if (SetPlgin(path) != 0) {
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
    m_List1->clear();
    m_txtPlginComment->clear();
}

void OptionsDialog::Command7_Click()
{
    SystemTime date;
    if (pickDate(this, date) != 0)
        m_Label10->setText(dateLabelText(date));
}
