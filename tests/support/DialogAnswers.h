#pragma once

// Answers queued in advance for the file, folder and colour pickers, which
// run through the modal layer (gui/platform/Modal.h).

#include "gui/platform/Modal.h"

#include <QColorDialog>
#include <QFileDialog>

#include <gtest/gtest.h>

#include <functional>

namespace dialoganswers {

// Queues an answer for the next file or folder dialog: the dialog is checked
// by inspect, then the path is chosen (or the dialog is cancelled when empty).
inline void answerFileDialog(const QString &path, std::function<void(QFileDialog &)> inspect = {})
{
    modal::pushHandler([path, inspect](QDialog &d) {
        auto *fd = qobject_cast<QFileDialog *>(&d);
        EXPECT_NE(fd, nullptr);
        if (!fd)
            return int(QDialog::Rejected);
        if (inspect)
            inspect(*fd);
        if (path.isEmpty())
            return int(QDialog::Rejected);
        fd->selectFile(path);
        return int(QDialog::Accepted);
    });
}

// Queues an answer for the next colour dialog: the dialog is checked by
// inspect, then chosen is picked and the dialog accepted or cancelled.
inline void answerColour(const QColor &chosen, bool accept, std::function<void(QColorDialog &)> inspect = {})
{
    modal::pushHandler([=](QDialog &d) {
        auto *cd = qobject_cast<QColorDialog *>(&d);
        EXPECT_NE(cd, nullptr);
        if (!cd)
            return int(QDialog::Rejected);
        if (inspect)
            inspect(*cd);
        cd->setCurrentColor(chosen);
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    });
}

} // namespace dialoganswers
