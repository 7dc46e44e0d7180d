// Backlight switching: the panel picture and the ticket-number label colour
// of the fare board follow the selected backlight button.
#include "panel/PanelPicture.h"
#include "panel/frmCtl.h"

#include "app/Windows.h"
#include "board/Form1.h"
#include "board/LabelColor.h"
#include "platform/Modal.h"
#include "platform/RtError.h"
#include "settings/ColorButton.h"
#include "settings/frmOption.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// For each backlight state (OFF, ON1, ON2): the option button that chooses a
// user panel and the text box with its picture file.
constexpr int kUserPanelOption[3] = {6, 2, 5};

} // namespace

void frmCtl::Option4_Click(int index)
{
    if (index < 0 || index > 2)
        return;
    Form1 *board = windows::board();
    frmOption *options = windows::option();
    if (!board || !options)
        return;

    qint32 color = 0; // black, should the colour itself not be reached
    int error = 0;
    try {
        color = options->Command5(index)->color();
        const bool individual = options->Option3(1)->isChecked();
        if (individual && options->Option3(kUserPanelOption[index])->isChecked()) {
            // A missing file (or an empty path) keeps the picture shown now.
            const QString path = options->txtSelectPanel(index)->text();
            if (FileExists(path))
                board->setPicture(panelpicture::load(path));
        } else {
            board->setPicture(board->imgRes(index));
        }
    } catch (const RtError &e) {
        error = e.number();
    } catch (const std::bad_alloc &) {
        error = RtError::OutOfMemory;
    }
    if (error != 0)
        modal::messageBox(this, backlightErrorText(error), modal::Buttons::Ok, modal::Icon::Critical,
                          QStringLiteral("エラー"));
    for (int n = 1; n <= 50; ++n)
        labelcolor::set(board->lblSeiriNum(n), color);
}
