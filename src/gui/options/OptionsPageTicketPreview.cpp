// The ticket preview's page: whether the preview is used, the ticket plugin
// (chosen, described, cleared) and the date printed on the ticket.
#include "gui/options/OptionsDialog.h"

#include "core/settings/FirstStart.h"
#include "core/ticket/TicketPluginCalls.h"
#include "core/ticket/TicketPreview.h"
#include "gui/dialogs/DatePicker.h"
#include "gui/options/ControlTable.h"
#include "gui/platform/Modal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace controltable;

// Makes the controls, connects them and then hides or shows the two frames to match the check box.
// The plugin's property list and comment stay empty here; showPluginDescription fills them.
void OptionsDialog::buildTicketPreviewPage()
{
    using enum Kind;
    // The check box stands outside both frames, so it stays in reach when they are hidden. The
    // date options are 0 for the current system date, 1 for the date of route setting and 2 for
    // the fixed date in Label10, with 0 chosen at the start.
    const Control rows[] = {
        {CheckBox, "chkUseSeiriPrev", u"整理券プレビュー機能を使用する", inTwips(330, 225, 3210, 285), nullptr,
         &m_previewUsedBox},

        {Frame, "Frame10", u"整理券プラグイン設定", inTwips(150, 540, 7740, 2640), nullptr, &m_pluginFrame},
        {Label, "Label2", u"整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）：",
         inTwips(210, 270, 6345, 210), "Frame10", &m_pluginCaption},
        {TextBox, "txtSeiriPlgDir", nullptr, inTwips(225, 465, 6225, 300), "Frame10", &m_pluginFileBox},
        {Button, "Command1", u"...", inTwips(6465, 465, 525, 300), "Frame10", &m_pluginPickButton},
        // The clear button shows a cross.
        {Button, "Command11", u"×", inTwips(7035, 465, 525, 300), "Frame10", &m_pluginClearButton},
        {Label, "Label11", u"上記プラグインのプロパティ：", inTwips(195, 810), "Frame10", &m_pluginPropertiesCaption},
        {ListBox, "List1", nullptr, inTwips(90, 1020, 4515, 1500), "Frame10", &m_pluginPropertyList},
        {Label, "Label13", u"上記プラグインの特記事項：", inTwips(4665, 810), "Frame10", &m_pluginCommentCaption},
        {CommentBox, "txtPlginComment", nullptr, inTwips(4665, 1005, 2955, 1515), "Frame10", &m_pluginCommentBox},

        {Frame, "Frame7", u"日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）",
         inTwips(150, 3285, 7740, 1635), nullptr, &m_ticketDateFrame},
        {OptionButton, "Option4(0)", u"システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）",
         inTwips(240, 240, 5850, 240), "Frame7", &m_ticketDateOptions[0], chosen()},
        {OptionButton, "Option4(1)", u"システムの日付を使用（系統設定した時点の日付を保持）",
         inTwips(240, 555, 5655, 240), "Frame7", &m_ticketDateOptions[1]},
        {Label, "Label14",
         u"系統設定した際の日付が保持され、日付が途中で変わっても次回系統設定するまで整理券の"
         u"日付変更を行いません。",
         inTwips(540, 810, 6945, 375), "Frame7", &m_fixedDateCaption, seeThrough()},
        {OptionButton, "Option4(2)", u"右記の日付に固定", inTwips(240, 1275, 1995, 240), "Frame7",
         &m_ticketDateOptions[2]},
        {ValueBox, "Label10", nullptr, inTwips(2235, 1260, 1335, 285), "Frame7", &m_fixedDateLabel},
        {Button, "Command7", u"日付選択...", inTwips(3630, 1245, 1170, 315), "Frame7", &m_fixedDateButton},
    };
    // The connections below need the controls made here.
    make(m_pages[5], rows);

    connect(m_previewUsedBox, &QCheckBox::toggled, this, &OptionsDialog::updatePreviewFrame);
    connect(m_pluginPickButton, &QPushButton::clicked, this, &OptionsDialog::pickPlugin);
    connect(m_pluginClearButton, &QPushButton::clicked, this, &OptionsDialog::clearPlugin);
    connect(m_fixedDateButton, &QPushButton::clicked, this, &OptionsDialog::pickFixedDate);
    // The box starts without a tick and so has sent no signal; this call hides the frames to
    // match.
    updatePreviewFrame();
}

// Runs on each change of the check box and once while the page is built. Hiding the frames clears
// nothing: the plugin path and the date choice are still there when the box is ticked again.
void OptionsDialog::updatePreviewFrame()
{
    // The date frame follows this box alone, whatever the plugin supports.
    const bool on = m_previewUsedBox->isChecked();
    for (QGroupBox *f : {m_pluginFrame, m_ticketDateFrame}) {
        f->setVisible(on);
        f->setEnabled(on);
    }
}

// Copies the property lines and the comment that m_preview holds at this moment, so it has to run
// after a plugin is loaded or forgotten for the change to be seen.
void OptionsDialog::showPluginDescription()
{
    // Without this the new plugin's lines would be added below the old ones.
    m_pluginPropertyList->clear();
    m_pluginPropertyList->addItems(m_preview.propertyLines());
    m_pluginCommentBox->setPlainText(m_preview.comment());
}

// Loads the chosen plugin first and writes its path into the box only on success, so a failed
// choice leaves the old path standing. The load acts on m_preview at once and does not wait for
// the dialog to be accepted.
void OptionsDialog::pickPlugin()
{
    // The picker's starting place is worked out from the current plugin path and the plugins
    // folder.
    const QString path = pickFile(QStringLiteral("プラグインの選択"),
                                  {QStringLiteral("整理券プラグイン(*.4SP)"), QStringLiteral("*.4SP")},
                                  firststart::pickerStart(pluginFileBox()->text(), firststart::pluginsFolder()));
    // Nothing was chosen, which is not an error, so the method ends without a message.
    if (path.isEmpty())
        return;
    // The control panel's company list starts again with this plugin's names.
    if (m_preview.loadPlugin(path, true)) {
        // Reached only after a successful load; the return keeps the error message below for
        // failures.
        m_pluginFileBox->setText(path);
        return;
    }
    // The message box has this dialog as its parent and offers only OK.
    modal::messageBox(this, QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"), modal::Buttons::Ok,
                      modal::Icon::Critical, QStringLiteral("プラグインロードエラー"));
}

void OptionsDialog::clearPlugin()
{
    // The control panel's company list and preview size stay as they are.
    m_pluginFileBox->clear();
    // The path box and the description are held apart, so emptying the box does not remove the
    // description; both steps are needed.
    m_preview.forgetDescription();
}

// Shows a newly picked date in the label. It does not choose the fixed-date option, which the user
// sets separately.
void OptionsDialog::pickFixedDate()
{
    SystemTime date;
    // A result of 0 leaves the label as it was, and date is read only after another result.
    if (pickDate(this, date) != 0)
        m_fixedDateLabel->setText(dateLabelText(date));
}
