// Route setting on the control panel: the keypad and the digit lists, and
// the reset buttons that load a route, run the lamp test and show the
// starting stop.
#include "gui/panel/ControlPanel.h"
#include "gui/panel/PanelWidgets.h"

#include "app/Windows.h"
#include "core/platform/Clock.h"
#include "core/platform/RtError.h"
#include "core/route/RouteData.h"
#include "core/route/TripRules.h"
#include "core/sound/SoundChannels.h"
#include "gui/board/FareBoard.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/options/OptionsDialog.h"
#include "gui/platform/Modal.h"
#include "gui/sound/AnnouncementTape.h"
#include "gui/stopname/StopNameDisplay.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kRouteSettingSound = QStringLiteral("S1");

// The options' sound file of a sound box of the sound page.
QString soundFile(int index)
{
    OptionsDialog *options = windows::option();
    return options ? options->txtSelectSound(index)->text() : QString();
}

// The digits chosen in a row of digit lists; a list with no choice gives none.
template <typename Lists> QString chosenDigits(const Lists &lists)
{
    QString text;
    for (QListWidget *list : lists) {
        const QList<QListWidgetItem *> chosen = list->selectedItems();
        if (!chosen.isEmpty())
            text += chosen.first()->text();
    }
    return text;
}

} // namespace

void ControlPanel::connectRouteControls()
{
    for (int i = 0; i < 12; ++i)
        connect(m_CommandButton1[i], &QPushButton::clicked, this, [this, i] { CommandButton1_Click(i); });
    for (int i = 0; i < 5; ++i)
        connect(m_List2[i], &DigitList::chosen, this, [this, i] { List2_Click(i); });
    for (int i = 0; i < 3; ++i)
        connect(m_List3[i], &DigitList::chosen, this, [this, i] { List3_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(m_Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(m_Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    connect(m_cmdTapeNext, &QPushButton::clicked, this, [this] { cmdTapeNext_Click(); });
    connect(m_cmdTapeBack, &QPushButton::clicked, this, [this] { cmdTapeBack_Click(); });
    connect(m_cmdTapeSet, &QPushButton::clicked, this, [this] { cmdTapeSet_Click(); });
    connect(m_cmdTapeStop, &QPushButton::clicked, this, [this] { cmdTapeStop_Click(); });
    connect(m_Check1, &QPushButton::toggled, this, [this] { Check1_Click(); });
}

void ControlPanel::CommandButton1_Click(int index)
{
    // Every key sounds, 系統 and 区間 included.
    playSound(soundFile(1), kRouteSettingSound, 0, 0);
    if (index == 10) {
        m_routeEntryMode = true;
        m_Label2[0]->clear();
        return;
    }
    if (index == 11) {
        m_routeEntryMode = false;
        m_Label2[2]->clear();
        return;
    }
    if (index < 0 || index > 9)
        return;
    QLabel *display = m_routeEntryMode ? m_Label2[0] : m_Label2[2];
    const int length = m_routeEntryMode ? trip::kRouteDigits : trip::kSectionDigits;
    display->setText(trip::appendDigit(display->text(), index, length));
}

void ControlPanel::List2_Click(int)
{
    playSound(soundFile(1), kRouteSettingSound, 0, 0);
}

void ControlPanel::List3_Click(int)
{
    playSound(soundFile(0), kRouteSettingSound, 0, 0);
}

void ControlPanel::Command1_Click(int index)
{
    OptionsDialog *options = windows::option();
    FareBoard *board = windows::board();
    if (!options || !board || index < 0 || index > 1)
        return;

    // 1. The folders, each ended by its separator.
    const QString fareFolder = trip::folderWithSeparator(options->Text2(0)->text());
    const QString tapeFolder = trip::folderWithSeparator(options->Text2(1)->text());
    // 2.
    playSound(options->txtSelectSound(0)->text(), kRouteSettingSound, 0, 0);
    // 3., 4. Route and section, from the keypad displays or from the lists.
    // A setting refused before the table is replaced gives them back: they
    // belong to the route the board still steps through.
    const QString routeTextBefore = m_routeText;
    const qint16 sectionBefore = m_sectionNo;
    const QString sectionText = index == 1 ? m_Label2[2]->text() : chosenDigits(m_List3);
    m_routeText = index == 1 ? m_Label2[0]->text() : chosenDigits(m_List2);
    m_sectionNo = trip::sectionFromText(sectionText);
    // 5.
    const QString routeNumber = trip::routeNumberString(m_routeText);

    // The count of the route in the table now. A setting that fails puts the
    // cursor's count back to the rows the table really holds, so that the
    // step buttons never go past them.
    RouteCursor &cursor = routedata::cursor();
    const qint16 rowsStored = cursor.count;
    routedata::FareFileReader reader;
    auto refuse = [&](const QString &message, qint16 rows, bool tableReplaced = false) {
        reader.close();
        cursor.count = rows;
        if (!tableReplaced) {
            m_routeText = routeTextBefore;
            m_sectionNo = sectionBefore;
        }
        modal::messageBox(this, message);
    };

    // 6. to 11.
    bool transferring = false;
    try {
        TapeLoad(tapeFolder, routeNumber);
        const QString path = fareFolder + routeNumber + QStringLiteral(".hy3");
        routedata::FareFileReader::testExists(path);
        reader.open(path);
        const qint16 count = reader.readCount();
        if (count == 0) {
            refuse(QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります..."), rowsStored);
            return;
        }
        if (count - 1 < m_sectionNo) {
            refuse(QStringLiteral("指定した区間はデータの数よりも多いです...\n  解決法：正しい区間を入力して下さい."),
                   rowsStored);
            return;
        }
        reader.readRecords();
        reader.close();
        cursor.index = static_cast<qint16>(m_sectionNo - 1);
        transferring = true;
        reader.transfer();
    } catch (const RtError &e) {
        // A transfer that fails part way (more rows than the table holds) has
        // already replaced the table with the rows it stored.
        const qint16 rows = transferring
                                ? static_cast<qint16>(qMin<qsizetype>(reader.records().size(), RouteTable::kRows))
                                : rowsStored;
        if (cursor.index >= rows)
            cursor.index = static_cast<qint16>(qMax(0, rows - 1));
        refuse(e.number() == RtError::FileNotFound ? QStringLiteral("指定した系統のデータがありません...")
                                                   : e.description(),
               rows, transferring);
        return;
    }

    // 12. The lamp test: every segment lit and "系統選別中" shown for three
    // seconds in which user input waits; then every fare cell at 0.
    board->stopNameDisplay()->setStopName(QStringLiteral("系統選別中"));
    for (int i = 1; i <= 50; ++i)
        board->cell(i)->resetDigits(true);
    QCoreApplication::processEvents();
    Clock::instance().waitExcludingInput(kLampTestMs);
    for (int i = 1; i <= 50; ++i)
        board->cell(i)->setValue(QVariant::fromValue<qint16>(0));
    m_Command2[0]->setEnabled(true);
    m_Command2[1]->setEnabled(true);
    m_Check1->setEnabled(true);

    // 13. The date kept for the ticket.
    if (options->Option4(0)->isChecked() || options->Option4(1)->isChecked())
        m_keptDate = trip::ticketDate(Clock::instance().now().date());
    else
        m_keptDate = options->Label10()->text();

    // 14.
    DispData(cursor.index + 1);
}
