#include "core/platform/ShiftJis.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char16_t *text;
    QByteArray bytes;
};

QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

TEST(ShiftJis, RoundTripsTheWindowsForms)
{
    const Case cases[] = {
        {u"ABC 123", "ABC 123"},
        {u"亜", hex("889f")},
        {u"０", hex("824f")},
        {u"ｚ", hex("829a")},
        {u"ー", hex("815b")},
        {u"丨", hex("fa68")}, // IBM extension: the stroke that stands for ー
        {u"①", hex("8740")},  // NEC special character
        {u"～", hex("8160")}, // Windows reads 0x8160 as the full-width tilde
        {u"ｱ", hex("b1")},    // half-width katakana
        {u"系統選別中", hex("8c6e939d914995ca9286")},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(sjis::fromUnicode(text).toHex(), c.bytes.toHex()) << text.toStdString();
        EXPECT_EQ(sjis::toUnicode(c.bytes), text) << text.toStdString();
    }
}

TEST(ShiftJis, WritesLikeWindowsForCharactersWithoutAForm)
{
    // The wave dash is written as the full-width tilde, as Windows does.
    EXPECT_EQ(sjis::fromUnicode(QString::fromUtf16(u"1〜3")), QByteArray("1") + hex("8160") + "3");
    // The half-width yen sign takes the byte 0x5C, as Windows writes it.
    EXPECT_EQ(sjis::fromUnicode(QString::fromUtf16(u"¥200")), QByteArray("\\200"));
    // A character code page 932 cannot hold becomes "?".
    EXPECT_EQ(sjis::fromUnicode(QString::fromUtf16(u"a😀b€")), QByteArray("a?b?"));
    EXPECT_FALSE(sjis::canEncode(QString::fromUtf16(u"😀")));
    EXPECT_TRUE(sjis::canEncode(QString::fromUtf16(u"お降りの方")));
}

TEST(ShiftJis, NeverFailsOnBrokenBytes)
{
    // A lone lead byte at the end and an invalid trail byte each become U+FFFD.
    EXPECT_EQ(sjis::toUnicode(hex("41 88")), QString::fromUtf16(u"A\uFFFD"));
    EXPECT_EQ(sjis::toUnicode(hex("88 20")), QString::fromUtf16(u"\uFFFD "));
    EXPECT_EQ(sjis::toUnicode(QByteArray()), QString());
}

} // namespace
