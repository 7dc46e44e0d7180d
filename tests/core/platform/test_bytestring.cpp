#include "core/platform/ByteString.h"

#include <gtest/gtest.h>

TEST(ByteString, CountsAndSlicesShiftJisBytes)
{
    const QString name = QString::fromUtf16(u"ｱ駅前A"); // 1 + 2 + 2 + 1 bytes
    EXPECT_EQ(byteLength(name), 6);
    EXPECT_EQ(byteLength(QString()), 0);
    struct Case
    {
        qint32 start, len;
        const char16_t *want;
    };
    const Case cases[] = {
        {1, 2, u"ｱ\uFFFD"},                              // the half-width kana plus the lead byte of 駅: broken slice
        {2, 2, u"駅"},      {4, 2, u"前"}, {6, 2, u"A"}, // fewer bytes at the end
        {7, 2, u""},                                     // past the end
        {0, 2, u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(byteMid(name, c.start, c.len), QString::fromUtf16(c.want)) << c.start;
}

TEST(ByteString, SystemNameIsNeverWindowsVista)
{
    EXPECT_FALSE(systemName().isEmpty());
    EXPECT_NE(systemName(), QStringLiteral("Windows Vista"));
}
