// Stepping from stop to stop, the announcement tape's buttons and the
// display clear.
#include "panel/PanelWidgets.h"
#include "panel/frmCtl.h"

#include "app/Windows.h"
#include "board/DegitCtl.h"
#include "board/Form1.h"
#include "chimei/ChimeiCtl_B.h"
#include "route/DataIo.h"
#include "settings/frmOption.h"
#include "sound/mdlSndAPI.h"
#include "sound/mdlTape.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

void frmCtl::Command2_Click(int index)
{
    frmOption *options = windows::option();
    if (!options || index < 0 || index > 1)
        return;

    // 1. At either end of the route nothing happens at all. The count is that
    // of the rows in the table, and the table holds no more than 301.
    RouteCursor &cursor = DataIo::cursor();
    if (index == 0) {
        if (cursor.Index <= 0)
            return;
        --cursor.Index;
    } else {
        const int last = qMin<int>(cursor.Count, RouteTable::kRows) - 1;
        if (cursor.Index >= last)
            return;
        ++cursor.Index;
    }

    // 2. The sound: always the same one, or chosen by a column of the row
    // moved to.
    QString sound;
    if (options->Option2(0)->isChecked()) {
        sound = options->txtSelectSound(7)->text();
    } else if (options->Option2(1)->isChecked()) {
        const int column = options->Combo1()->currentIndex() + 1;
        if (column >= 1 && column <= StopRecord::kColumns) {
            const qint16 f = DataIo::routeTable()(cursor.Index + 1).Data(column);
            if (f >= 1 && f <= 3)
                sound = options->txtSelectSound(7 + f)->text();
        }
    }
    // 3. With synchronous playback the fares change after the sound.
    if (!sound.isEmpty())
        SndPlay(sound, QStringLiteral("S2"), options->Option6(0)->isChecked() ? 1 : 0, 0);

    // 4.
    DispData(cursor.Index + 1);
}

// The flag of the announcement arrived at decides whether the stop steps too.
void frmCtl::cmdTapeNext_Click()
{
    TapeNext();
    if (GetStepFlag(GetTapePos()) == 1)
        Command2_Click(1);
}

void frmCtl::cmdTapeBack_Click()
{
    TapeBack();
    if (GetStepFlag(GetTapePos()) == 1)
        Command2_Click(0);
}

void frmCtl::cmdTapeSet_Click()
{
    TapeAdjust();
}

void frmCtl::cmdTapeStop_Click()
{
    TapeStop();
}

void frmCtl::Check1_Click()
{
    Form1 *board = windows::board();
    if (!board)
        return;
    ++m_displays;
    if (m_Check1->isChecked()) {
        board->ChimeiCtl()->SetChimei(QString());
        for (int i = 1; i <= 50; ++i)
            board->Degit(i)->ResetDegit(false);
        board->Timer1()->stop();
        board->TimeDegit(0)->setValue(QString());
        board->TimeDegit(1)->setValue(QString());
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
    if (!board->TimeDegit(0)->isHidden())
        board->Timer1()->start();
    m_grpTape->setEnabled(TapeAvailable());
    DispData(DataIo::cursor().Index + 1);
}
