#include "core/platform/RawPicture.h"

#include <QtEndian>

#include <cstring>

namespace rawpicture {

QImage read(QByteArrayView data)
{
    constexpr qsizetype kHeader = 8;
    constexpr quint32 kMaxSide = 8192;
    if (data.size() < kHeader)
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(data.data());
    const quint32 width = qFromLittleEndian<quint32>(bytes);
    const quint32 height = qFromLittleEndian<quint32>(bytes + 4);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        data.size() != kHeader + qsizetype(width) * height * 4)
        return {};
    QImage picture(int(width), int(height), QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    const qsizetype rowBytes = qsizetype(width) * 4;
    for (quint32 y = 0; y < height; ++y) {
        uchar *row = picture.scanLine(int(y));
        std::memcpy(row, bytes + kHeader + y * rowBytes, size_t(rowBytes));
        if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
            auto *px = reinterpret_cast<quint32 *>(row);
            for (quint32 x = 0; x < width; ++x)
                px[x] = qFromLittleEndian(px[x]);
        }
    }
    return picture;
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
        const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            put(0xff000000u | row[x]);
    }
    return out;
}

} // namespace rawpicture
