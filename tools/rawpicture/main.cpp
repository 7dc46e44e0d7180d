// Converts a picture into the raw form the program keeps its built-in panel
// picture in, so that the start-up shows it without decoding anything.
//   rawpicture INPUT.png OUTPUT.rgb32
// The output is the width and the height as unsigned 32-bit little-endian
// numbers, then every pixel, row by row from the top, as a 32-bit
// little-endian 0xffRRGGBB value (QImage::Format_RGB32 on a little-endian
// machine).
#include <QSaveFile>
#include <QImage>
#include <QtEndian>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT\n", argv[0]);
        return 2;
    }
    const QImage picture = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) {
        std::fprintf(stderr, "%s: not a picture\n", argv[1]);
        return 1;
    }
    QByteArray out;
    out.reserve(8 + qsizetype(picture.width()) * picture.height() * 4);
    auto put = [&out](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char *>(&le), 4);
    };
    put(quint32(picture.width()));
    put(quint32(picture.height()));
    for (int y = 0; y < picture.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            put(0xff000000u | row[x]);
    }
    QSaveFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
