/*
 * Gives the fare board its start-up look and rewrites the texts of its ticket-number labels. The
 * windows are looked up at the time of each call and no state is kept here. The functions reach
 * the board through one helper that throws an RtError when there is none, so the board has to
 * exist before the set-up runs. InitDegit and InitPanel let that error pass to their caller, while
 * setTicketNumberLabels catches it and shows a message box.
 */
#include "gui/board/BoardSetup.h"

#include "app/Windows.h"
#include "core/board/TicketNumberLabels.h"
#include "core/platform/Color.h"
#include "core/platform/FaceTable.h"
#include "core/platform/RtError.h"
#include "gui/board/FareBoard.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/options/ColorButton.h"
#include "gui/options/OptionsDialog.h"
#include "gui/platform/Modal.h"

#include <QCheckBox>
#include <QLabel>

#include <new>

namespace boardsetup {
namespace {

constexpr int kObjectNotSet = 91;

// Returns a reference, so callers need no null check; a missing board becomes an RtError with
// number 91.
FareBoard &board()
{
    FareBoard *b = windows::board();
    if (!b)
        throw RtError(kObjectNotSet, QStringLiteral("オブジェクト変数が設定されていません。"));
    return *b;
}

void reportError(int number, const QString &description)
{
    const QString nl = QStringLiteral("\r\n");
    const QString text = QStringLiteral("エラーです！") + nl + nl + QStringLiteral("コード：") +
                         QString::number(number) + nl + nl + QStringLiteral("内容：") + description + nl + nl +
                         QStringLiteral("モジュール：IniIO-SeirikenNumSet( )");
    modal::messageBox(windows::boardWidget(), text, modal::Buttons::Ok, modal::Icon::Critical,
                      QStringLiteral("エラー！"));
}

} // namespace

void InitDegit()
{
    FareBoard &b = board();
    // Cells are numbered from 1, as in Trip, so 50 is included.
    for (int n = 1; n <= 50; ++n) {
        SevenSegmentCell *cell = b.cell(n);
        cell->setFaceStyle(1);
        cell->resetDigits(false);
    }
}

void InitPanel()
{
    // The options dialog may be absent; its defaults are then skipped and the board's pictures are
    // still set.
    if (OptionsDialog *option = windows::option()) {
        option->Check1()->setChecked(true);
        option->Command5(0)->setColor(colors::rgb(255, 255, 255));
        option->Command5(1)->setColor(colors::rgb(192, 255, 192));
        option->Command5(2)->setColor(colors::rgb(255, 192, 128));
    }
    FareBoard &b = board();
    b.setPicture(b.storedPicture(0));
    // Stores 1 and 2 are filled from store 0, so store 0 must hold its picture before this runs.
    b.setStoredPicture(1, b.storedPicture(0));
    b.setStoredPicture(2, b.storedPicture(0));
}

void setTicketNumberLabels(qint16 style, qint16 leadingZero)
{
    try {
        FareBoard &b = board();
        QLabel *first = b.ticketLabel(1);
        const QString word = ticketlabels::firstLabelWord(style);
        // Both branches set the font, because an earlier style may have left the other face on
        // label 1.
        if (ticketlabels::firstLabelUsesNumberFace(style)) {
            first->setFont(faces::font(faces::Face::SeiriNumFont, 10.0));
        } else {
            first->setFont(faces::font(faces::Face::PGothic, 10.0));
            first->setText(word);
        }
        // A leadingZero of 1 or −1 counts as on alike; just 0 turns it off.
        for (const auto &[label, text] : ticketlabels::numberLabels(style, leadingZero != 0))
            b.ticketLabel(label)->setText(text);
    } catch (const RtError &e) {
        reportError(e.number(), e.description());
    } catch (const std::bad_alloc &) {
        reportError(RtError::OutOfMemory, RtError::standardDescription(RtError::OutOfMemory));
    }
}

} // namespace boardsetup
