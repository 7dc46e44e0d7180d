#pragma once

// Hostile files, built byte by byte: each one of the ways a file the program
// is given can be short, cut, lying about its sizes, or something else.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <initializer_list>

namespace hostile {

inline void put16(QByteArray &b, int v)
{
    char c[2];
    qToLittleEndian(static_cast<qint16>(v), c);
    b.append(c, 2);
}

inline void put32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

// ---- fare data files

// A stop record: name bytes, ticket number, the first data columns, zeros after.
inline QByteArray stop(const QByteArray &name, int ticket, std::initializer_list<int> columns = {})
{
    QByteArray b;
    put16(b, static_cast<int>(static_cast<quint16>(name.size())));
    b += name;
    put16(b, ticket);
    int n = 0;
    for (int v : columns) {
        put16(b, v);
        ++n;
    }
    b += QByteArray(2 * (150 - n), '\0');
    return b;
}

// A fare file of count and then records stops (which may be fewer or more).
inline QByteArray fareFile(int count, int records)
{
    QByteArray b;
    put16(b, count);
    for (int r = 1; r <= records; ++r)
        b += stop("S" + QByteArray::number(r), r % 100, {10 * r, 20 * r});
    return b;
}

// ---- pictures

inline QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QImage solid(QColor color, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A BMP header claiming w × h pixels of 24 bits, then `pixels` bytes of them.
inline QByteArray bmpClaiming(quint32 w, quint32 h, int pixels = 0)
{
    QByteArray b("BM");
    put32(b, 54 + static_cast<quint32>(pixels));
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, w);
    put32(b, h);
    put16(b, 1);
    put16(b, 24);
    b += QByteArray(24, '\0');
    b += QByteArray(pixels, '\x7f');
    return b;
}

// A 1 × 1 GIF whose logical screen is w × h.
inline QByteArray gifScreen(quint16 w, quint16 h)
{
    const unsigned char red[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
                                 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    QByteArray b(reinterpret_cast<const char *>(red), sizeof red);
    qToLittleEndian(w, b.data() + 6);
    qToLittleEndian(h, b.data() + 8);
    return b;
}

// A JPEG whose frame header claims w × h (the scan data is that of a small picture).
inline QByteArray jpegClaiming(quint16 w, quint16 h)
{
    QByteArray b = encoded(solid(QColor(0, 0, 200), QSize(16, 16)), "JPEG");
    const qsizetype sof = b.indexOf("\xFF\xC0");
    if (sof >= 0) {
        qToBigEndian(h, b.data() + sof + 5);
        qToBigEndian(w, b.data() + sof + 7);
    }
    return b;
}

// ---- sounds

// A WAV header of 16-bit mono at 8 kHz that claims dataBytes of samples, then `present` bytes of them.
inline QByteArray wavClaiming(quint32 dataBytes, int present)
{
    QByteArray b("RIFF");
    put32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    put32(b, 16);
    put16(b, 1);
    put16(b, 1);
    put32(b, 8000);
    put32(b, 16000);
    put16(b, 2);
    put16(b, 16);
    b += "data";
    put32(b, dataBytes);
    b += QByteArray(present, '\0');
    return b;
}

// Bytes that are no file format at all, the same every run.
inline QByteArray noise(int n)
{
    QByteArray b(n, '\0');
    quint32 x = 2463534242u;
    for (int i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = static_cast<char>(x & 0xFF);
    }
    return b;
}

} // namespace hostile
