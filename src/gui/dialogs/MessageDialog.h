#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The program's message box of its own: a small modal dialog that
// shows a text of several lines and an OK button.
class MessageDialog final : public QDialog
{
    Q_OBJECT
public:
    MessageDialog(QWidget *owner, const QString &text);

    QLabel *textLabel() const { return m_text; }
    QPushButton *okButton() const { return m_ok; }

private:
    QLabel *m_text = nullptr;
    QPushButton *m_ok = nullptr;
};

// Shows text in the message dialog, modal to owner, and returns when it is
// closed. kind 1 is the only kind the program uses (an information box).
void showMessageDialog(QWidget *owner, int kind, const QString &text);
