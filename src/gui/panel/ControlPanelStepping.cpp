// Stepping from stop to stop, the announcement tape's buttons and the
// display clear.
#include "gui/panel/ControlPanel.h"
#include "gui/panel/PanelWidgets.h"

#include "app/Windows.h"
#include "core/route/RouteData.h"
#include "core/sound/SoundChannels.h"
#include "gui/board/FareBoard.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/options/OptionsDialog.h"
#include "gui/sound/AnnouncementTape.h"
#include "gui/stopname/StopNameDisplay.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

void ControlPanel::Command2_Click(int index)
{
    OptionsDialog *options = windows::option();
    if (!options || index < 0 || index > 1)
        return;

    // 1. At either end of the route nothing happens at all. The count is that
    // of the rows in the table, and the table holds no more than 301.
    RouteCursor &cursor = routedata::cursor();
    if (index == 0) {
        if (cursor.index <= 0)
            return;
        --cursor.index;
    } else {
        const int last = qMin<int>(cursor.count, RouteTable::kRows) - 1;
        if (cursor.index >= last)
            return;
        ++cursor.index;
    }

    // 2. The sound: always the same one, or chosen by a column of the row
    // moved to.
    QString sound;
    if (options->Option2(0)->isChecked()) {
        sound = options->txtSelectSound(7)->text();
    } else if (options->Option2(1)->isChecked()) {
        const int column = options->Combo1()->currentIndex() + 1;
        if (column >= 1 && column <= StopRecord::kColumns) {
            const qint16 f = routedata::routeTable()(cursor.index + 1).data(column);
            if (f >= 1 && f <= 3)
                sound = options->txtSelectSound(7 + f)->text();
        }
    }
    // 3. With synchronous playback the fares change after the sound.
    if (!sound.isEmpty())
        playSound(sound, QStringLiteral("S2"), options->Option6(0)->isChecked() ? 1 : 0, 0);

    // 4.
    DispData(cursor.index + 1);
}

// The flag of the announcement arrived at decides whether the stop steps too.
void ControlPanel::cmdTapeNext_Click()
{
    TapeNext();
    if (GetStepFlag(GetTapePos()) == 1)
        Command2_Click(1);
}

void ControlPanel::cmdTapeBack_Click()
{
    TapeBack();
    if (GetStepFlag(GetTapePos()) == 1)
        Command2_Click(0);
}

void ControlPanel::cmdTapeSet_Click()
{
    TapeAdjust();
}

void ControlPanel::cmdTapeStop_Click()
{
    TapeStop();
}

void ControlPanel::Check1_Click()
{
    FareBoard *board = windows::board();
    if (!board)
        return;
    ++m_displays;
    if (m_Check1->isChecked()) {
        board->stopNameDisplay()->setStopName(QString());
        for (int i = 1; i <= 50; ++i)
            board->cell(i)->resetDigits(false);
        board->clockTimer()->stop();
        board->clockCell(0)->setValue(QString());
        board->clockCell(1)->setValue(QString());
        for (QWidget *w : {static_cast<QWidget *>(m_Frame1[0]), static_cast<QWidget *>(m_Frame1[1]),
                           static_cast<QWidget *>(m_Command2[0]), static_cast<QWidget *>(m_Command2[1]),
                           static_cast<QWidget *>(m_grpTape), static_cast<QWidget *>(m_Frame6)})
            w->setEnabled(false);
        return;
    }
    for (QWidget *w : {static_cast<QWidget *>(m_Frame1[0]), static_cast<QWidget *>(m_Frame1[1]),
                       static_cast<QWidget *>(m_Command2[0]), static_cast<QWidget *>(m_Command2[1]),
                       static_cast<QWidget *>(m_Frame6)})
        w->setEnabled(true);
    if (!board->clockCell(0)->isHidden())
        board->clockTimer()->start();
    m_grpTape->setEnabled(TapeAvailable());
    DispData(routedata::cursor().index + 1);
}
