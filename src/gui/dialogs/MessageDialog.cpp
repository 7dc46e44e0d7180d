/*
 * Builds a fixed-size information box with an icon, a text and an OK button, and runs it modally
 * from showMessageDialog, which hands no result back.
 */
#include "gui/dialogs/MessageDialog.h"

#include "core/platform/AppInfo.h"
#include "gui/platform/Modal.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

MessageDialog::MessageDialog(QWidget *owner, const QString &text) : QDialog(owner)
{
    setObjectName(QStringLiteral("dlg110"));
    setWindowTitle(appinfo::appTitle());
    // CustomizeWindowHint drops the default title bar hints, so only the title and the close
    // button named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);

    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("Text"));
    // Markup in the text is shown as written: "<b>" stays three characters.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    row->addWidget(m_text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Ties the dialog to its layout's size hint, so it grows with the text and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void showMessageDialog(QWidget *owner, int kind, const QString &text)
{
    Q_UNUSED(kind); // one kind only: the information box
    // Lives on the stack: the modal loop ends before the dialog is destroyed.
    MessageDialog dialog(owner, text);
    modal::exec(dialog);
}
