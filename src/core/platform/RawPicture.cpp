/*
 * Converts between images and a plain byte form, an 8-byte header followed by four bytes a pixel.
 * read() and view() first ask sizeOf(), whose empty size makes both return a null image; view()
 * then wraps the bytes in place or falls back on read(). write() produces what the other two
 * accept, for sides up to 8192.
 */
#include "core/platform/RawPicture.h"

#include <QtEndian>

#include <cstring>

namespace rawpicture {

namespace {

constexpr qsizetype kHeader = 8;

// The picture's size when the header matches the size of the data.
QSize sizeOf(QByteArrayView data)
{
    // With both sides at most 8192 the pixels take at most 268,435,456 bytes, so the product below
    // cannot overflow even where qsizetype has 32 bits. A picture of 2 by 3 must have exactly 8 +
    // 2 * 3 * 4 = 32 bytes.
    constexpr quint32 kMaxSide = 8192;
    if (data.size() < kHeader)
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(data.data());
    const quint32 width = qFromLittleEndian<quint32>(bytes);
    const quint32 height = qFromLittleEndian<quint32>(bytes + 4);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        data.size() != kHeader + qsizetype(width) * height * 4)
        return {};
    return QSize(int(width), int(height));
}

} // namespace

QImage read(QByteArrayView data)
{
    const QSize size = sizeOf(data);
    if (size.isEmpty())
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(data.data());
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    const qsizetype rowBytes = qsizetype(size.width()) * 4;
    for (int y = 0; y < size.height(); ++y) {
        // Copied row by row, as scanLine() gives the start of each row in the image's own memory.
        uchar *row = picture.scanLine(y);
        std::memcpy(row, bytes + kHeader + y * rowBytes, size_t(rowBytes));
        if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
            auto *px = reinterpret_cast<quint32 *>(row);
            for (int x = 0; x < size.width(); ++x)
                px[x] = qFromLittleEndian(px[x]);
        }
    }
    return picture;
}

QImage view(QByteArrayView data)
{
    const QSize size = sizeOf(data);
    if (size.isEmpty())
        return {};
    const auto *pixels = reinterpret_cast<const uchar *>(data.data()) + kHeader;
    // The stored values are the image's own on a little-endian processor;
    // QImage wants its rows 32-bit aligned.
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN || reinterpret_cast<quintptr>(pixels) % alignof(quint32) != 0)
        return read(data);
    return QImage(pixels, size.width(), size.height(), qsizetype(size.width()) * 4, QImage::Format_RGB32);
}

QByteArray write(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return {};
    QByteArray out;
    out.reserve(8 + qsizetype(rgb.width()) * rgb.height() * 4);
    auto put = [&out](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char *>(&le), 4);
    };
    put(quint32(rgb.width()));
    put(quint32(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        // The top byte of a pixel is forced to ff, the value the stored form prescribes, whatever
        // the image holds there.
        const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            put(0xff000000u | row[x]);
    }
    return out;
}

} // namespace rawpicture
