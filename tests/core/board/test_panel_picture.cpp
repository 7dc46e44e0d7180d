// Loading user panel pictures: the kinds accepted, and the error numbers of
// every way a file can fail to be one.
#include "core/board/PanelPicture.h"

#include "core/platform/RtError.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A 1 × 1 GIF whose only pixel is red.
const unsigned char kRedGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
                                 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage testImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    return image;
}

void put32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A BMP header that claims a picture of w × h pixels, with no pixels after it.
QByteArray bmpHeaderClaiming(quint32 w, quint32 h)
{
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, 54);
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, w);
    put32(b, 22, h);
    b[26] = 1;
    b[28] = 24;
    return b;
}

int errorOf(const QString &path)
{
    try {
        panelpicture::load(path);
    } catch (const RtError &e) {
        return e.number();
    }
    return 0;
}

class PanelPictureTest : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        testsupport::writeBytes(path, bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PanelPictureTest, BmpGifAndJpegLoadByTheirContents)
{
    const QString bmp = write(QStringLiteral("a.bmp"), encoded(testImage(691, 249), "BMP"));
    const QImage fromBmp = panelpicture::load(bmp);
    EXPECT_EQ(fromBmp.size(), QSize(691, 249));
    EXPECT_EQ(fromBmp.pixelColor(100, 100), QColor(10, 200, 30));

    const QString gif =
        write(QStringLiteral("b.gif"), QByteArray(reinterpret_cast<const char *>(kRedGif), sizeof kRedGif));
    const QImage fromGif = panelpicture::load(gif);
    EXPECT_EQ(fromGif.size(), QSize(1, 1));
    EXPECT_EQ(fromGif.pixelColor(0, 0), QColor(255, 0, 0));

    const QString jpeg = write(QStringLiteral("c.jpg"), encoded(testImage(64, 48), "JPEG"));
    const QImage fromJpeg = panelpicture::load(jpeg);
    EXPECT_EQ(fromJpeg.size(), QSize(64, 48));
    EXPECT_NEAR(fromJpeg.pixelColor(32, 24).green(), 200, 8);

    // The name does not decide: a JPEG named .bmp is still a JPEG.
    const QString misnamed = write(QStringLiteral("d.bmp"), encoded(testImage(8, 8), "JPEG"));
    EXPECT_EQ(panelpicture::load(misnamed).size(), QSize(8, 8));
}

TEST_F(PanelPictureTest, FailuresCarryTheirErrorNumbers)
{
    struct Case
    {
        const char *what;
        QString path;
        int error;
    };
    QByteArray cutJpeg = encoded(testImage(64, 48), "JPEG");
    cutJpeg.truncate(20);
    QByteArray cutBmp = encoded(testImage(64, 48), "BMP");
    cutBmp.truncate(40);
    const Case cases[] = {
        {"missing file", m_dir.filePath(QStringLiteral("none.bmp")), 53},
        {"empty path", QString(), 53},
        {"a folder", m_dir.path(), 75},
        {"empty file", write(QStringLiteral("empty.bmp"), QByteArray()), 481},
        {"text", write(QStringLiteral("text.gif"), QByteArray("not a picture at all\n")), 481},
        {"PNG is no panel picture", write(QStringLiteral("p.png"), encoded(testImage(8, 8), "PNG")), 481},
        {"cut JPEG", write(QStringLiteral("cut.jpg"), cutJpeg), 481},
        {"cut BMP header", write(QStringLiteral("cut.bmp"), cutBmp), 481},
        {"huge BMP claim", write(QStringLiteral("huge.bmp"), bmpHeaderClaiming(100000, 100000)), 481},
        {"too wide", write(QStringLiteral("wide.bmp"), bmpHeaderClaiming(9000, 1)), 481},
        {"too many pixels", write(QStringLiteral("many.bmp"), bmpHeaderClaiming(8000, 8000)), 481},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.path), c.error);
    }
}

TEST_F(PanelPictureTest, AFileThatCannotBeOpenedIsAnAccessError)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    const QString path = write(QStringLiteral("locked.bmp"), encoded(testImage(4, 4), "BMP"));
    QFile::setPermissions(path, QFileDevice::Permissions());
    EXPECT_EQ(errorOf(path), 75);
}
