// Applying the display options to the fare board: the ticket-number labels,
// the colours of every digit cell, the stop-name display, and the backlight.
#include "settings/frmOption.h"

#include "app/Windows.h"
#include "board/DegitCtl.h"
#include "board/Form1.h"
#include "board/LabelColor.h"
#include "board/mdlPanel.h"
#include "chimei/ChimeiCtl_B.h"
#include "panel/frmCtl.h"
#include "settings/ColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

bool selected(frmCtl *ctl, int index)
{
    QPushButton *b = ctl ? ctl->Option4(index) : nullptr;
    return b && b->isChecked();
}

} // namespace

void frmOption::SetProp()
{
    Form1 *board = windows::board();
    if (!board)
        return;
    frmCtl *ctl = windows::ctl();

    // 1. Labels shown or hidden; hidden labels still get their texts and colour.
    const bool shown = m_Check1->isChecked();
    for (int n = 1; n <= 50; ++n)
        board->lblSeiriNum(n)->setVisible(shown);

    // 2. The label texts of the chosen style.
    mdlPanel::SeirikenNumSet(static_cast<qint16>(m_Combo2->currentIndex()),
                             static_cast<qint16>(m_Check2->isChecked() ? 1 : 0));

    // 3. The label colour of the current backlight mode.
    qint32 labelColor = 0;
    for (int i = 0; i < 3; ++i)
        if (selected(ctl, i))
            labelColor = m_Command5[i]->color();
    for (int n = 1; n <= 50; ++n)
        labelcolor::set(board->lblSeiriNum(n), labelColor);

    // 4. and 5. The colours of the fare cells and the clock cells.
    const qint32 back = m_Command8[0]->color();
    const qint32 unlit = m_Command8[1]->color();
    const qint32 lit = m_Command8[2]->color();
    const auto paint = [&](DegitCtl *cell) {
        cell->setBackColor(back);
        cell->setBaseForeColor(unlit);
        cell->setDegitForeColor(lit);
    };
    for (int n = 1; n <= 50; ++n)
        paint(board->Degit(n));
    for (int n = 0; n <= 1; ++n)
        paint(board->TimeDegit(n));

    // 6. to 8. The stop-name display.
    if (ChimeiCtl_B *chimei = board->ChimeiCtl()) {
        chimei->setBackColor(m_Command9[0]->color());
        chimei->setForeColor(m_Command9[1]->color());
        chimei->setFontMode(static_cast<qint16>(m_Combo3->currentIndex()));
        chimei->setFontBold(m_Check4->isChecked());
    }

    // 9. The backlight again, which chooses the panel picture anew.
    if (ctl)
        ctl->Option4_Click(selected(ctl, 0) ? 0 : selected(ctl, 1) ? 1 : 2);
}
