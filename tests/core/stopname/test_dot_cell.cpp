// The dots of single character cells: the character code, the face rules,
// the cells vertical writing draws differently, and the faces themselves.
#include "core/stopname/DotCell.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace stopname;

namespace {

using testsupport::u;

constexpr QRgb kBack = 0xFF808080;
constexpr QRgb kFore = 0xFFFFBE00;

QImage blankStrip(int height = 64)
{
    QImage img(37, height, QImage::Format_RGB32);
    img.fill(kBack);
    return img;
}

// Reads the cell drawn at (x, y) back into a surface: dot (gx, gy) is strip pixel (x + 2gx, y + 2gy).
GlyphSurface readCell(const QImage &strip, int x, int y)
{
    GlyphSurface s;
    for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 16; ++gx) {
            const int px = x + 2 * gx, py = y + 2 * gy;
            if (px < strip.width() && py < strip.height() && strip.pixel(px, py) == kFore)
                s.setInk(gx, gy);
        }
    return s;
}

GlyphSurface transpose(const GlyphSurface &in)
{
    GlyphSurface out;
    for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 16; ++gx)
            if (in.ink(gx, gy))
                out.setInk(gy, gx);
    return out;
}

GlyphSurface shiftRight(const GlyphSurface &in, int by)
{
    GlyphSurface out;
    for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 16; ++gx)
            if (in.ink(gx, gy))
                out.setInk(gx + by, gy);
    return out;
}

// The glyph of a text drawn plainly at (0, 0) in a face, without the cell table.
GlyphSurface plain(const QString &text, DotFace face, bool bold = false)
{
    GlyphSurface s;
    drawText(s, text, 0, 0, face, bold);
    return s;
}

struct Box
{
    int minX = 16, minY = 16, maxX = -1, maxY = -1;
};
Box inkBox(const GlyphSurface &s)
{
    Box b;
    for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 16; ++gx)
            if (s.ink(gx, gy)) {
                b.minX = qMin(b.minX, gx);
                b.maxX = qMax(b.maxX, gx);
                b.minY = qMin(b.minY, gy);
                b.maxY = qMax(b.maxY, gy);
            }
    return b;
}

} // namespace

TEST(CharacterCode, SingleBytesAreBytesAndDoubleBytesAreNegative)
{
    struct Case
    {
        const char16_t *text;
        qint32 v;
    };
    const Case cases[] = {
        {u"亜", -30561},              // 0x889F, the first kanji
        {u"０", -32177},              // 0x824F
        {u"ｚ", -32102},              // 0x829A
        {u"A", 65},      {u"AB", 65}, // the first character only
        {u"ｱ", 0xB1},                 // half-width katakana: one byte
        {u"丨", -1432},               // 0xFA68, IBM extension kanji
        {u"ー", -32421},              // 0x815B
        {u"申", -28580},              // 0x905C
        {u"é", 63},                   // not in code page 932: counts as "?"
        {u"", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(characterCode(u(c.text)), c.v) << QString::fromUtf16(c.text).toStdString();
}

TEST(FaceRule, ModesChooseGothicOrMinchoByClass)
{
    const DotFace G = DotFace::Gothic, M = DotFace::Mincho;
    struct Case
    {
        qint16 mode;
        qint32 v;
        DotFace face;
    };
    const Case cases[] = {
        {0, -30561, G}, {0, -32177, G}, {0, 65, G},      {1, -30561, M}, {1, 65, M},     {2, -30561, G},
        {2, -30562, M}, {2, 65, G},     {2, -32177, M},  {2, -1432, G},  {3, -30561, M}, {3, -30562, G},
        {3, 65, M},     {3, -32421, G}, {4, -32177, G},  {4, -32102, G}, {4, -32178, M}, {4, -32101, M},
        {4, 65, M},     {4, -30561, M}, {-1, -32177, G}, {-1, 65, G},    {5, -30561, G}, {32767, -32177, G},
    };
    for (const Case &c : cases)
        EXPECT_EQ(faceFor(c.mode, c.v), c.face) << "mode " << c.mode << " v " << c.v;
}

TEST(CellTable, SubstitutionsOffsetsAndTranspositions)
{
    struct Case
    {
        const char16_t *text;
        qint16 mode;
        const char16_t *drawn;
        int dx, dy;
        bool transposed;
    };
    const Case cases[] = {
        {u"ー", 0, u"丨", 0, 0, false},  {u"申", 1, u"申", 0, 0, false},     {u"山", 3, u"山", 0, 0, false},
        {u"申", 4, u"申", 0, 0, false},  {u"山", 1, u"山", 0, 0, false},     {u"中", 0, u"中", 0, 0, false},
        {u"申", -1, u"申", 0, 0, false}, {u"。", 0, u"。", 10, -10, false},  {u"、", 3, u"、", 10, -10, false},
        {u"→", 0, u"→", 0, 0, true},     {u"（", 1, u"（", 0, 0, true},      {u"～", 0, u"～", 0, 0, true},
        {u"⇔", 0, u"⇔", 0, 0, true},     {u"ーー", 0, u"ーー", 0, 0, false}, // the whole text is compared
        {u"｡", 0, u"｡", 0, 0, false}, // the half-width full stop is no special cell
        {u"亜", 0, u"亜", 0, 0, false},
    };
    for (const Case &c : cases) {
        const CellPlan p = planCell(u(c.text), c.mode);
        const std::string name = u(c.text).toStdString();
        EXPECT_EQ(p.drawn, u(c.drawn)) << name;
        EXPECT_EQ(p.dx, c.dx) << name;
        EXPECT_EQ(p.dy, c.dy) << name;
        EXPECT_EQ(p.transposed, c.transposed) << name;
    }
    const char16_t *all[] = {u"（", u"）", u"『", u"』", u"〔", u"〕", u"「", u"」", u"［", u"］", u"＜", u"＞", u"｛",
                             u"｝", u"〈", u"〉", u"《", u"》", u"【", u"】", u"～", u"＝", u"→",  u"←",  u"⇒",  u"⇔"};
    for (const char16_t *t : all)
        EXPECT_TRUE(planCell(u(t), 0).transposed) << u(t).toStdString();
}

TEST(JisCode, DerivedArithmeticallyFromShiftJis)
{
    struct Case
    {
        quint8 lead, trail;
        quint16 jis;
    };
    const Case cases[] = {
        {0x81, 0x40, 0x2121},                                             // ideographic space
        {0x81, 0x60, 0x2141},                                             // ～, the wave dash of JIS
        {0x81, 0x7C, 0x215D},                                             // －
        {0x81, 0x80, 0x2160},                                             // the trail byte after the 0x7F gap
        {0x88, 0x9F, 0x3021},                                             // 亜
        {0x90, 0x5C, 0x3F3D},                                             // 申
        {0x9F, 0xFC, 0x5E7E}, {0xE0, 0x40, 0x5F21}, {0xEA, 0xA4, 0x7426}, // the last JIS X 0208 kanji
        {0x87, 0x40, 0x2D21},                                             // ① lies in row 13
        {0xFA, 0x68, 0},                                                  // IBM extension: no JIS X 0208 code
        {0xF0, 0x40, 0},                                                  // user-defined area
        {0x81, 0x7F, 0},                                                  // no trail byte
        {0x81, 0xFD, 0},      {0xA0, 0x40, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(jisFromShiftJis(c.lead, c.trail), c.jis) << std::hex << int(c.lead) << ' ' << int(c.trail);
}

TEST(DotFaces, BitmapFacesFirstOutlineFaceForWhatTheyLack)
{
    for (DotFace face : {DotFace::Gothic, DotFace::Mincho})
        for (bool bold : {false, true}) {
            EXPECT_EQ(glyphSource(U'亜', face, bold), GlyphSource::DotFace);
            EXPECT_EQ(glyphSource(U'～', face, bold), GlyphSource::DotFace);
            EXPECT_EQ(glyphSource(U'A', face, bold), GlyphSource::DotFace);
            EXPECT_EQ(glyphSource(U'ｱ', face, bold), GlyphSource::DotFace);
            EXPECT_EQ(glyphSource(U'丨', face, bold), GlyphSource::Outline); // outside JIS X 0208
            EXPECT_EQ(glyphSource(U'\uFFFD', face, bold), GlyphSource::None);
        }
}

TEST(DotFaces, OutlineGlyphsSitOnTheBaselineRow)
{
    // 丨 reaches down to the baseline at row 14, as a Shinonome glyph's stem does, not to the font's descent.
    for (DotFace face : {DotFace::Gothic, DotFace::Mincho}) {
        const Box b = inkBox(plain(u(u"丨"), face));
        EXPECT_EQ(b.maxY, kBaselineRow);
        EXPECT_GE(b.maxY - b.minY, 11);
    }
    // The bitmap 。 sits in the lower left of its box, rows 11 to 14, columns 1 to 4.
    const Box dot = inkBox(plain(u(u"。"), DotFace::Gothic));
    EXPECT_EQ(dot.minX, 1);
    EXPECT_EQ(dot.maxX, 4);
    EXPECT_EQ(dot.minY, 11);
    EXPECT_EQ(dot.maxY, 14);
}

TEST(DotFaces, StylesAndBoldCutsDiffer)
{
    const QString ch = u(u"駅");
    EXPECT_NE(plain(ch, DotFace::Gothic), plain(ch, DotFace::Mincho));
    EXPECT_GT(plain(ch, DotFace::Gothic, true).inkCount(), plain(ch, DotFace::Gothic).inkCount());
    EXPECT_GT(plain(ch, DotFace::Mincho, true).inkCount(), plain(ch, DotFace::Mincho).inkCount());
    // The outline face's bold is widened by one dot.
    EXPECT_GT(plain(u(u"丨"), DotFace::Gothic, true).inkCount(), plain(u(u"丨"), DotFace::Gothic).inkCount());
}

// Pixel cases of whole cells on the strip.
TEST(drawCell, EmptyTextAndSpacesLightNothing)
{
    for (const char16_t *text : {u"", u"　", u"  ", u" "}) {
        QImage strip = blankStrip();
        const QImage before = strip.copy();
        drawGlyphCell(strip, 2, 0, u(text), 0, false, kFore);
        EXPECT_EQ(strip, before) << '"' << u(text).toStdString() << '"';
    }
}

TEST(drawCell, DotsAreSinglePixelsTwoApartInForeColor)
{
    QImage strip = blankStrip();
    drawGlyphCell(strip, 2, 16, u(u"駅"), 0, false, kFore);
    int lit = 0;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x) {
            const QRgb p = strip.pixel(x, y);
            ASSERT_TRUE(p == kBack || p == kFore) << x << ',' << y;
            if (p != kFore)
                continue;
            ++lit;
            // Only the cell's dot positions: even offsets from (2, 16), 31 × 31 pixels.
            EXPECT_EQ((x - 2) % 2, 0) << x;
            EXPECT_EQ((y - 16) % 2, 0) << y;
            EXPECT_TRUE(x >= 2 && x <= 32 && y >= 16 && y <= 46) << x << ',' << y;
        }
    EXPECT_EQ(lit, renderCell(u(u"駅"), 0, false).inkCount());
    EXPECT_EQ(readCell(strip, 2, 16), plain(u(u"駅"), DotFace::Gothic));
}

TEST(drawCell, DotsOutsideTheStripAreLost)
{
    QImage strip = blankStrip(32);
    drawGlyphCell(strip, 2, 16, u(u"駅"), 0, false, kFore); // the lower half falls off the strip
    const GlyphSurface full = plain(u(u"駅"), DotFace::Gothic);
    const GlyphSurface seen = readCell(strip, 2, 16);
    for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 16; ++gx)
            EXPECT_EQ(seen.ink(gx, gy), gy < 8 && full.ink(gx, gy)) << gx << ',' << gy;
}

TEST(drawCell, FullStopAndCommaGoToTheTopRight)
{
    for (const char16_t *text : {u"。", u"、"})
        for (qint16 mode : {0, 1}) {
            const GlyphSurface s = renderCell(u(text), mode, false);
            const Box b = inkBox(s);
            EXPECT_FALSE(s.isEmpty());
            EXPECT_GE(b.minX, 10) << s.toText().toStdString();
            EXPECT_LE(b.maxY, 5) << s.toText().toStdString();
        }
}

// A glyph of a single upright stroke in column x, rows 0..15, with a foot of
// the given width to its right.
GlyphSurface stroke(int x, int foot = 0)
{
    GlyphSurface s;
    for (int gy = 0; gy < 16; ++gy)
        s.setInk(x, gy);
    for (int gx = x + 1; gx <= x + foot; ++gx)
        s.setInk(gx, 15);
    return s;
}

TEST(CellTable, AGlyphOneDotLeftOfTheAxisMovesOntoItAndNoOtherDoes)
{
    struct Case
    {
        GlyphSurface glyph, reference;
        int axis, shift;
    };
    const Case cases[] = {
        {stroke(7), stroke(8), 7, 1},       // one dot left, as a face drawing off centre does
        {stroke(8), stroke(8), 8, 0},       // centred already
        {stroke(9), stroke(8), 9, 0},       // right of the axis: no shift to the left either
        {stroke(6), stroke(8), 6, 0},       // two dots off is no off-centre face
        {stroke(7, 5), stroke(8, 3), 7, 1}, // the axis is the column with the most ink
        {GlyphSurface(), stroke(8), -1, 0}, // no ink, no axis
        {stroke(7), GlyphSurface(), 7, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(axisColumn(c.glyph), c.axis) << c.glyph.toText().toStdString();
        EXPECT_EQ(shiftOntoAxis(c.glyph, c.reference), c.shift) << c.glyph.toText().toStdString();
    }
    // Of equal columns the leftmost is the axis: a bold stroke two dots wide.
    GlyphSurface bold = stroke(7);
    for (int gy = 0; gy < 16; ++gy)
        bold.setInk(8, gy);
    EXPECT_EQ(axisColumn(bold), 7);
}

// 申 and 山 are moved one dot right only in the Gothic of modes 0 and 2, and
// only when the face's own bitmap stands them left of the axis of 中: drawn,
// they always line up with 中, as in the name 中山.
TEST(drawCell, ShinAndYamaStandOnTheAxisOfNakaInEveryModeAndCut)
{
    const QString naka = u(u"中");
    for (const char16_t *text : {u"申", u"山"})
        for (bool bold : {false, true}) {
            const QString t = u(text);
            const std::string name = t.toStdString() + (bold ? " bold" : "");
            const GlyphSurface gothic = plain(t, DotFace::Gothic, bold);
            const GlyphSurface mincho = plain(t, DotFace::Mincho, bold);
            const int shift = shiftOntoAxis(gothic, plain(naka, DotFace::Gothic, bold));
            EXPECT_EQ(renderCell(t, 0, bold), shiftRight(gothic, shift)) << name; // a shift loses the last column
            EXPECT_EQ(renderCell(t, 2, bold), shiftRight(gothic, shift)) << name;
            EXPECT_EQ(renderCell(t, -1, bold), gothic) << name; // Gothic, but never shifted
            EXPECT_EQ(renderCell(t, 1, bold), mincho) << name;
            EXPECT_EQ(renderCell(t, 3, bold), mincho) << name;
            EXPECT_EQ(renderCell(t, 4, bold), mincho) << name;
            for (qint16 mode : {0, 1, 2, 3, 4})
                EXPECT_EQ(axisColumn(renderCell(t, mode, bold)), axisColumn(renderCell(naka, mode, bold)))
                    << name << " mode " << mode << '\n'
                    << renderCell(t, mode, bold).toText().toStdString() << '\n'
                    << renderCell(naka, mode, bold).toText().toStdString();
        }
    // The Shinonome faces centre both already: nothing moves.
    EXPECT_EQ(planCell(u(u"申"), 0).dx, 0);
    EXPECT_EQ(planCell(u(u"山"), 2, true).dx, 0);
}

TEST(drawCell, LongVowelMarkIsAVerticalStrokeInTheModesFace)
{
    struct Case
    {
        qint16 mode;
        DotFace face;
    };
    const Case cases[] = {{0, DotFace::Gothic}, {2, DotFace::Gothic}, {-1, DotFace::Gothic},
                          {1, DotFace::Mincho}, {3, DotFace::Mincho}, {4, DotFace::Mincho}};
    for (const Case &c : cases) {
        const GlyphSurface s = renderCell(u(u"ー"), c.mode, false);
        EXPECT_EQ(s, plain(u(u"丨"), c.face)) << c.mode;
        const Box b = inkBox(s);
        EXPECT_LE(b.maxX - b.minX, 1) << s.toText().toStdString(); // one upright stroke
        EXPECT_GE(b.maxY - b.minY, 11) << s.toText().toStdString();
    }
}

TEST(drawCell, TransposedCellsAreMirroredAboutTheDiagonal)
{
    const char16_t *all[] = {u"（", u"）", u"『", u"』", u"〔", u"〕", u"「", u"」", u"［", u"］", u"＜", u"＞", u"｛",
                             u"｝", u"〈", u"〉", u"《", u"》", u"【", u"】", u"～", u"＝", u"→",  u"←",  u"⇒",  u"⇔"};
    for (const char16_t *text : all) {
        QImage strip = blankStrip();
        drawGlyphCell(strip, 2, 0, u(text), 0, false, kFore);
        const GlyphSurface upright = plain(u(text), DotFace::Gothic);
        EXPECT_FALSE(upright.isEmpty()) << u(text).toStdString();
        EXPECT_EQ(readCell(strip, 2, 0), transpose(upright)) << u(text).toStdString();
    }
}

TEST(drawCell, ArrowPointsDown)
{
    QImage strip = blankStrip();
    drawGlyphCell(strip, 2, 0, u(u"→"), 0, false, kFore);
    const GlyphSurface s = readCell(strip, 2, 0);
    // The shaft is one long column; the head, the widest row, lies in the lower half.
    int bestRow = -1, bestWidth = 0, longestColumn = 0;
    for (int gy = 0; gy < 16; ++gy) {
        int first = 16, last = -1;
        for (int gx = 0; gx < 16; ++gx)
            if (s.ink(gx, gy)) {
                first = qMin(first, gx);
                last = gx;
            }
        if (last - first + 1 > bestWidth) {
            bestWidth = last - first + 1;
            bestRow = gy;
        }
    }
    for (int gx = 0; gx < 16; ++gx) {
        int n = 0;
        for (int gy = 0; gy < 16; ++gy)
            n += s.ink(gx, gy) ? 1 : 0;
        longestColumn = qMax(longestColumn, n);
    }
    EXPECT_GE(longestColumn, 10) << s.toText().toStdString();
    EXPECT_GE(bestRow, 8) << s.toText().toStdString();
}

TEST(drawCell, TwoHalfWidthCharactersShareOneCell)
{
    const GlyphSurface pair = renderCell(u(u"AB"), 0, false);
    const GlyphSurface a = plain(u(u"A"), DotFace::Gothic);
    const GlyphSurface b = shiftRight(plain(u(u"B"), DotFace::Gothic), 8);
    EXPECT_FALSE(a.isEmpty());
    EXPECT_FALSE(b.isEmpty());
    GlyphSurface both = a;
    for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 16; ++gx)
            if (b.ink(gx, gy))
                both.setInk(gx, gy);
    EXPECT_EQ(pair, both);
    // Half-width katakana come from the JIS X 0201 face, in the right half when second.
    const Box kana = inkBox(renderCell(u(u" ｱ"), 0, false));
    EXPECT_GE(kana.minX, 8);
}
