#pragma once

#include "core/platform/Color.h"

#include <QLabel>
#include <QPalette>

// The text colour of a label, in the program's 0x00BBGGRR form.
namespace labelcolor {

inline void set(QLabel *label, qint32 color)
{
    // The board sets its fifty labels' colour again at every change of the
    // display options and of the backlight; a palette already set to it is
    // left alone (a new palette costs the label a polish and a repaint).
    const QColor wanted = colors::toQColor(color);
    QPalette pal = label->palette();
    // Only a palette of the label's own: one inherited is not kept by the label.
    bool already = label->testAttribute(Qt::WA_SetPalette);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        already =
            already && pal.isBrushSet(group, QPalette::WindowText) && pal.color(group, QPalette::WindowText) == wanted;
    if (already)
        return;
    pal.setColor(QPalette::WindowText, wanted);
    label->setPalette(pal);
}

inline qint32 get(const QLabel *label)
{
    return colors::fromQColor(label->palette().color(QPalette::WindowText));
}

} // namespace labelcolor
