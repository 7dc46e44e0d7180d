/*
 * Stores a colour and fills the button's contents area with it, one pixel in on each side, after
 * the style has drawn the button. Setting an equal colour causes no repaint.
 */
#include "gui/options/ColorButton.h"

#include "core/platform/Color.h"

#include <QPainter>
#include <QStyleOptionButton>

ColorButton::ColorButton(QWidget *parent) : QPushButton(parent) {}

void ColorButton::setColor(qint32 color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void ColorButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    QPainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect face = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this).adjusted(1, 1, -1, -1);
    p.fillRect(face, colors::toQColor(m_color));
}
