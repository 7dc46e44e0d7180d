#pragma once

#include "core/platform/Color.h"

#include <QLabel>
#include <QPalette>

// The text colour of a label, in the program's 0x00BBGGRR form.
namespace labelcolor {

inline void set(QLabel *label, qint32 color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colors::toQColor(color));
    label->setPalette(pal);
}

inline qint32 get(const QLabel *label)
{
    return colors::fromQColor(label->palette().color(QPalette::WindowText));
}

} // namespace labelcolor
