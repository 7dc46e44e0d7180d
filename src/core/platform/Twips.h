#pragma once

#include <QtGlobal>

// Window positions and sizes are kept in twips: 15 twips to a logical pixel
// (96 dots per inch).
namespace twips {
constexpr int kPerPixel = 15;
constexpr int fromPixels(int px)
{
    return px * kPerPixel;
}
// Twips to pixels, rounded to the nearest pixel.
inline int toPixels(qint64 tw)
{
    return static_cast<int>(qRound64(static_cast<double>(tw) / kPerPixel));
}
} // namespace twips
