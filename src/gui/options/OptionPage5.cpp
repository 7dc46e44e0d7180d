// Page 5: the ticket preview (plugin, its description, the ticket date).
#include "gui/options/OptionsDialog.h"

#include "core/platform/Color.h"
#include "gui/options/OptionLayout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace optlayout;

// Builds the ticket preview page: one box at the top switches two frames, the plugin's path and
// description in Frame10 and the ticket date in Frame7. The toggled signal carries later changes
// of the box to chkUseSeiriPrev_Click, and a direct call at the end sets the starting state.
// connectPage5Plugin is called between the two, once the page's controls exist.
void OptionsDialog::buildPage5(QGroupBox *page)
{
    m_chkUseSeiriPrev = check(page, QStringLiteral("chkUseSeiriPrev"), QStringLiteral("整理券プレビュー機能を使用する"),
                              330, 225, 3210, 285);

    m_Frame10 = frame(page, QStringLiteral("Frame10"), QStringLiteral("整理券プラグイン設定"), 150, 540, 7740, 2640);
    m_Label2 = label(m_Frame10, QStringLiteral("Label2"),
                     QStringLiteral("整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）："),
                     210, 270, 6345, 210);
    m_txtSeiriPlgDir = text(m_Frame10, QStringLiteral("txtSeiriPlgDir"), 225, 465, 6225, 300);
    m_Command1 = button(m_Frame10, QStringLiteral("Command1"), QStringLiteral("..."), 6465, 465, 525, 300);
    // The clear button shows a cross.
    m_Command11 = button(m_Frame10, QStringLiteral("Command11"), QStringLiteral("×"), 7035, 465, 525, 300);
    m_Label11 = label(m_Frame10, QStringLiteral("Label11"), QStringLiteral("上記プラグインのプロパティ："), 195, 810);
    // The list and the comment box are made directly but still positioned through place, so they
    // take twips like the rest. Frame10 owns them as their parent.
    m_List1 = new QListWidget(m_Frame10);
    m_List1->setObjectName(QStringLiteral("List1"));
    place(m_List1, 90, 1020, 4515, 1500);
    m_Label13 = label(m_Frame10, QStringLiteral("Label13"), QStringLiteral("上記プラグインの特記事項："), 4665, 810);
    m_txtPlginComment = new QPlainTextEdit(m_Frame10);
    m_txtPlginComment->setObjectName(QStringLiteral("txtPlginComment"));
    // The user can read and copy the text but not edit it; code can still set it.
    m_txtPlginComment->setReadOnly(true);
    m_txtPlginComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette grey = m_txtPlginComment->palette();
    grey.setColor(QPalette::Base, colors::toQColor(colors::rgb(192, 192, 192)));
    m_txtPlginComment->setPalette(grey);
    place(m_txtPlginComment, 4665, 1005, 2955, 1515);

    m_Frame7 = frame(page, QStringLiteral("Frame7"),
                     QStringLiteral("日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"), 150,
                     3285, 7740, 1635);
    m_Option4[0] =
        option(m_Frame7, indexed("Option4", 0),
               QStringLiteral("システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）"), 240, 240, 5850, 240);
    m_Option4[1] = option(m_Frame7, indexed("Option4", 1),
                          QStringLiteral("システムの日付を使用（系統設定した時点の日付を保持）"), 240, 555, 5655, 240);
    m_Label14 =
        label(m_Frame7, QStringLiteral("Label14"),
              QStringLiteral("系統設定した際の日付が保持され、日付が途中で変わっても次回系統設定するまで整理券の"
                             "日付変更を行いません。"),
              540, 810, 6945, 375);
    m_Label14->setAttribute(Qt::WA_TranslucentBackground);
    m_Option4[2] = option(m_Frame7, indexed("Option4", 2), QStringLiteral("右記の日付に固定"), 240, 1275, 1995, 240);
    // The three radio buttons share Frame7 as parent, so checking one clears the others, and one
    // is checked from the start.
    m_Option4[0]->setChecked(true);
    m_Label10 = label(m_Frame7, QStringLiteral("Label10"), QString(), 2235, 1260, 1335, 285);
    // Label10 starts empty and is drawn like a sunken field; its text is kept on one line, at the
    // right edge and centred in height.
    m_Label10->setWordWrap(false);
    m_Label10->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_Label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_Command7 = button(m_Frame7, QStringLiteral("Command7"), QStringLiteral("日付選択..."), 3630, 1245, 1170, 315);

    connect(m_chkUseSeiriPrev, &QCheckBox::toggled, this, &OptionsDialog::chkUseSeiriPrev_Click);
    connectPage5Plugin();
    // The box starts unticked, and no toggled signal is sent for that, so without this call the
    // frames would stay visible.
    chkUseSeiriPrev_Click();
}

void OptionsDialog::chkUseSeiriPrev_Click()
{
    // The date frame follows this box alone, whatever the plugin supports.
    const bool on = m_chkUseSeiriPrev->isChecked();
    // Hiding and disabling leave the contents alone, so the path and the date choice are still
    // there when the box is ticked again.
    for (QGroupBox *f : {m_Frame10, m_Frame7}) {
        f->setVisible(on);
        f->setEnabled(on);
    }
}
