// Converts a picture into the raw form the program keeps its built-in panel
// picture in (platform/RawPicture.h), so that the start-up shows it without
// decoding anything.
//   rawpicture INPUT.png OUTPUT.rgb32
#include "core/platform/RawPicture.h"

#include <QImage>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT\n", argv[0]);
        return 2;
    }
    const QByteArray out = rawpicture::write(QImage(QString::fromLocal8Bit(argv[1])));
    if (out.isEmpty()) {
        std::fprintf(stderr, "%s: not a picture\n", argv[1]);
        return 1;
    }
    QSaveFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
