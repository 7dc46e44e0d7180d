// The program's own message dialog: its text, its owner, its OK button.
#include "gui/dialogs/MessageDialog.h"
#include "gui/platform/Modal.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

// Opens the dialog through showMessageDialog and copies its text, parent and button caption inside
// the queued handler, so that they can be checked once the call has returned.
TEST(MessageDialogTest, ShowsItsTextModallyWithOk)
{
    QWidget owner;
    QString text;
    bool modalToOwner = false;
    bool hasOk = false;
    modal::pushHandler([&](QDialog &d) {
        auto *box = qobject_cast<MessageDialog *>(&d);
        // With a dialog of another class the copies keep their start values and the checks below
        // fail.
        if (box) {
            text = box->textLabel()->text();
            modalToOwner = box->parentWidget() == &owner;
            hasOk = box->okButton() && box->okButton()->text().contains(QStringLiteral("OK"));
        }
        return int(QDialog::Accepted);
    });
    showMessageDialog(&owner, 1, QStringLiteral("一行目\n二行目"));
    EXPECT_EQ(text, QStringLiteral("一行目\n二行目"));
    EXPECT_TRUE(modalToOwner);
    EXPECT_TRUE(hasOk);
    EXPECT_EQ(modal::pendingCount(), 0);
}
