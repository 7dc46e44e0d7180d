#pragma once

#include <QImage>
#include <QString>

// Loading a user panel picture for the fare board (BMP, GIF or JPEG, told by
// the file's contents). Failures are run-time errors:
//   53 the file does not exist, 75 it cannot be opened, 57 it cannot be read,
//   481 it is no picture of these kinds, or one larger than the board could
//   ever use (a header may claim any size; nothing that large is allocated).
namespace panelpicture {

// Largest picture accepted: 8192 pixels a side and 16 million pixels in all.
constexpr int kMaxSide = 8192;
constexpr qint64 kMaxPixels = 16 * 1024 * 1024;

QImage load(const QString &path);

} // namespace panelpicture
