#pragma once

#include <QDialog>

class QCheckBox;
class ColorButton;

// The options dialog. Created hidden at start-up and never closed; its
// controls are the live store of the options. This first version holds the
// controls the board's set-up writes; the options dialog completes it.
class frmOption : public QDialog
{
    Q_OBJECT
public:
    explicit frmOption(QWidget *parent = nullptr);
    ~frmOption() override;

    // "整理券番号自動表示機能を使用"
    QCheckBox *Check1() const { return m_check1; }
    // The ticket-number colours of the backlight modes OFF, ON1, ON2 (index 0..2).
    ColorButton *Command5(int index) const;

private:
    QCheckBox *m_check1 = nullptr;
    ColorButton *m_command5[3] = {};
};
