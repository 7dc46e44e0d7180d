/*
 * Puts the board into its starting state and writes the ticket-number labels. All three public
 * functions fetch the board through board(), which raises an error when none is registered.
 * InitDegit and InitPanel let that error reach their caller, while SeirikenNumSet catches it and
 * shows it in a message box.
 */
#include "board/mdlPanel.h"

#include "app/Windows.h"
#include "board/DegitCtl.h"
#include "board/Form1.h"
#include "board/SeirikenLabels.h"
#include "platform/Color.h"
#include "platform/FaceTable.h"
#include "platform/Modal.h"
#include "platform/RtError.h"
#include "settings/ColorButton.h"
#include "settings/frmOption.h"

#include <QCheckBox>
#include <QLabel>

#include <new>

namespace mdlPanel {
namespace {

constexpr int kObjectNotSet = 91;

Form1 &board()
{
    Form1 *b = windows::board();
    if (!b)
        throw RtError(kObjectNotSet, QStringLiteral("オブジェクト変数が設定されていません。"));
    return *b;
}

void reportError(int number, const QString &description)
{
    const QString nl = QStringLiteral("\r\n");
    const QString text = QStringLiteral("エラーです！") + nl + nl + QStringLiteral("コード：") + QString::number(number) +
                         nl + nl + QStringLiteral("内容：") + description + nl + nl +
                         QStringLiteral("モジュール：IniIO-SeirikenNumSet( )");
    modal::messageBox(windows::boardWidget(), text, modal::Buttons::Ok, modal::Icon::Critical,
                      QStringLiteral("エラー！"));
}

} // namespace

void InitDegit()
{
    Form1 &b = board();
    for (int n = 1; n <= 50; ++n) {
        DegitCtl *cell = b.Degit(n);
        cell->setDegitStyle(1);
        cell->ResetDegit(false);
    }
}

void InitPanel()
{
    // The option window may be absent; then only its check box and colours are skipped, and the
    // pictures are still set.
    if (frmOption *option = windows::option()) {
        option->Check1()->setChecked(true);
        option->Command5(0)->setColor(vbcolor::rgb(255, 255, 255));
        option->Command5(1)->setColor(vbcolor::rgb(192, 255, 192));
        option->Command5(2)->setColor(vbcolor::rgb(255, 192, 128));
    }
    Form1 &b = board();
    b.setPicture(b.imgRes(0));
    // Stores 1 and 2 start with the same picture as store 0, until something replaces them.
    b.setImgRes(1, b.imgRes(0));
    b.setImgRes(2, b.imgRes(0));
}

void SeirikenNumSet(qint16 style, qint16 leadingZero)
{
    try {
        Form1 &b = board();
        QLabel *first = b.lblSeiriNum(1);
        const QString word = seiriken::firstLabelWord(style);
        if (seiriken::firstLabelUsesNumberFace(style)) {
            // This branch changes only the font of label 1 and leaves its text alone.
            first->setFont(faces::font(faces::Face::SeiriNumFont, 10.0));
        } else {
            first->setFont(faces::font(faces::Face::PGothic, 10.0));
            first->setText(word);
        }
        // Runs after the word is set, so an entry for label 1 would replace it. A label number
        // outside 0 to 50 raises an error that ends the loop; labels written before it keep their
        // new text.
        for (const auto &[label, text] : seiriken::numberLabels(style, leadingZero != 0))
            b.lblSeiriNum(label)->setText(text);
    } catch (const RtError &e) {
        reportError(e.number(), e.description());
    } catch (const std::bad_alloc &) {
        reportError(RtError::OutOfMemory, RtError::standardDescription(RtError::OutOfMemory));
    }
}

} // namespace mdlPanel
