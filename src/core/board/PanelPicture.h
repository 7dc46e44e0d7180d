#pragma once

#include <QImage>
#include <QString>

// Loading a user panel picture for the fare board (BMP, GIF or JPEG, told by
// the file's contents). Failures are run-time errors:
//   53 the file does not exist, 75 it cannot be opened, 57 it cannot be read,
//   481 it is no picture of these kinds, or one larger than the board could
//   ever use (a header may claim any size; nothing that large is allocated).
namespace panelpicture {

// Largest picture decoded at its own size: 8192 pixels a side and 16 million
// pixels in all.
constexpr int kMaxSide = 8192;
constexpr qint64 kMaxPixels = 16 * 1024 * 1024;
// A larger JPEG (a camera's photo) is decoded scaled down to cover the board,
// as the JPEG decoder can while it decodes, so that its whole picture is never
// in memory: up to 256 million pixels, whose eighth (the decoder's smallest
// scale) is 4 million.
constexpr qint64 kMaxScaledPixels = 16 * kMaxPixels;

// The size a picture of size is decoded at for a board of board's size: its
// own when it is within the limits above; scaled down, keeping its shape, to
// the smallest size that covers the board when it is larger and may be
// scaled, or to the side limit when that size would pass it (a strip more
// than about twelve times as long as it is wide); an empty size when it is
// refused.
QSize decodedSize(QSize size, bool scalable, QSize board);

QImage load(const QString &path);

} // namespace panelpicture
