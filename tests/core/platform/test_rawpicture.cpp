// Raw pictures: what a well-formed one holds, and every header that does not
// match its data refused with a null image.
#include "core/platform/RawPicture.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace {

QByteArray raw(quint32 width, quint32 height, const QList<quint32> &pixels)
{
    QByteArray out;
    auto put = [&out](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char *>(&le), 4);
    };
    put(width);
    put(height);
    for (quint32 p : pixels)
        put(p);
    return out;
}

TEST(RawPicture, PixelsComeBackRowByRowFromTheTop)
{
    const QByteArray data = raw(3, 2, {0xff102030, 0xff405060, 0xff708090, 0xffa0b0c0, 0xffd0e0f0, 0xff000001});
    // An odd start, as data inside a resource may have.
    QByteArray shifted = QByteArray(1, '\0') + data;
    const QImage picture = rawpicture::read(QByteArrayView(shifted).sliced(1));
    ASSERT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(picture.pixel(0, 0), 0xff102030u);
    EXPECT_EQ(picture.pixel(2, 0), 0xff708090u);
    EXPECT_EQ(picture.pixel(0, 1), 0xffa0b0c0u);
    EXPECT_EQ(picture.pixel(2, 1), 0xff000001u);
}

TEST(RawPicture, AViewShowsThePixelsWhereTheyLieWithoutChangingThem)
{
    const QByteArray data = raw(3, 2, {0xff102030, 0xff405060, 0xff708090, 0xffa0b0c0, 0xffd0e0f0, 0xff000001});
    const QByteArray before = data;
    const QImage picture = rawpicture::view(data);
    ASSERT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(picture, rawpicture::read(data));
    const auto *pixels = reinterpret_cast<const uchar *>(data.constData()) + 8;
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN && reinterpret_cast<quintptr>(pixels) % 4 == 0) {
        EXPECT_EQ(picture.constBits(), pixels) << "shown from the data, not copied";
    }
    // Painted into, a copy takes the change; the view and its data stay.
    QImage painted = picture;
    painted.setPixel(0, 0, 0xff000000);
    EXPECT_EQ(picture.pixel(0, 0), 0xff102030u);
    EXPECT_EQ(data, before);
    // At an odd start the pixels are copied, and come out the same.
    const QByteArray shifted = QByteArray(1, '\0') + data;
    const QImage moved = rawpicture::view(QByteArrayView(shifted).sliced(1));
    EXPECT_EQ(moved, picture);
    EXPECT_NE(moved.constBits(), reinterpret_cast<const uchar *>(shifted.constData()) + 9);
    // A header that does not match is refused as by read().
    EXPECT_TRUE(rawpicture::view(data.chopped(4)).isNull());
    EXPECT_TRUE(rawpicture::view(QByteArray()).isNull());
}

TEST(RawPicture, WrittenPicturesReadBackWithoutTheirAlpha)
{
    QImage picture(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixel(x, y, qRgba(x * 50, y * 80, 7, 128));
    const QByteArray data = rawpicture::write(picture);
    EXPECT_EQ(data.size(), 8 + 5 * 3 * 4);
    const QImage back = rawpicture::read(data);
    ASSERT_EQ(back.size(), QSize(5, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(back.pixel(x, y), qRgb(x * 50, y * 80, 7)) << x << "," << y;
    EXPECT_TRUE(rawpicture::write(QImage()).isEmpty());
}

TEST(RawPicture, HeadersThatDoNotMatchTheDataAreRefused)
{
    const QByteArray good = raw(2, 2, {1, 2, 3, 4});
    struct Case
    {
        const char *what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"header cut short", good.left(7)},
        {"one pixel missing", good.chopped(4)},
        {"a byte too many", good + QByteArray(1, 'x')},
        {"no width", raw(0, 2, {})},
        {"no height", raw(2, 0, {})},
        {"sides past the limit", raw(9000, 1, QList<quint32>(9000, 0))},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(rawpicture::read(c.data).isNull()) << c.what;
}

} // namespace
