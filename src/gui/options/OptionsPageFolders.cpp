// The folders page: where the fare data files and the announcement files are.
#include "gui/options/OptionsDialog.h"

#include "core/platform/OpenFolder.h"
#include "core/settings/FirstStart.h"
#include "gui/options/ControlTable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace controltable;

// Builds two like groups, index 0 for the fare data and index 1 for the announcement data. Each
// has a path box, a picker button and a button that opens the folder, and the shared index ties
// them together.
void OptionsDialog::buildFoldersPage()
{
    using enum Kind;
    const Control rows[] = {
        {Label, "Label3(0)", u"運賃データ(*.hy3)のあるフォルダー：", inTwips(270, 495, 2850, 300), nullptr,
         &m_folderCaptions[0]},
        {TextBox, "Text2(0)", nullptr, inTwips(465, 795, 6645, 315), nullptr, &m_folderBoxes[0]},
        {Button, "Command3(0)", u"...", inTwips(7140, 780, 735, 360), nullptr, &m_folderPickButtons[0]},
        {Button, "Command10(0)", u"上記運賃データの場所をエクスプローラで開く", inTwips(495, 1200, 4425, 390), nullptr,
         &m_openFolderButtons[0]},
        {Label, "Label3(1)", u"放送用データ(*****Tp.csv)のあるフォルダー：", inTwips(285, 1875, 3765, 300), nullptr,
         &m_folderCaptions[1]},
        {TextBox, "Text2(1)", nullptr, inTwips(480, 2130, 6645, 315), nullptr, &m_folderBoxes[1]},
        {Button, "Command3(1)", u"...", inTwips(7155, 2115, 735, 360), nullptr, &m_folderPickButtons[1]},
        {Button, "Command10(1)", u"上記放送用データの場所をエクスプローラで開く", inTwips(525, 2535, 4425, 390),
         nullptr, &m_openFolderButtons[1]},
    };
    // The loop below connects buttons that exist only after this call.
    make(m_pages[0], rows);
    for (int i = 0; i < 2; ++i) {
        connect(m_folderPickButtons[i], &QPushButton::clicked, this, [this, i] { pickFolder(i); });
        connect(m_openFolderButtons[i], &QPushButton::clicked, this, [this, i] { openFolder(i); });
    }
}

// Asks for a folder and puts it in the path box with this index; an index without a box does
// nothing.
void OptionsDialog::pickFolder(int index)
{
    QLineEdit *target = folderBox(index);
    if (!target)
        return;
    // The dialog's starting place is worked out from the path now in the box and the samples
    // folder.
    const QString p = askFolder(firststart::pickerStart(target->text(), firststart::samplesFolder()));
    // An empty answer means no folder was chosen, and the old path stays.
    if (!p.isEmpty())
        target->setText(p);
}

// Uses the text in the box as it stands now, so a path just typed or picked can be opened before
// the options are accepted.
void OptionsDialog::openFolder(int index)
{
    // Only an existing folder is opened; anything else is ignored in silence.
    if (QLineEdit *source = folderBox(index))
        shell::openFolder(source->text());
}
