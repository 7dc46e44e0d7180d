// Loading user panel pictures: the kinds accepted, and the error numbers of
// every way a file can fail to be one.
#include "core/board/PanelPicture.h"

#include "core/platform/RtError.h"
#include "support/FolderTest.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's hooks on every allocation (GCC ships no header for them).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void *, size_t),
                                                         void (*onFree)(const volatile void *));
#endif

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

using PanelPictureTest = FolderTest;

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

TEST(PanelPictureSize, APictureOverTheLimitIsScaledToCoverTheBoardWhenItsDecoderCan)
{
    const QSize board(691, 249);
    const struct
    {
        QSize size;
        bool scalable;
        QSize decoded;
    } cases[] = {
        {{691, 249}, true, {691, 249}},
        {{8192, 2048}, false, {8192, 2048}}, // the largest decoded at its own size
        {{6000, 4000}, true, {691, 460}},    // a 24-megapixel camera
        {{6000, 4000}, false, {}},           // BMP and GIF decoders make the whole picture first
        {{16000, 4000}, true, {996, 249}},   // a panorama
        {{4000, 6000}, true, {691, 1036}},   // upright
        {{16384, 16384}, true, {691, 691}},  // 256 million pixels, the most scaled
        {{1080, 20000}, true, {442, 8192}},  // a phone's scrolling screenshot: the board's width would pass 8192
        {{1312, 20223}, true, {531, 8192}},
        {{700, 9000}, true, {637, 8192}},
        {{65535, 100}, true, {8192, 12}}, // as wide as a JPEG can be
        {{16385, 16384}, true, {}},
        {{20000, 20000}, true, {}},
        {{70000, 100}, true, {}}, // more than a JPEG can hold
        {{0, 0}, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << " x " << c.size.height() << (c.scalable ? " JPEG" : ""));
        EXPECT_EQ(panelpicture::decodedSize(c.size, c.scalable, board), c.decoded);
    }
}

TEST_F(PanelPictureTest, ACameraPhotoIsScaledDownToTheBoardWithoutHoldingItWhole)
{
    // 6000 x 4000 in three bands of colour, left to right, the top tenth white.
    QImage photo(6000, 4000, QImage::Format_RGB888);
    photo.fill(QColor(200, 30, 30));
    QPainter p(&photo);
    p.fillRect(2000, 0, 2000, 4000, QColor(30, 200, 30));
    p.fillRect(4000, 0, 2000, 4000, QColor(30, 30, 200));
    p.fillRect(0, 0, 6000, 400, Qt::white);
    p.end();
    const QString path = write(QStringLiteral("camera.jpg"), encoded(photo, "JPEG"));
    photo = QImage();

    // The whole picture would take 96 MB, over the decoder's allocation limit
    // of 65 MB: the load succeeds only if the decoder scales as it decodes.
    const QImage loaded = panelpicture::load(path);
    ASSERT_EQ(loaded.size(), QSize(691, 460));
    const struct
    {
        QPoint at;
        QColor colour;
    } probes[] = {
        {{100, 20}, Qt::white},
        {{100, 200}, QColor(200, 30, 30)},
        {{345, 200}, QColor(30, 200, 30)},
        {{600, 200}, QColor(30, 30, 200)},
    };
    for (const auto &probe : probes) {
        const QColor c = loaded.pixelColor(probe.at);
        EXPECT_NEAR(c.red(), probe.colour.red(), 12) << probe.at.x() << ',' << probe.at.y();
        EXPECT_NEAR(c.green(), probe.colour.green(), 12) << probe.at.x() << ',' << probe.at.y();
        EXPECT_NEAR(c.blue(), probe.colour.blue(), 12) << probe.at.x() << ',' << probe.at.y();
    }

    // The same picture as a BMP is still refused: its decoder would make it whole.
    QImage big(6000, 4000, QImage::Format_RGB888);
    big.fill(Qt::gray);
    EXPECT_EQ(errorOf(write(QStringLiteral("camera.bmp"), encoded(big, "BMP"))), 481);
}

TEST_F(PanelPictureTest, AStripTooLongToCoverTheBoardWithinTheSideLimitIsScaledToTheLimit)
{
    // 700 x 9000, red above and blue below: scaled to cover the board's width
    // it would be 8884 high, which the load refused after decoding it.
    QImage strip(700, 9000, QImage::Format_RGB888);
    strip.fill(QColor(200, 30, 30));
    QPainter p(&strip);
    p.fillRect(0, 4500, 700, 4500, QColor(30, 30, 200));
    p.end();
    const QImage loaded = panelpicture::load(write(QStringLiteral("strip.jpg"), encoded(strip, "JPEG")));
    ASSERT_EQ(loaded.size(), QSize(637, 8192));
    for (const auto &[at, colour] :
         {std::pair{QPoint(300, 100), QColor(200, 30, 30)}, std::pair{QPoint(300, 8000), QColor(30, 30, 200)}}) {
        const QColor c = loaded.pixelColor(at);
        EXPECT_NEAR(c.red(), colour.red(), 12) << at.y();
        EXPECT_NEAR(c.blue(), colour.blue(), 12) << at.y();
    }
}

QByteArray progressiveJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(80);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

TEST(PanelPictureCoefficients, OnlyAJpegInSeveralScansIsHeldWholeAsCoefficients)
{
    const QImage picture = testImage(40, 24);
    const QByteArray baseline = encoded(picture, "JPEG");
    const QByteArray progressive = progressiveJpeg(picture);
    // 40 x 24 in 4:2:0: luminance 6 x 4 blocks (rounded to 2 x 2), each chroma 3 x 2, 64 coefficients of 2 bytes.
    EXPECT_EQ(panelpicture::wholePictureCoefficientBytes(baseline), 0);
    EXPECT_EQ(panelpicture::wholePictureCoefficientBytes(progressive), (6 * 4 + 2 * 3 * 2) * 128);
    // Cut before its first scan: not known.
    const qsizetype scan = progressive.indexOf("\xFF\xDA");
    ASSERT_GT(scan, 0);
    EXPECT_EQ(panelpicture::wholePictureCoefficientBytes(progressive.left(scan)), std::nullopt);
    EXPECT_EQ(panelpicture::wholePictureCoefficientBytes(QByteArrayLiteral("BM not a JPEG")), 0);
}

#if defined(__SANITIZE_ADDRESS__)
// The largest block allocated while watched, through the sanitizer's hooks.
std::atomic<bool> g_watching{false};
std::atomic<size_t> g_largest{0};
void watchMalloc(const volatile void *, size_t size)
{
    if (!g_watching.load(std::memory_order_relaxed))
        return;
    size_t seen = g_largest.load(std::memory_order_relaxed);
    while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
    }
}
void watchFree(const volatile void *) {}

// The largest block allocated while f runs.
template <class F> size_t largestAllocation(F &&f)
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(watchMalloc, watchFree) != 0;
    EXPECT_TRUE(installed);
    g_largest = 0;
    g_watching = true;
    f();
    g_watching = false;
    return g_largest;
}
#endif

TEST_F(PanelPictureTest, AProgressiveJpegIsRefusedWhenItsCoefficientsWouldPassTheirLimit)
{
    // 37 bytes (a fuzzer's find) claiming a progressive 1312 x 57087 picture:
    // the decoder allocated 150 MB for its coefficients before finding nothing
    // to decode. A claim of 16384 x 16384 would have taken 1.5 GB.
    const QByteArray claim = QByteArray::fromBase64("/9g7O//CABEI3v8FIAMBIwACEQEDEQBi/9oADAMBAAIRAxEBAA==");
    EXPECT_GT(panelpicture::wholePictureCoefficientBytes(claim).value_or(0), panelpicture::kMaxCoefficientBytes);
    const QString claimPath = write(QStringLiteral("claim.jpg"), claim);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(largestAllocation([&] { EXPECT_EQ(errorOf(claimPath), 481); }), size_t(16) << 20);
#else
    EXPECT_EQ(errorOf(claimPath), 481);
#endif

    // A camera's progressive photo of 24 megapixels (72 MB of coefficients) is still shown, scaled to the board.
    QImage photo(6000, 4000, QImage::Format_RGB888);
    photo.fill(QColor(30, 200, 30));
    const QByteArray camera = progressiveJpeg(photo);
    photo = QImage();
    EXPECT_LE(panelpicture::wholePictureCoefficientBytes(camera).value_or(0), panelpicture::kMaxCoefficientBytes);
    EXPECT_EQ(panelpicture::load(write(QStringLiteral("camera.jpg"), camera)).size(), QSize(691, 460));
}

TEST_F(PanelPictureTest, AFileThatCannotBeOpenedIsAnAccessError)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    const QString path = write(QStringLiteral("locked.bmp"), encoded(testImage(4, 4), "BMP"));
    QFile::setPermissions(path, QFileDevice::Permissions());
    EXPECT_EQ(errorOf(path), 75);
}
