// The seven-segment cell as a widget: what its face shows (read back from
// grabs), its setters' corrections, resetDigits, persistence, the digit
// settings dialog, the faces' metrics and high-density drawing.
#include "CellProbe.h"

#include "core/board/SevenSegmentFace.h"
#include "core/platform/Color.h"
#include "core/platform/FaceTable.h"
#include "core/platform/PropertyBag.h"
#include "gui/board/DigitSettingsDialog.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/platform/Modal.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <functional>

namespace {

// Wraps the number as a qint16 variant, the type a new cell's default value has; a plain literal
// would make an int variant instead.
QVariant i16(qint16 v)
{
    return QVariant::fromValue(v);
}

// One row of the face table: setup runs on a fresh cell before the value is set, because zero
// mode, shift and zero fill do not redraw the face by themselves.
struct FaceCase
{
    const char *what;
    std::function<void(SevenSegmentCell &)> setup;
    QVariant value;
    const char16_t *expected; // positions from the left; space = only the unlit 8
};

TEST(SevenSegmentCellFace, EdgeCasesReadBackFromThePixels)
{
    // The returned setter captures the mode by value, so it stays valid in the table after this
    // helper has returned.
    auto mode = [](qint16 m) { return [m](SevenSegmentCell &c) { c.setZeroMode(m); }; };
    auto none = [](SevenSegmentCell &) {};
    // The rows show the order of the rules. Modes 1 and 3 show a zero for 0 or empty input, modes
    // 2 and 3 turn -1 into 0, and a space stays blank. Zero fill then pads to a minimum length, so
    // 5 with fill 3 gives 005. Text stands against the right edge, and a shift moves it left; what
    // passes the left edge is lost, so 1234 with shift 1 leaves "234 " and 123 on two digits
    // leaves "23".
    const FaceCase cases[] = {
        {"0, defaults", none, i16(0), u"    "},
        {"0, mode 1", mode(1), i16(0), u"   0"},
        {"-1, mode 0", mode(0), i16(-1), u"  -1"},
        {"-1, mode 1", mode(1), i16(-1), u"  -1"},
        {"-1, mode 2", mode(2), i16(-1), u"   0"},
        {"-1, mode 3", mode(3), i16(-1), u"   0"},
        {"empty, mode 0", mode(0), QString(), u"    "},
        {"empty, mode 1", mode(1), QString(), u"   0"},
        {"empty, mode 2", mode(2), QString(), u"    "},
        {"empty, mode 3", mode(3), QString(), u"   0"},
        {"space, mode 1", mode(1), QStringLiteral(" "), u"    "},
        {"space, mode 3", mode(3), QStringLiteral(" "), u"    "},
        {"text 12, fill 3", [](SevenSegmentCell &c) { c.setFillZero(3); }, QStringLiteral("12"), u" 012"},
        {"5, fill 3", [](SevenSegmentCell &c) { c.setFillZero(3); }, i16(5), u" 005"},
        {"double 9, fill 2", [](SevenSegmentCell &c) { c.setFillZero(2); }, QVariant(9.0), u"  09"},
        {"123, 2 digits", [](SevenSegmentCell &c) { c.setDigitCount(2); }, i16(123), u"23"},
        {"12, shift 1", [](SevenSegmentCell &c) { c.setShift(1); }, i16(12), u" 12 "},
        {"1234, shift 1", [](SevenSegmentCell &c) { c.setShift(1); }, i16(1234), u"234 "},
        {"fare 2340", none, i16(2340), u"2340"},
        {"all eights", none, QStringLiteral("8888"), u"8888"},
        {"board style", [](SevenSegmentCell &c) { c.setFaceStyle(1); }, i16(-7), u"  -7"},
        {"mini style", [](SevenSegmentCell &c) { c.setFaceStyle(2); }, i16(905), u" 905"},
    };
    for (const FaceCase &c : cases) {
        SevenSegmentCell cell;
        c.setup(cell);
        cell.setValue(c.value);
        EXPECT_EQ(probe::read(cell), QString::fromUtf16(c.expected)) << c.what;
        // The cell's own record of lit positions is compared as well as the pixels: if only one of
        // the two checks fails, the fault lies between layout and drawing.
        QString data;
        for (QChar ch : cell.litPositions())
            data.append(ch);
        EXPECT_EQ(data, QString::fromUtf16(c.expected)) << c.what << " (data)";
    }
}

TEST(SevenSegmentCellFace, EverySizeAndFaceLandsOnItsPositions)
{
    // Twelve combinations of size and style, since a glyph that fits its position in one face may
    // spill into the next position in another.
    for (qint16 size : {0, 1, 2, 3}) {
        for (qint16 style : {0, 1, 2}) {
            SevenSegmentCell cell;
            cell.setFaceStyle(style);
            cell.setDigitSize(size);
            cell.setDigitCount(13);
            // Eleven characters, the minus and each of the ten digits, on 13 positions: the text
            // must stand at the right with two blanks before it.
            cell.setValue(QStringLiteral("-1234567890"));
            EXPECT_EQ(probe::read(cell), QStringLiteral("  -1234567890")) << "size " << size << " style " << style;
            // The widget is resized to its digits, without a border: in size 0 a digit is 13
            // pixels wide, so 13 digits take 169 by 20 pixels.
            EXPECT_EQ(cell.size(),
                      QSize(13 * sevenseg::sizeRow(size).digitWidthPx(), sevenseg::sizeRow(size).heightPx()));
        }
    }
}

// The number of pixels that "8" covers fully when nothing can cut it.
int fullPixelsOfEight(const SevenSegmentCell &cell)
{
    // The canvas is much larger than a glyph and the baseline starts at (20, 40), so there is free
    // room on all four sides.
    QImage img(64, 80, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        // The inner block ends the painter before the pixels are read below.
        QPainter p(&img);
        p.setFont(probe::faceFont(cell));
        p.setPen(Qt::white);
        p.drawText(QPoint(20, 40), QStringLiteral("8"));
    }
    // Only pure white counts. White on black turns partly covered edge pixels grey, so n is the
    // number of pixels the glyph covers completely.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == qRgb(255, 255, 255);
    return n;
}

// With a single digit the whole face is one position, so the clipping on all four sides shows up
// as missing lit pixels when compared with the unclipped drawing.
TEST(SevenSegmentCellFace, TheEightSitsWholeInTheMiddleOfTheCell)
{
    for (qint16 size : {0, 1, 2, 3}) {
        for (qint16 style : {0, 1, 2}) {
            SevenSegmentCell cell;
            cell.setFaceStyle(style);
            cell.setDigitSize(size);
            cell.setDigitCount(1);
            cell.setValue(QStringLiteral("8"));
            const QImage img = cell.grab().toImage();
            const QRgb lit = colors::toQRgb(cell.litColor());
            const QRgb back = colors::toQRgb(cell.backColor());
            // The start values lie outside the image in the opposite sense, so the first pixel
            // that differs from the background sets both top and bottom.
            int top = img.height(), bottom = -1, count = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    // An exact match with the lit colour means full coverage, the same measure
                    // fullPixelsOfEight uses; blended edge pixels are left out of both counts.
                    if (img.pixel(x, y) == lit)
                        ++count;
                    // Blended edge pixels do count here, because the margins are measured from the
                    // outermost trace of the glyph.
                    if (img.pixel(x, y) != back)
                        top = qMin(top, y), bottom = qMax(bottom, y);
                }
            // Nothing of the glyph is cut by the face's edges …
            EXPECT_EQ(count, fullPixelsOfEight(cell)) << "size " << size << " style " << style;
            // … and it stands in the middle of the height, off the edges where there is room.
            const int above = top, below = img.height() - 1 - bottom;
            // An odd number of free rows cannot be split evenly: with three left over, one side
            // gets 1 and the other 2.
            EXPECT_LE(qAbs(above - below), 1) << "size " << size << " style " << style;
            // A margin on both sides needs at least two free rows. A glyph of 14 rows in a face 15
            // high leaves one, so for it only the centring is checked.
            if (bottom - top + 1 <= img.height() - 2) {
                EXPECT_GT(above, 0) << "size " << size << " style " << style;
                EXPECT_GT(below, 0) << "size " << size << " style " << style;
            }
        }
    }
}

TEST(SevenSegmentCellFace, LitCharactersLeaveTheRestOfTheEightVisible)
{
    SevenSegmentCell cell;
    // A 1 lights two of the seven segments, which leaves most of the unlit 8 open to inspection.
    cell.setValue(i16(1));
    const QImage img = cell.grab().toImage();
    // Where the 8 has segments that the lit 1 does not touch, the unlit colour
    // stays: the drawing is transparent.
    const QImage eight = probe::coverage(cell, u'8');
    // In the coverage images the red channel tells how far a glyph covers a pixel: 255 is full, 0
    // is untouched.
    const QImage one = probe::coverage(cell, u'1');
    int unlitLeft = 0, oneLit = 0;
    for (int y = 0; y < eight.height(); ++y)
        for (int x = 0; x < eight.width(); ++x) {
            // The 1 stands in the last of four positions, which starts at 3 × 13 = 39 pixels from
            // the left.
            const QRgb px = img.pixel(39 + x, y);
            // Pixels that either glyph covers in part are skipped, since their colour is a blend
            // and equals neither the lit nor the unlit colour.
            if (qRed(eight.pixel(x, y)) == 255 && qRed(one.pixel(x, y)) == 0) {
                EXPECT_EQ(px, colors::toQRgb(cell.unlitColor())) << x << "," << y;
                ++unlitLeft;
            }
            if (qRed(one.pixel(x, y)) == 255) {
                EXPECT_EQ(px, colors::toQRgb(cell.litColor())) << x << "," << y;
                ++oneLit;
            }
        }
    // These two counts keep the test from passing when the loop has compared nothing, for instance
    // with blank coverage images.
    EXPECT_GT(unlitLeft, oneLit);
    EXPECT_GE(oneLit, 8);
    EXPECT_EQ(probe::readPosition(cell, img, 3), QChar(u'1'));
}

TEST(SevenSegmentCellFace, ColoursOfTheFace)
{
    SevenSegmentCell cell;
    // The value comes first on purpose: a colour setter must redraw the face without another
    // setValue, unlike zero mode, shift and zero fill.
    cell.setValue(i16(8));
    cell.setBackColor(colors::rgb(0, 0, 64));
    cell.setUnlitColor(colors::rgb(40, 40, 40));
    cell.setLitColor(colors::rgb(255, 0, 0));
    const QImage img = cell.grab().toImage();
    // The corner pixel lies outside the glyphs, so it shows the plain back colour.
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 64));
    EXPECT_EQ(probe::read(cell), QStringLiteral("   8"));
    EXPECT_EQ(cell.backColor(), colors::rgb(0, 0, 64));
}

TEST(SevenSegmentCellFace, ThreeVisiblyDifferentFaces)
{
    // The style number is also the index into this array, so the styles must stay 0 to 2.
    QImage faces[3];
    for (qint16 style : {0, 1, 2}) {
        SevenSegmentCell cell;
        cell.setFaceStyle(style);
        cell.setValue(i16(1234));
        faces[style] = cell.grab().toImage();
    }
    // Walks the pixels by the size of a, so both images must be equally large; here each is the
    // default 52 by 20.
    auto differing = [](const QImage &a, const QImage &b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    };
    // More than 20 of 1040 pixels must differ, so a few stray edge pixels do not pass for another
    // face.
    EXPECT_GT(differing(faces[0], faces[1]), 20);
    EXPECT_GT(differing(faces[0], faces[2]), 20);
    EXPECT_GT(differing(faces[1], faces[2]), 20);
}

TEST(SevenSegmentCellFace, WholeFactorScalingOnHighDensityScreens)
{
    SevenSegmentCell cell;
    cell.setValue(i16(-45));
    // Twice the pixels with a ratio of 2 gives the same logical size as the cell, as on a
    // high-density screen.
    QImage hi(cell.size() * 2, QImage::Format_RGB32);
    hi.setDevicePixelRatio(2.0);
    // A colour the face does not use, so a pixel that render leaves unpainted fails the
    // comparison.
    hi.fill(Qt::magenta);
    cell.render(&hi);
    // The face itself keeps one pixel per logical pixel. Each must come out as a block of 2 by 2
    // equal pixels: d runs through the offsets (0,0), (1,0), (0,1) and (1,1), and any smoothing
    // would give blended values.
    const QImage &face = cell.face();
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            for (int d = 0; d < 4; ++d)
                ASSERT_EQ(hi.pixel(2 * x + d % 2, 2 * y + d / 2), face.pixel(x, y)) << x << "," << y;
}

// Positions are multiples of the digit width, so a glyph with another advance would drift away
// from the unlit 8 beneath it as the text gets longer.
TEST(SegmentFaces, AdvanceEqualsTheDigitWidthOfEachSizeRow)
{
    const faces::Face all[] = {faces::Face::SegmentFontA, faces::Face::SegmentFontB, faces::Face::SegmentFontC};
    // Same order as the faces above; the loop uses one index for both arrays.
    const char *families[] = {"DSEG7 Classic", "DSEG7 Modern", "DSEG7 Classic Mini"};
    for (int f = 0; f < 3; ++f) {
        for (int row = 0; row < 4; ++row) {
            for (bool bold : {true, false}) {
                const QFont font = faces::segmentFont(all[f], row, bold);
                // QFontInfo names the font really in use, so this catches a missing family that Qt
                // has silently replaced with another.
                EXPECT_EQ(QFontInfo(font).family(), QString::fromUtf8(families[f]));
                const QFontMetrics m(font);
                const int width = sevenseg::sizeRow(static_cast<qint16>(row)).digitWidthPx();
                // The minus and the "!" must be as wide as the digits, or mixed text would leave
                // its positions.
                for (QChar c : QStringLiteral("0123456789-!8"))
                    EXPECT_EQ(m.horizontalAdvance(c), width)
                        << families[f] << " row " << row << " bold " << bold << " char " << QString(c).toStdString();
                // The glyph of "8" fits the cell's height.
                EXPECT_LE(m.tightBoundingRect(QStringLiteral("8")).height(),
                          sevenseg::sizeRow(static_cast<qint16>(row)).heightPx());
            }
        }
    }
}

// One row of the table of corrections: set changes a fresh cell, get reads back a single number,
// which may be a property or a measure of the widget.
struct Correction
{
    const char *what;
    std::function<void(SevenSegmentCell &)> set;
    std::function<int(const SevenSegmentCell &)> get;
    int expected;
};

TEST(SevenSegmentCellProperties, SettersCorrectTheirValues)
{
    // Shift is held between 0 and one less than the digit count, and zero fill at no more than the
    // digit count, with no lower limit. Zero modes above 3 become 0, while -1 passes. Digit counts
    // outside 1 to 15 become 4. The row that sets 2 digits before 0 proves a real resize, since 52
    // is also the starting width. The rows for digit sizes 2 and 3 pack width × 100 + height: 7629
    // means 76 by 29.
    const Correction cases[] = {
        {"Shift 9 with 4 digits", [](SevenSegmentCell &c) { c.setShift(9); },
         [](const SevenSegmentCell &c) { return c.shift(); }, 3},
        {"Shift -2", [](SevenSegmentCell &c) { c.setShift(-2); }, [](const SevenSegmentCell &c) { return c.shift(); },
         0},
        {"Shift 2", [](SevenSegmentCell &c) { c.setShift(2); }, [](const SevenSegmentCell &c) { return c.shift(); }, 2},
        {"Zero fill 6 with 4 digits", [](SevenSegmentCell &c) { c.setFillZero(6); },
         [](const SevenSegmentCell &c) { return c.fillZero(); }, 4},
        {"Zero fill -3 is kept", [](SevenSegmentCell &c) { c.setFillZero(-3); },
         [](const SevenSegmentCell &c) { return c.fillZero(); }, -3},
        {"Zero mode 7", [](SevenSegmentCell &c) { c.setZeroMode(7); },
         [](const SevenSegmentCell &c) { return c.zeroMode(); }, 0},
        {"Zero mode 4", [](SevenSegmentCell &c) { c.setZeroMode(4); },
         [](const SevenSegmentCell &c) { return c.zeroMode(); }, 0},
        {"Zero mode 3", [](SevenSegmentCell &c) { c.setZeroMode(3); },
         [](const SevenSegmentCell &c) { return c.zeroMode(); }, 3},
        {"Zero mode -1 passes", [](SevenSegmentCell &c) { c.setZeroMode(-1); },
         [](const SevenSegmentCell &c) { return c.zeroMode(); }, -1},
        {"0 digits", [](SevenSegmentCell &c) { c.setDigitCount(0); },
         [](const SevenSegmentCell &c) { return c.digitCount(); }, 4},
        {"16 digits", [](SevenSegmentCell &c) { c.setDigitCount(16); },
         [](const SevenSegmentCell &c) { return c.digitCount(); }, 4},
        {"-3 digits", [](SevenSegmentCell &c) { c.setDigitCount(-3); },
         [](const SevenSegmentCell &c) { return c.digitCount(); }, 4},
        {"15 digits", [](SevenSegmentCell &c) { c.setDigitCount(15); },
         [](const SevenSegmentCell &c) { return c.digitCount(); }, 15},
        {"0 digits resizes to 4 positions", [](SevenSegmentCell &c) { c.setDigitCount(2), c.setDigitCount(0); },
         [](const SevenSegmentCell &c) { return c.width(); }, 52},
        {"15 digits width", [](SevenSegmentCell &c) { c.setDigitCount(15); },
         [](const SevenSegmentCell &c) { return c.width(); }, 195},
        {"Digit size 9", [](SevenSegmentCell &c) { c.setDigitSize(9); },
         [](const SevenSegmentCell &c) { return c.digitSize(); }, 0},
        {"Digit size 9 width", [](SevenSegmentCell &c) { c.setDigitSize(9); },
         [](const SevenSegmentCell &c) { return c.width(); }, 52},
        {"Digit size 9 height", [](SevenSegmentCell &c) { c.setDigitSize(9); },
         [](const SevenSegmentCell &c) { return c.height(); }, 20},
        {"Digit size 2", [](SevenSegmentCell &c) { c.setDigitSize(2); },
         [](const SevenSegmentCell &c) { return c.width() * 100 + c.height(); }, 7629},
        {"Digit size 3", [](SevenSegmentCell &c) { c.setDigitSize(3); },
         [](const SevenSegmentCell &c) { return c.width() * 100 + c.height(); }, 4415},
        {"Face style kept", [](SevenSegmentCell &c) { c.setFaceStyle(7); },
         [](const SevenSegmentCell &c) { return c.faceStyle(); }, 7},
        {"Shift under a restored digit count of -32768",
         [](SevenSegmentCell &c) {
             // Restoring skips the corrections, so the digit count really is -32768. One less does
             // not fit a qint16; wrapped round to 32767 it would let the shift of 5 through
             // instead of giving 0.
             c.readProperties(PropertyBag{{QStringLiteral("Keta"), i16(-32768)}});
             c.setShift(5);
         },
         [](const SevenSegmentCell &c) { return c.shift(); }, 0},
        {"Shift follows a smaller digit count", [](SevenSegmentCell &c) { c.setDigitCount(2), c.setShift(3); },
         [](const SevenSegmentCell &c) { return c.shift(); }, 1},
    };
    for (const Correction &c : cases) {
        // Each row relies on the defaults of a new cell, above all its 4 digits.
        SevenSegmentCell cell;
        c.set(cell);
        EXPECT_EQ(c.get(cell), c.expected) << c.what;
    }
}

TEST(SevenSegmentCellProperties, DigitCountUsesTheSizeRowAsItIs)
{
    SevenSegmentCell cell;
    // Size 7 gets in only by restoring; setDigitSize would have turned it into 0.
    cell.readProperties(PropertyBag{{QStringLiteral("DegitSize"), i16(7)}});
    cell.setDigitCount(2);
    // Changing the digit count leaves the odd size number alone, yet measures the cell as size 0
    // does: 2 × 13 = 26 wide and 20 high.
    EXPECT_EQ(cell.digitSize(), 7);
    EXPECT_EQ(cell.size(), QSize(26, 20));
}

TEST(SevenSegmentCellProperties, SettingsWithoutRedrawWaitForTheValue)
{
    SevenSegmentCell cell;
    cell.setValue(i16(5));
    const QImage before = cell.grab().toImage();
    // These three setters store their value and leave the drawn face as it was.
    cell.setZeroMode(1);
    cell.setShift(1);
    cell.setFillZero(2);
    EXPECT_EQ(cell.grab().toImage(), before);
    EXPECT_EQ(probe::read(cell), QStringLiteral("   5"));
    // Setting the same value again must still redraw, so setValue may not return early on an equal
    // value. The 5 is then padded to 05 and moved one position left.
    cell.setValue(cell.value());
    EXPECT_EQ(probe::read(cell), QStringLiteral(" 05 "));
}

TEST(SevenSegmentCellProperties, HiddenCellsDrawTheirLatestStateWhenLookedAt)
{
    // A hidden cell only notes that its face is out of date; whatever it is
    // asked for later (its face, a paint) shows the last state, as a cell
    // that drew each change at once does.
    auto changes = [](SevenSegmentCell &c) {
        // The calls mix colours, style, digit count and values, so a face drawn late must combine
        // the last of each and not depend on the steps between.
        c.setFaceStyle(1);
        c.setValue(i16(230));
        c.setBackColor(0x202020);
        c.setDigitCount(5);
        c.setLitColor(0x00ff00);
        c.setValue(QStringLiteral("-45"));
    };
    QWidget window;
    auto *shown = new SevenSegmentCell(&window);
    // Qt shows a child along with its parent if it exists by then; one created after this call
    // would stay hidden and miss the path under test.
    window.show();
    ASSERT_TRUE(shown->isVisible());
    changes(*shown);
    SevenSegmentCell hidden;
    // Without this check both cells could take the same drawing path and the comparison would
    // prove nothing.
    ASSERT_FALSE(hidden.isVisible());
    changes(hidden);
    EXPECT_EQ(hidden.face(), shown->face());
    EXPECT_EQ(probe::read(hidden), QStringLiteral("  -45"));

    // Cleared while out of date: the background alone, not the old digits.
    SevenSegmentCell cleared;
    cleared.setValue(i16(88));
    // The 88 has not been drawn yet. The reset must cancel that pending drawing too, or face()
    // would bring the digits back.
    cleared.resetProperties();
    QImage background(cleared.face().size(), QImage::Format_RGB32);
    // 8421504 is the default back colour, a medium grey, to which the reset returns.
    background.fill(colors::toQColor(8421504));
    EXPECT_EQ(cleared.face(), background);

    // Shown after hidden changes, then changed again: painted right both times.
    SevenSegmentCell later;
    later.setValue(i16(7));
    later.show();
    EXPECT_EQ(probe::read(later), QStringLiteral("   7"));
    // The cell is visible by now, so this change goes the direct way, after the first one had to
    // wait.
    later.setValue(i16(1234));
    EXPECT_EQ(probe::read(later), QStringLiteral("1234"));
}

TEST(SevenSegmentCellProperties, ValueIsStoredAsGiven)
{
    SevenSegmentCell cell;
    cell.setZeroMode(1);
    cell.setFillZero(3);
    // The empty text is stored untouched although it shows as zeros: mode 1 makes it a 0 and fill
    // 3 pads it to 000.
    cell.setValue(QString());
    EXPECT_EQ(cell.value(), QVariant(QString()));
    EXPECT_EQ(probe::read(cell), QStringLiteral(" 000"));
    cell.setValue(QVariant(12.0));
    // The type is compared because equality of QVariants converts between number types and would
    // not notice a 12 stored as an integer.
    EXPECT_EQ(cell.value().typeId(), QMetaType::Double);
}

TEST(SevenSegmentCellProperties, EverySetterReportsItsProperty)
{
    SevenSegmentCell cell;
    // The spy records each signal with its arguments; the first one is the property's name.
    QSignalSpy spy(&cell, &SevenSegmentCell::propertyChanged);
    cell.setUnlitColor(1);
    cell.setLitColor(2);
    cell.setFillZero(1);
    cell.setZeroMode(1);
    cell.setShift(1);
    // This call and the next two repeat the defaults, and they must report all the same: the
    // signal does not depend on a change.
    cell.setDigitCount(4);
    cell.setDigitSize(0);
    cell.setFaceStyle(0);
    cell.setValue(1);
    cell.setUserSettable(false);
    cell.setBackColor(3);
    QStringList names;
    for (const auto &args : spy)
        names << args.at(0).toString();
    // The names must arrive once each and in call order. Keta and DegitSize are also keys that
    // readProperties takes, so their spelling must stay as it is.
    EXPECT_EQ(names, (QStringList{QStringLiteral("BaseForeColor"), QStringLiteral("DegitForeColor"),
                                  QStringLiteral("FillZero"), QStringLiteral("ZeroMode"), QStringLiteral("Shift"),
                                  QStringLiteral("Keta"), QStringLiteral("DegitSize"), QStringLiteral("DegitStyle"),
                                  QStringLiteral("Value"), QStringLiteral("UserSet"), QStringLiteral("BackColor")}));
}

TEST(SevenSegmentCellReset, LitOrUnlitKeepingTheThreeSettings)
{
    for (bool lit : {true, false}) {
        SevenSegmentCell cell;
        cell.setValue(i16(12));
        cell.setZeroMode(3);
        cell.setShift(2);
        cell.setFillZero(3);
        // The reset draws past the three settings. Through the normal rules, an empty value with
        // mode 3, fill 3 and shift 2 would show "00  ", and 8888 would show "88  ".
        cell.resetDigits(lit);
        EXPECT_EQ(probe::read(cell), lit ? QStringLiteral("8888") : QStringLiteral("    "));
        EXPECT_EQ(cell.value(), lit ? QVariant(QStringLiteral("8888")) : QVariant(QString()));
        EXPECT_EQ(cell.zeroMode(), 3);
        EXPECT_EQ(cell.shift(), 2);
        EXPECT_EQ(cell.fillZero(), 3);
    }
    // The number of eights follows the digit count and is not fixed at four.
    SevenSegmentCell wide;
    wide.setDigitCount(7);
    wide.resetDigits(true);
    EXPECT_EQ(probe::read(wide), QStringLiteral("8888888"));
}

TEST(SevenSegmentCellPersistence, RestoringDrawsOnlyTheBackground)
{
    SevenSegmentCell cell;
    cell.setValue(i16(88));
    // The cell already shows 88, so the restored state has old digits to remove.
    cell.readProperties(PropertyBag{{QStringLiteral("BackColor"), colors::rgb(10, 20, 30)},
                                    {QStringLiteral("Value"), i16(12)},
                                    {QStringLiteral("Shift"), i16(2)},
                                    {QStringLiteral("FillZero"), i16(6)},
                                    {QStringLiteral("ZeroMode"), i16(7)}});
    const QImage img = cell.grab().toImage();
    // Not even the unlit eights may appear: after restoring, the face stays plain until a value is
    // set.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.pixel(x, y), qRgb(10, 20, 30)) << x << "," << y;
    // Restored values are taken without corrections.
    EXPECT_EQ(cell.fillZero(), 6);
    EXPECT_EQ(cell.zeroMode(), 7);
    EXPECT_EQ(cell.value().toInt(), 12);
    // Setting the restored value draws it with the restored settings: the 12 moves two positions
    // left, and the padding zeros fall off the left edge.
    cell.setValue(cell.value());
    EXPECT_EQ(probe::read(cell), QStringLiteral("12  "));
}

TEST(SevenSegmentCellPersistence, KeysOrderAndDefaults)
{
    SevenSegmentCell cell;
    PropertyBag defaults;
    cell.writeProperties(defaults);
    // A property at its default is not written, so an untouched cell leaves the bag empty.
    EXPECT_TRUE(defaults.keys().isEmpty());

    // The setters run in another order than the keys expected below, BackColor first here and last
    // there, so the order must come from writeProperties.
    cell.setBackColor(1);
    cell.setDigitCount(6);
    cell.setUnlitColor(2);
    cell.setUserSettable(false);
    cell.setValue(QStringLiteral("5"));
    cell.setShift(1);
    PropertyBag bag;
    cell.writeProperties(bag);
    EXPECT_EQ(bag.keys(),
              (QStringList{QStringLiteral("BaseForeColor"), QStringLiteral("Shift"), QStringLiteral("Keta"),
                           QStringLiteral("Value"), QStringLiteral("UserSet"), QStringLiteral("BackColor")}));

    SevenSegmentCell copy;
    copy.readProperties(bag);
    EXPECT_EQ(copy.backColor(), 1);
    EXPECT_EQ(copy.digitCount(), 6);
    // Restoring the digit count also resizes the widget: 6 × 13 = 78.
    EXPECT_EQ(copy.width(), 78);
    EXPECT_EQ(copy.unlitColor(), 2);
    EXPECT_FALSE(copy.userSettable());
    EXPECT_EQ(copy.value(), QVariant(QStringLiteral("5")));
    EXPECT_EQ(copy.shift(), 1);
    // The bag has no key for the lit colour, so the copy keeps the default.
    EXPECT_EQ(copy.litColor(), 7525112);
}

// Defaults are left out when a cell is written, so a stored cell takes them from here on loading.
// Changing one of these numbers changes the look or behaviour of cells stored earlier.
TEST(SevenSegmentCellPersistence, NewInstanceDefaults)
{
    SevenSegmentCell cell;
    EXPECT_EQ(cell.unlitColor(), 9868950);
    EXPECT_EQ(cell.litColor(), 7525112);
    EXPECT_EQ(cell.backColor(), 8421504);
    EXPECT_EQ(cell.fillZero(), 0);
    EXPECT_EQ(cell.zeroMode(), 0);
    EXPECT_EQ(cell.shift(), 0);
    EXPECT_EQ(cell.digitCount(), 4);
    EXPECT_EQ(cell.digitSize(), 0);
    EXPECT_EQ(cell.faceStyle(), 0);
    // The type matters as well as the number: a new cell holds a qint16, not an empty variant.
    EXPECT_EQ(cell.value(), QVariant::fromValue<qint16>(0));
    EXPECT_TRUE(cell.userSettable());
    EXPECT_EQ(cell.size(), QSize(52, 20));
}

TEST(SevenSegmentCellEvents, DoubleClickRaisesDoubleClicked)
{
    SevenSegmentCell cell;
    QSignalSpy spy(&cell, &SevenSegmentCell::doubleClicked);
    QTest::mouseDClick(&cell, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(spy.count(), 1);
    // The count stays at 1, because a double click with the right button raises nothing.
    QTest::mouseDClick(&cell, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(spy.count(), 1);
}

// Handlers wait in a list shared by the tests, so it is emptied after each one; a handler left
// over from a failed test would otherwise answer the next dialog.
class CellDigitSettingsDialog : public ::testing::Test
{
protected:
    void TearDown() override { modal::clearPending(); }
};

TEST_F(CellDigitSettingsDialog, ConfirmedValuesAreStoredAndDrawn)
{
    SevenSegmentCell cell;
    cell.setValue(i16(7));
    QSignalSpy changes(&cell, &SevenSegmentCell::propertyChanged);
    QWidget *owner = nullptr;
    // The handler stands in for the user and must be in place before the dialog opens. It fills in
    // the fields, and what it returns becomes the result of the dialog.
    modal::pushHandler([&owner](QDialog &d) {
        owner = d.parentWidget();
        // A cast to a reference throws if another kind of dialog was opened, so the test fails at
        // once.
        auto &dlg = dynamic_cast<DigitSettingsDialog &>(d);
        dlg.zeroModeOption(1)->setChecked(true);
        dlg.shiftBox()->setValue(1);
        dlg.fillZeroBox()->setValue(2);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(cell.openSettingsDialog(), 1);
    EXPECT_EQ(owner, &cell) << "the cell owns its dialog";
    EXPECT_EQ(cell.zeroMode(), 1);
    EXPECT_EQ(cell.shift(), 1);
    EXPECT_EQ(cell.fillZero(), 2);
    // Values confirmed in the dialog are stored without propertyChanged, whereas the setters would
    // have reported each of them.
    EXPECT_EQ(changes.count(), 0);
    // Confirming redraws at once, with no further setValue: 7 is padded to 07 and moved one
    // position left.
    EXPECT_EQ(probe::read(cell), QStringLiteral(" 07 "));
}

TEST_F(CellDigitSettingsDialog, CancelHandsBackWhatTheCellHadUncorrected)
{
    SevenSegmentCell cell;
    // Both values lie outside what the setters or a digit count of 4 would suggest, which shows
    // whether cancelling passes them through a correction.
    cell.readProperties(PropertyBag{{QStringLiteral("Shift"), i16(9)}, {QStringLiteral("FillZero"), i16(-2)}});
    modal::pushHandler([](QDialog &d) {
        auto &dlg = dynamic_cast<DigitSettingsDialog &>(d);
        // A change made before cancelling must not reach the cell.
        dlg.shiftBox()->setValue(0);
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(cell.openSettingsDialog(), 0);
    // A shift of 9 would have become 3 in setShift, so it must have come back by a path without
    // corrections.
    EXPECT_EQ(cell.shift(), 9);
    EXPECT_EQ(cell.fillZero(), -2);
    // openSettingsDialog renders the stored value: 0 in zero mode 0 shows nothing lit.
    EXPECT_EQ(probe::read(cell), QStringLiteral("    "));
}

} // namespace
