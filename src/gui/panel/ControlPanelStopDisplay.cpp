// The stop display: one row of the route table put on the board.
#include "gui/panel/ControlPanel.h"
#include "gui/panel/PanelWidgets.h"

#include "app/Windows.h"
#include "core/platform/Clock.h"
#include "core/route/RouteData.h"
#include "core/route/TripRules.h"
#include "core/ticket/TicketPluginCalls.h"
#include "gui/board/FareBoard.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/options/OptionsDialog.h"
#include "gui/stopname/StopNameDisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The fare cell an information digit goes to, from its cell list (index 0 is
// cell 1); 0 when the list has no choice.
int chosenCell(QComboBox *cells)
{
    const int cell = cells->currentIndex() + 1;
    return cell >= 1 && cell <= 50 ? cell : 0;
}

} // namespace

void ControlPanel::DispData(int n)
{
    OptionsDialog *options = windows::option();
    FareBoard *board = windows::board();
    if (!options || !board || n < 1 || n > RouteTable::kRows)
        return;
    const StopRecord &row = routedata::routeTable()(n);
    const quint32 display = ++m_displays;

    // 1. Fares from the starting section's cell on; the cells before it keep
    // what they show.
    const bool lateNight = m_Check2->isChecked();
    for (int i = m_sectionNo; i <= 50; ++i)
        board->cell(i)->setValue(trip::shownFare(row.data(i), lateNight));

    // 2. Information digits, each over the fare of its cell, in this order.
    if (options->Check3(0)->isChecked()) {
        if (const int cell = chosenCell(options->Combo4(0)))
            board->cell(cell)->setValue(options->Check3(4)->isChecked() ? n - 1 : n);
    }
    if (options->Check3(1)->isChecked()) {
        if (const int cell = chosenCell(options->Combo4(1)))
            board->cell(cell)->setValue(row.ticketNumber);
    }
    if (options->Check3(2)->isChecked()) {
        if (const int cell = chosenCell(options->Combo4(2)))
            board->cell(cell)->setValue(m_routeText); // as entered, leading zeros kept
    }
    if (options->Check3(3)->isChecked()) {
        const int column = options->Combo4(4)->currentIndex() + 1;
        const int cell = chosenCell(options->Combo4(3));
        if (cell && column >= 1 && column <= StopRecord::kColumns)
            board->cell(cell)->setValue(row.data(column)); // never doubled
    }

    // 3. The ticket's date.
    const QDateTime now = Clock::instance().now();
    QString date;
    if (options->Option4(0)->isChecked())
        date = trip::ticketDate(now.date());
    else if (options->Option4(1)->isChecked())
        date = m_keptDate;
    else
        date = options->Label10()->text();

    // 4., 5. The ticket preview, drawn afresh at every stop.
    m_picSeirikenPrev->clearPicture();
    if (options->chkUseSeiriPrev()->isChecked()) {
        drawTicket(options->txtSeiriPlgDir()->text(), m_picSeirikenPrev->image(), row.name, date,
                   trip::ticketTime(now.time()), trip::routeNumber(m_routeText), row.ticketNumber,
                   static_cast<qint16>(n), static_cast<qint16>(m_Combo1->currentIndex()));
        m_picSeirikenPrev->refresh();
    }

    // 6., 7. The board shows the fares before the stop name starts. A press
    // handled meanwhile (a step, the display clear) has shown what it shows;
    // this stop's name would then stand beside another stop's fares.
    QCoreApplication::processEvents();
    if (display != m_displays)
        return;
    board->stopNameDisplay()->setStopName(row.name);
}
