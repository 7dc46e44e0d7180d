// Applying the display options to the fare board: the ticket-number labels,
// the colours of every digit cell, the stop-name display, and the backlight.
#include "gui/options/OptionsDialog.h"

#include "app/Windows.h"
#include "gui/board/BoardSetup.h"
#include "gui/board/FareBoard.h"
#include "gui/board/LabelColor.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/options/ColorButton.h"
#include "gui/panel/ControlPanel.h"
#include "gui/stopname/StopNameDisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

bool selected(ControlPanel *ctl, int index)
{
    QPushButton *b = ctl ? ctl->Option4(index) : nullptr;
    return b && b->isChecked();
}

} // namespace

void OptionsDialog::SetProp()
{
    FareBoard *board = windows::board();
    if (!board)
        return;
    ControlPanel *ctl = windows::ctl();

    // 1. Labels shown or hidden; hidden labels still get their texts and colour.
    const bool shown = m_Check1->isChecked();
    for (int n = 1; n <= 50; ++n)
        board->ticketLabel(n)->setVisible(shown);

    // 2. The label texts of the chosen style.
    boardsetup::setTicketNumberLabels(static_cast<qint16>(m_Combo2->currentIndex()),
                                      static_cast<qint16>(m_Check2->isChecked() ? 1 : 0));

    // 3. The label colour of the current backlight mode.
    qint32 labelColor = 0;
    for (int i = 0; i < 3; ++i)
        if (selected(ctl, i))
            labelColor = m_Command5[i]->color();
    for (int n = 1; n <= 50; ++n)
        labelcolor::set(board->ticketLabel(n), labelColor);

    // 4. and 5. The colours of the fare cells and the clock cells.
    const qint32 back = m_Command8[0]->color();
    const qint32 unlit = m_Command8[1]->color();
    const qint32 lit = m_Command8[2]->color();
    const auto paint = [&](SevenSegmentCell *cell) {
        cell->setBackColor(back);
        cell->setUnlitColor(unlit);
        cell->setLitColor(lit);
    };
    for (int n = 1; n <= 50; ++n)
        paint(board->cell(n));
    for (int n = 0; n <= 1; ++n)
        paint(board->clockCell(n));

    // 6. to 8. The stop-name display.
    if (StopNameDisplay *chimei = board->stopNameDisplay()) {
        chimei->setBackColor(m_Command9[0]->color());
        chimei->setForeColor(m_Command9[1]->color());
        chimei->setFontMode(static_cast<qint16>(m_Combo3->currentIndex()));
        chimei->setFontBold(m_Check4->isChecked());
    }

    // 9. The backlight again, which chooses the panel picture anew.
    if (ctl)
        ctl->Option4_Click(selected(ctl, 0) ? 0 : selected(ctl, 1) ? 1 : 2);
}
