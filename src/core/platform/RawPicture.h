#pragma once

#include <QByteArrayView>
#include <QImage>

// Pictures kept as raw pixels: the width and the height as unsigned 32-bit
// little-endian numbers, then every pixel, row by row from the top, as a
// 32-bit little-endian 0xffRRGGBB value. Showing one needs no decoder.
namespace rawpicture {

// The picture in data, in QImage::Format_RGB32 (a copy: data may be unaligned);
// a null image when the header does not match the size of the data.
QImage read(QByteArrayView data);

// The same picture over data itself, not copied, where its pixels can be used
// as they lie (a little-endian processor, rows 32-bit aligned), otherwise a
// copy as read() makes. Data that is used must outlive the image and every
// copy of it, as the program's own resources do; painting into one copies it
// first.
QImage view(QByteArrayView data);

// The picture in that form (any format; alpha is dropped); empty for a null picture.
QByteArray write(const QImage &picture);

} // namespace rawpicture
