#pragma once

#include <QColor>
#include <QtGlobal>

// Colours are kept as the program's files and properties keep them: 24-bit
// RGB in a signed 32-bit integer with red in the low byte (0x00BBGGRR).
namespace colors {

constexpr qint32 rgb(int r, int g, int b)
{
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
inline QColor toQColor(qint32 c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
inline qint32 fromQColor(const QColor &c)
{
    return rgb(c.red(), c.green(), c.blue());
}
inline QRgb toQRgb(qint32 c)
{
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace colors
