// What a seven-segment cell shows, as data: zero rules, zero fill, shift, the
// cut to the digit count and the lit positions; the size table; the label texts; the
// board's layout tables.
#include "core/board/BoardLayout.h"
#include "core/board/SevenSegmentFace.h"
#include "core/board/TicketNumberLabels.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// fromValue keeps the variant's type as a 16-bit short, which WorkingCopyLeavesTheValueAlone
// checks through typeId.
QVariant i16(qint16 v)
{
    return QVariant::fromValue(v);
}
// text(u"") is a variant holding an empty string. It is a different input from the invalid
// QVariant() of the "nothing" rows, though both are expected to show the same.
QVariant text(const char16_t *s)
{
    return QVariant(QString::fromUtf16(s));
}

// The positions from the left as a string: each lit character, or a space.
QString lit(const QVariant &value, qint16 zeroMode, qint16 fillZero, qint16 shift, int digitCount)
{
    // workingText applies the zero rule, the fill and the shift; the digit count comes in only
    // afterwards. For 1234 with shift 1 the working text is "1234 ", and keeping its last four
    // characters leaves "234 ".
    const QString shown = sevenseg::shownText(sevenseg::workingText(value, zeroMode, fillZero, shift), digitCount);
    QString out;
    for (QChar c : sevenseg::litPositions(shown, digitCount))
        out.append(c);
    return out;
}

// The expected text is written out to the full digit count, with a space for each unlit position,
// so a digit in the wrong place fails as well as a wrong digit.
struct LitCase
{
    const char *what;
    QVariant value;
    qint16 zeroMode, fillZero, shift;
    int digitCount;
    const char16_t *expected;
};

// Modes 0 and 2 blank a zero, while 1 and 3 show it. Modes 2 and 3 also turn -1 into zero first,
// which mode 2 nevertheless shows as 0. An empty or invalid value counts as zero, but a single
// space stays blank in each mode.
TEST(SevenSegmentLogic, LitPositionsOfTheEdgeCases)
{
    // The fill is a least number of digits and does not count the minus sign: -1 with fill 2 gives
    // "-01". It applies to numbers only, after the zero rule, so an empty text blanked by mode 0
    // stays blank even with fill 3. Filling also rounds to a whole number, 2.5 becoming "03",
    // whereas 9.5 without a fill keeps its fraction. The shift adds spaces on the right, and the
    // cut drops characters from the left, so 123 in two digits shows "23".
    const LitCase cases[] = {
        {"0, mode 0", i16(0), 0, 0, 0, 4, u"    "},
        {"0, mode 1", i16(0), 1, 0, 0, 4, u"   0"},
        {"0, mode 2", i16(0), 2, 0, 0, 4, u"    "},
        {"0, mode 3", i16(0), 3, 0, 0, 4, u"   0"},
        {"double 0, mode 1", QVariant(0.0), 1, 0, 0, 4, u"   0"},
        {"-1, mode 0", i16(-1), 0, 0, 0, 4, u"  -1"},
        {"-1, mode 1", i16(-1), 1, 0, 0, 4, u"  -1"},
        {"-1, mode 2", i16(-1), 2, 0, 0, 4, u"   0"},
        {"-1, mode 3", i16(-1), 3, 0, 0, 4, u"   0"},
        {"text -1, mode 2", text(u"-1"), 2, 0, 0, 4, u"   0"},
        {"empty, mode 0", text(u""), 0, 0, 0, 4, u"    "},
        {"empty, mode 1", text(u""), 1, 0, 0, 4, u"   0"},
        {"empty, mode 2", text(u""), 2, 0, 0, 4, u"    "},
        {"empty, mode 3", text(u""), 3, 0, 0, 4, u"   0"},
        {"nothing, mode 1", QVariant(), 1, 0, 0, 4, u"   0"},
        {"nothing, mode 0", QVariant(), 0, 0, 0, 4, u"    "},
        {"space, mode 0", text(u" "), 0, 0, 0, 4, u"    "},
        {"space, mode 1", text(u" "), 1, 0, 0, 4, u"    "},
        {"space, mode 2", text(u" "), 2, 0, 0, 4, u"    "},
        {"space, mode 3", text(u" "), 3, 0, 0, 4, u"    "},
        {"text 0, mode 0", text(u"0"), 0, 0, 0, 4, u"    "},
        {"text 00, mode 1", text(u"00"), 1, 0, 0, 4, u"   0"},
        {"negative mode applies no rule", i16(0), -1, 0, 0, 4, u"   0"},
        {"text 12, fill 3", text(u"12"), 0, 3, 0, 4, u" 012"},
        {"5, fill 3", i16(5), 0, 3, 0, 4, u" 005"},
        {"double 9, fill 2", QVariant(9.0), 0, 2, 0, 4, u"  09"},
        {"-1, fill 2", i16(-1), 0, 2, 0, 4, u" -01"},
        {"0, mode 1, fill 3", i16(0), 1, 3, 0, 4, u" 000"},
        {"empty, mode 0, fill 3", text(u""), 0, 3, 0, 4, u"    "},
        {"word is never filled", text(u"ab"), 0, 3, 0, 4, u"  ab"},
        {"123 cut to 2", i16(123), 0, 0, 0, 2, u"23"},
        {"12, shift 1", i16(12), 0, 0, 1, 4, u" 12 "},
        {"1234, shift 1", i16(1234), 0, 0, 1, 4, u"234 "},
        {"5, fill 2, shift 2", i16(5), 0, 2, 2, 4, u"05  "},
        {"route text 8888", text(u"8888"), 0, 0, 0, 4, u"8888"},
        {"double 9.5", QVariant(9.5), 0, 0, 0, 4, u" 9.5"},
        {"fill rounds halves away from zero", QVariant(2.5), 0, 2, 0, 4, u"  03"},
        {"fill rounds negative halves away", QVariant(-2.5), 0, 2, 0, 4, u" -03"},
        {"negative fill leaves the number as it is", i16(7), 0, -2, 0, 4, u"   7"},
    };
    for (const LitCase &c : cases)
        EXPECT_EQ(lit(c.value, c.zeroMode, c.fillZero, c.shift, c.digitCount), QString::fromUtf16(c.expected))
            << c.what;
}

TEST(SevenSegmentLogic, WorkingCopyLeavesTheValueAlone)
{
    const QVariant value = i16(0);
    // Traced: mode 1 keeps the zero as "0", fill 3 makes it "000", and shift 1 adds one space at
    // the end.
    EXPECT_EQ(sevenseg::workingText(value, 1, 3, 1), QStringLiteral("000 "));
    // The type is checked too, because a value rewritten as the text "0" would still pass the
    // toInt check.
    EXPECT_EQ(value.typeId(), QMetaType::Short);
    EXPECT_EQ(value.toInt(), 0);
}

TEST(SevenSegmentLogic, WhatReadsAsANumber)
{
    struct Case
    {
        QVariant value;
        bool number;
        double n;
    };
    // Outer spaces, a sign, a fraction and a complete exponent are accepted. Refused are a lone
    // sign or point, an unfinished exponent, trailing letters and full-width digits. 1e999 is well
    // formed but beyond the range of a double, and NaN is refused although the variant does hold a
    // double.
    const Case cases[] = {
        {i16(12), true, 12},           {QVariant(9.0), true, 9},  {text(u"12"), true, 12},   {text(u" 12 "), true, 12},
        {text(u"-1"), true, -1},       {text(u"+3"), true, 3},    {text(u"1.5"), true, 1.5}, {text(u"2e2"), true, 200},
        {text(u""), false, 0},         {text(u" "), false, 0},    {text(u"12a"), false, 0},  {text(u"-"), false, 0},
        {text(u"."), false, 0},        {text(u"1e"), false, 0},   {QVariant(), false, 0},    {text(u"1e999"), false, 0},
        {QVariant(qQNaN()), false, 0}, {text(u"１２"), false, 0},
    };
    for (const Case &c : cases) {
        // No row expects -99, so a call that reports success without storing a number fails the
        // comparison below.
        double n = -99;
        EXPECT_EQ(sevenseg::readNumber(c.value, &n), c.number) << c.value.toString().toStdString();
        if (c.number) {
            EXPECT_EQ(n, c.n);
        }
    }
}

TEST(SevenSegmentLogic, FillOfAHugeNumberStaysExact)
{
    // Twelve digits do not fit in 32 bits, and 1e20 does not fit in 64, so the rounding cannot
    // pass through an integer type. The result must also be plain digits without an exponent, and
    // a fill of 3 does not shorten it.
    EXPECT_EQ(sevenseg::fillZeroText(123456789012.0, 3), QStringLiteral("123456789012"));
    EXPECT_EQ(sevenseg::fillZeroText(1e20, 3), QStringLiteral("100000000000000000000"));
    // -0.2 rounds to zero and loses its sign, so the text is "00" and not "-00".
    EXPECT_EQ(sevenseg::fillZeroText(-0.2, 2), QStringLiteral("00"));
}

TEST(SevenSegmentLogic, SizeTable)
{
    struct Case
    {
        qint16 size;
        int widthTw, heightTw, widthPx, heightPx;
        qreal points;
    };
    // Each pixel figure is the Tw figure divided by 15: 195 / 15 = 13 and 300 / 15 = 20. Sizes
    // outside 0 to 3, here 9 and -1, take the row of size 0. The sizes are not in rising order, as
    // 3 is the smallest.
    const Case cases[] = {
        {0, 195, 300, 13, 20, 18}, {1, 255, 390, 17, 26, 24}, {2, 285, 435, 19, 29, 27},
        {3, 165, 225, 11, 15, 14}, {9, 195, 300, 13, 20, 18}, {-1, 195, 300, 13, 20, 18},
    };
    for (const Case &c : cases) {
        const sevenseg::SizeRow row = sevenseg::sizeRow(c.size);
        EXPECT_EQ(row.digitWidthTw, c.widthTw) << c.size;
        EXPECT_EQ(row.heightTw, c.heightTw) << c.size;
        EXPECT_EQ(row.digitWidthPx(), c.widthPx) << c.size;
        EXPECT_EQ(row.heightPx(), c.heightPx) << c.size;
        EXPECT_EQ(row.pointSize, c.points) << c.size;
    }
}

TEST(SevenSegmentLogic, StyleChoosesTheFace)
{
    EXPECT_EQ(sevenseg::faceForStyle(0), faces::Face::SegmentFontA);
    EXPECT_EQ(sevenseg::faceForStyle(1), faces::Face::SegmentFontB);
    EXPECT_EQ(sevenseg::faceForStyle(2), faces::Face::SegmentFontC);
    // Styles outside 0 to 2 fall back to the face of style 0.
    EXPECT_EQ(sevenseg::faceForStyle(3), faces::Face::SegmentFontA);
    EXPECT_EQ(sevenseg::faceForStyle(-5), faces::Face::SegmentFontA);
}

TEST(SevenSegmentLogic, LinuxPlatformRule)
{
    EXPECT_EQ(sevenseg::platformRule().extraSpacing, 0);
    EXPECT_TRUE(sevenseg::platformRule().bold);
}

TEST(TicketNumberLabels, NumberTexts)
{
    // The digits are full-width characters. The leading zero pads to two digits, so 7 and 0 gain
    // one and 10 stays as it is.
    EXPECT_EQ(ticketlabels::numberText(7, false), QStringLiteral("７"));
    EXPECT_EQ(ticketlabels::numberText(7, true), QStringLiteral("０７"));
    EXPECT_EQ(ticketlabels::numberText(0, true), QStringLiteral("００"));
    EXPECT_EQ(ticketlabels::numberText(50, false), QStringLiteral("５０"));
    EXPECT_EQ(ticketlabels::numberText(10, true), QStringLiteral("１０"));
}

// The texts of all fifty labels after a style, starting from blanks ("·" stands for unchanged).
QStringList labelsAfter(qint16 style, bool leadingZero)
{
    // There are 51 entries so that a label's number is its index. Entry 0 belongs to no label and
    // must stay unchanged, which EveryStyle checks.
    QStringList labels(51, QStringLiteral("·"));
    // Only the labels that a style numbers are in the result, so the others keep their mark.
    for (const auto &[index, t] : ticketlabels::numberLabels(style, leadingZero))
        labels[index] = t;
    return labels;
}

TEST(TicketNumberLabels, EveryStyle)
{
    struct Case
    {
        qint16 style;
        bool leadingZero;
        const char16_t *first, *second, *tenth, *last;
        const char16_t *word;
    };
    // Style 0 numbers the labels from 1 and style 1 from 0. Styles 2 to 11 leave the first label
    // to a word, shared by each even style and the odd one after it. Under the even ones label n
    // shows n - 1, under the odd ones n: label 10 reads ９ in style 2 and １０ in style 3. Styles -1
    // and 12 change no label and have no word.
    const Case cases[] = {
        {0, false, u"１", u"２", u"１０", u"５０", u""},    {0, true, u"０１", u"０２", u"１０", u"５０", u""},
        {1, false, u"０", u"１", u"９", u"４９", u""},      {1, true, u"００", u"０１", u"０９", u"４９", u""},
        {2, false, u"·", u"１", u"９", u"４９", u"な し"},  {3, false, u"·", u"２", u"１０", u"５０", u"な し"},
        {4, false, u"·", u"１", u"９", u"４９", u"無 券"},  {5, false, u"·", u"２", u"１０", u"５０", u"無 券"},
        {6, false, u"·", u"１", u"９", u"４９", u"券なし"}, {7, true, u"·", u"０２", u"１０", u"５０", u"券なし"},
        {8, false, u"·", u"１", u"９", u"４９", u"券無し"}, {9, false, u"·", u"２", u"１０", u"５０", u"券無し"},
        {10, false, u"·", u"１", u"９", u"４９", u""},      {11, true, u"·", u"０２", u"１０", u"５０", u""},
        {-1, false, u"·", u"·", u"·", u"·", u""},           {12, false, u"·", u"·", u"·", u"·", u""},
    };
    for (const Case &c : cases) {
        const QStringList labels = labelsAfter(c.style, c.leadingZero);
        EXPECT_EQ(labels[1], QString::fromUtf16(c.first)) << c.style;
        EXPECT_EQ(labels[2], QString::fromUtf16(c.second)) << c.style;
        EXPECT_EQ(labels[10], QString::fromUtf16(c.tenth)) << c.style;
        EXPECT_EQ(labels[50], QString::fromUtf16(c.last)) << c.style;
        EXPECT_EQ(labels[0], QStringLiteral("·")) << c.style;
        EXPECT_EQ(ticketlabels::firstLabelWord(c.style), QString::fromUtf16(c.word)) << c.style;
        // The comparison has no lower bound, so the unknown style -1 uses the number face while
        // the unknown style 12 does not.
        EXPECT_EQ(ticketlabels::firstLabelUsesNumberFace(c.style), c.style < 2) << c.style;
    }
    // The half-width space between the two letters.
    EXPECT_EQ(ticketlabels::firstLabelWord(2).at(1), QChar(u' '));
}

TEST(BoardLayout, CellsAndLabelsOfTheTables)
{
    // Ten cells make a row, so cell 15 is the fifth of the second row. From cell 1 to cell 10 is
    // 519 pixels over nine steps, which is no whole number, so the column places cannot come from
    // one fixed pixel step.
    EXPECT_EQ(boardlayout::cellRect(1), QRect(102, 44, 52, 20));
    EXPECT_EQ(boardlayout::cellRect(10), QRect(621, 44, 52, 20));
    EXPECT_EQ(boardlayout::cellRect(15), QRect(333, 82, 52, 20));
    EXPECT_EQ(boardlayout::cellRect(50), QRect(621, 193, 52, 20));
    EXPECT_EQ(boardlayout::labelRect(15), QRect(332, 68, 52, 16));
    EXPECT_EQ(boardlayout::labelRect(38), QRect(505, 142, 52, 16));
    EXPECT_EQ(boardlayout::labelRect(41), QRect(102, 179, 52, 16));
    // Numbers run from 1 to 50, and one outside that range gives a null rectangle.
    EXPECT_TRUE(boardlayout::cellRect(0).isNull());
    EXPECT_TRUE(boardlayout::labelRect(51).isNull());

    // Every cell and label lies inside the client area, and no two cells overlap.
    const QRect client(QPoint(0, 0), boardlayout::kClientSize);
    // Labels are left out of the overlap check because they do meet their cells: label 15 covers
    // rows 68 to 83, and cell 15 starts at row 82.
    for (int n = 1; n <= 50; ++n) {
        // QRect::contains is false for a null rectangle, so a number without a place in the table
        // fails here too.
        EXPECT_TRUE(client.contains(boardlayout::cellRect(n))) << n;
        EXPECT_TRUE(client.contains(boardlayout::labelRect(n))) << n;
        // Starting at n + 1 compares each pair once and never a cell with itself.
        for (int m = n + 1; m <= 50; ++m)
            EXPECT_FALSE(boardlayout::cellRect(n).intersects(boardlayout::cellRect(m))) << n << " " << m;
    }
}

} // namespace
