// Page 0: the folders of the fare data and the announcement data.
#include "gui/options/OptionsDialog.h"

#include "core/platform/OpenFolder.h"
#include "core/settings/FirstStart.h"
#include "gui/options/OptionLayout.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace optlayout;

// Builds two rows, one for the fare data folder and one for the announcement data folder, and
// handles their buttons. The row number ties a row together: Text2(i) holds the path, Command3(i)
// picks a folder into it and Command10(i) opens the folder it names. The handlers work from the
// text in the box, so a path typed by hand is treated like a picked one.
void OptionsDialog::buildPage0(QGroupBox *page)
{
    struct Row
    {
        const char16_t *caption;
        int labelX, labelY, labelW;
        int textX, textY;
        int pickX, pickY;
        const char16_t *openCaption;
        int openX, openY;
    };
    static const Row kRows[2] = {
        {u"運賃データ(*.hy3)のあるフォルダー：", 270, 495, 2850, 465, 795, 7140, 780,
         u"上記運賃データの場所をエクスプローラで開く", 495, 1200},
        {u"放送用データ(*****Tp.csv)のあるフォルダー：", 285, 1875, 3765, 480, 2130, 7155, 2115,
         u"上記放送用データの場所をエクスプローラで開く", 525, 2535},
    };
    for (int i = 0; i < 2; ++i) {
        const Row &r = kRows[i];
        m_Label3[i] =
            label(page, indexed("Label3", i), QString::fromUtf16(r.caption), r.labelX, r.labelY, r.labelW, 300);
        m_Text2[i] = text(page, indexed("Text2", i), r.textX, r.textY, 6645, 315);
        m_Command3[i] = button(page, indexed("Command3", i), QStringLiteral("..."), r.pickX, r.pickY, 735, 360);
        m_Command10[i] =
            button(page, indexed("Command10", i), QString::fromUtf16(r.openCaption), r.openX, r.openY, 4425, 390);
        // The lambda copies i, because the loop variable is gone by the time a button is clicked.
        connect(m_Command3[i], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
        connect(m_Command10[i], &QPushButton::clicked, this, [this, i] { Command10_Click(i); });
    }
}

void OptionsDialog::Command3_Click(int index)
{
    QLineEdit *target = Text2(index);
    if (!target)
        return;
    // The picker's starting place is worked out from the path now in the box and the samples
    // folder.
    const QString p = GetPathString(firststart::pickerStart(target->text(), firststart::samplesFolder()));
    // An empty result leaves the old path in place.
    if (!p.isEmpty())
        target->setText(p);
}

void OptionsDialog::Command10_Click(int index)
{
    // Only an existing folder is opened; anything else is ignored in silence.
    if (QLineEdit *source = Text2(index))
        shell::openFolder(source->text());
}
