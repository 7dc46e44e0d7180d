// Backlight switching: the panel picture and the ticket-number label colour
// of the fare board follow the selected backlight button.
#include "core/board/PanelPicture.h"
#include "gui/panel/ControlPanel.h"

#include "app/Windows.h"
#include "core/platform/RtError.h"
#include "gui/board/FareBoard.h"
#include "gui/board/LabelColor.h"
#include "gui/options/ColorButton.h"
#include "gui/options/OptionsDialog.h"
#include "gui/platform/Modal.h"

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

void ControlPanel::Option4_Click(int index)
{
    if (index < 0 || index > 2)
        return;
    FareBoard *board = windows::board();
    OptionsDialog *options = windows::option();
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
            board->setPicture(board->storedPicture(index));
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
        labelcolor::set(board->ticketLabel(n), color);
}
