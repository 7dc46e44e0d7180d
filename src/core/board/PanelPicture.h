#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <optional>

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

// A progressive JPEG, or one whose components come in separate scans, is
// decoded from every coefficient of the picture, held at its whole size
// whatever size it is decoded at (2 bytes for each of 64 a block of 8 x 8
// pixels of each component): those are limited to 128 MiB, which a camera's
// progressive photo of 24 megapixels in 4:2:0 (72 MB) keeps within.
constexpr qint64 kMaxCoefficientBytes = 128 * 1024 * 1024;

// The bytes of coefficients a JPEG decoder holds for the whole picture, read
// from the markers before its first scan (head, the file's first bytes): 0
// for a sequential JPEG whose first scan holds every component (decoded a few
// rows at a time) and for what is no JPEG; nothing when head ends before the
// first scan.
std::optional<qint64> wholePictureCoefficientBytes(QByteArrayView head);

// The size a picture of size is decoded at for a board of board's size: its
// own when it is within the limits above; scaled down, keeping its shape, to
// the smallest size that covers the board when it is larger and may be
// scaled, or to the side limit when that size would pass it (a strip more
// than about twelve times as long as it is wide); an empty size when it is
// refused.
QSize decodedSize(QSize size, bool scalable, QSize board);

QImage load(const QString &path);

} // namespace panelpicture
