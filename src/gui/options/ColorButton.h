#pragma once

#include <QPushButton>

// A push button that holds a colour setting and shows the colour itself
// (no caption). The colour is kept in the program's 0x00BBGGRR form.
class ColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ColorButton(QWidget *parent = nullptr);

    qint32 color() const { return m_color; }
    void setColor(qint32 color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint32 m_color = 0;
};
