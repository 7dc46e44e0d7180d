// The stop-name control as a widget: properties, stored properties, the
// strip's pixels, and the scroll driven frame by frame on a test clock.
#include "TestSupport.h"
#include "chimei/ChimeiCtl_B.h"
#include "chimei/DotCell.h"
#include "platform/Clock.h"
#include "platform/Color.h"
#include "platform/PropertyBag.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>

using Phase = chimei::ChimeiScroll::Phase;

namespace {

using testsupport::u;

// Checks the stop-name control from its stored properties down to single pixels. SetChimei draws a
// name onto the strip, an image shown through the viewport. A short name stands still, while a
// long one makes the strip taller, rests below the viewport and then rises as advanceFrame turns
// elapsed time into passes. The fixture installs a manual clock, so a test first moves the time
// and then runs a frame, and each position can be worked out exactly.
const QString kLong = QString::fromUtf16(u"市立中央病院前"); // seven cells, 224 rows
// Differs from the default background and dot colours, so a pixel of this colour can only come
// from a later set call.
constexpr qint32 kRed = vbcolor::rgb(200, 0, 0);

// Holds one control and the clock that drives it. The members are built before SetUp runs, so ctl
// is created before the test clock is installed.
class ChimeiCtlTest : public ::testing::Test
{
protected:
    void SetUp() override { Clock::setInstance(&clock); }
    // Must run before the clock member is destroyed, or the global instance would point at a dead
    // object.
    void TearDown() override { Clock::setInstance(nullptr); }

    // Follows the current ForeColor. After a colour change, litRows no longer finds dots drawn in
    // the old colour.
    QRgb fore() const { return vbcolor::toQRgb(ctl.ForeColor()); }
    QRgb back() const { return vbcolor::toQRgb(ctl.BackColor()); }

    // Strip rows that hold a lit dot.
    QList<int> litRows(const QImage &img) const
    {
        QList<int> out;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == fore()) {
                    out << y;
                    // One lit pixel is enough, so each row is listed once and the list stays in
                    // ascending order.
                    break;
                }
        return out;
    }
    bool stripIsBlank() const
    {
        // Compares with the current BackColor over the strip's full height, including rows that
        // lie outside the viewport.
        const QImage &s = ctl.strip();
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if (s.pixel(x, y) != back())
                    return false;
        return true;
    }
    // Takes an absolute clock reading, not a step: frameAt(1500) with the clock at 1000 advances
    // it by 500. Times within a test therefore have to rise.
    void frameAt(qint64 ms)
    {
        clock.advance(ms - clock.monotonicMs());
        ctl.advanceFrame();
    }

    ManualClock clock;
    ChimeiCtl_B ctl;
};

} // namespace

TEST_F(ChimeiCtlTest, StartsAtTheDefaults)
{
    EXPECT_EQ(ctl.BackColor(), 8421504);
    EXPECT_EQ(ctl.ForeColor(), 48895);
    EXPECT_EQ(ctl.Speed(), 5);
    EXPECT_EQ(ctl.ScrollStartWait(), 1500);
    EXPECT_EQ(ctl.Mode(), 2);
    EXPECT_EQ(ctl.Appearance(), 1);
    EXPECT_EQ(ctl.FontMode(), 0);
    EXPECT_FALSE(ctl.FontBold());
    EXPECT_FALSE(ctl.ScrollStop());
    EXPECT_EQ(ctl.size(), QSize(35, 192));
    // The viewport is one column wider than the control and the strip one wider again, so only the
    // strip's first 35 columns can be seen.
    EXPECT_EQ(ctl.viewport()->geometry(), QRect(0, 0, 36, 192));
    EXPECT_EQ(ctl.viewport()->objectName(), QStringLiteral("Picture2"));
    EXPECT_EQ(ctl.strip().size(), QSize(37, 192));
    EXPECT_TRUE(stripIsBlank());
    EXPECT_FALSE(ctl.frameTimerActive());
}

TEST_F(ChimeiCtlTest, StoredPropertiesWriteOnlyWhatDiffersFromTheDefault)
{
    PropertyBag empty;
    ctl.WriteProperties(empty);
    EXPECT_TRUE(empty.keys().isEmpty());

    // Each value differs from its default, so all eight keys must be written. The list comparison
    // below also fixes their order.
    ctl.setBackColor(1);
    ctl.setForeColor(2);
    ctl.setSpeed(3);
    ctl.setScrollStartWait(4);
    ctl.setMode(0);
    ctl.setAppearance(0);
    ctl.setFontMode(4);
    ctl.setFontBold(true);
    PropertyBag all;
    ctl.WriteProperties(all);
    const QStringList keys = {QStringLiteral("BackColor"), QStringLiteral("ForeColor"), QStringLiteral("Speed"), QStringLiteral("ScrollStartWait"), QStringLiteral("Mode"), QStringLiteral("Appearance"),
                              QStringLiteral("FontMode"), QStringLiteral("FontBold")};
    EXPECT_EQ(all.keys(), keys);

    ChimeiCtl_B copy;
    copy.ReadProperties(all);
    EXPECT_EQ(copy.BackColor(), 1);
    EXPECT_EQ(copy.ForeColor(), 2);
    EXPECT_EQ(copy.Speed(), 3);
    EXPECT_EQ(copy.ScrollStartWait(), 4);
    EXPECT_EQ(copy.Mode(), 0);
    EXPECT_EQ(copy.Appearance(), 0);
    EXPECT_EQ(copy.FontMode(), 4);
    EXPECT_TRUE(copy.FontBold());
    EXPECT_EQ(copy.viewport()->size(), QSize(36, 192)); // reading the appearance does not resize

    // Missing keys read as the defaults.
    copy.ReadProperties(PropertyBag());
    EXPECT_EQ(copy.BackColor(), 8421504);
    EXPECT_EQ(copy.Speed(), 5);
    EXPECT_EQ(copy.Appearance(), 1);
    EXPECT_FALSE(copy.FontBold());
}

TEST_F(ChimeiCtlTest, BoardInstanceKeysAreCaseBlind)
{
    // The keys are matched whatever their case, but written back in the control's own spelling, as
    // the next key list shows.
    ctl.ReadProperties(PropertyBag{{QStringLiteral("forecolor"), 8438015}, {QStringLiteral("APPEARANCE"), 0}});
    EXPECT_EQ(ctl.ForeColor(), 8438015);
    EXPECT_EQ(ctl.Appearance(), 0);
    EXPECT_EQ(ctl.BackColor(), 8421504);
    PropertyBag out;
    ctl.WriteProperties(out);
    EXPECT_EQ(out.keys(), (QStringList{QStringLiteral("ForeColor"), QStringLiteral("Appearance")}));
    // The fallbacks given to read, here 0 and below 1, differ from the expected values, so a
    // missing key would fail the test.
    EXPECT_EQ(out.read(QStringLiteral("ForeColor"), 0).toInt(), 8438015);
    EXPECT_EQ(out.read(QStringLiteral("Appearance"), 1).toInt(), 0);
}

TEST_F(ChimeiCtlTest, BadStoredValuesReadAsDefaults)
{
    // 100000 is more than a 16-bit integer holds and the text is no number. Each bad value falls
    // back on its own, and the good wait of 250 is still taken.
    ctl.ReadProperties(PropertyBag{{QStringLiteral("Speed"), 100000}, {QStringLiteral("Mode"), QStringLiteral("close")}, {QStringLiteral("ScrollStartWait"), 250}});
    EXPECT_EQ(ctl.Speed(), 5);
    EXPECT_EQ(ctl.Mode(), 2);
    EXPECT_EQ(ctl.ScrollStartWait(), 250);
}

TEST_F(ChimeiCtlTest, InitPropertiesResetsTheControlsOwnFields)
{
    ctl.setSpeed(9);
    ctl.setScrollStartWait(9);
    ctl.setMode(9);
    ctl.setFontMode(3);
    ctl.setFontBold(true);
    ctl.InitProperties();
    EXPECT_EQ(ctl.Speed(), 5);
    EXPECT_EQ(ctl.ScrollStartWait(), 1500);
    EXPECT_EQ(ctl.Mode(), 2);
    EXPECT_EQ(ctl.FontMode(), 0);
    EXPECT_FALSE(ctl.FontBold());
}

TEST_F(ChimeiCtlTest, StaticNamesStandCentredAndShowOnScreen)
{
    struct Case { const char16_t *name; qint16 mode; int first, last; };
    // A cell covers 31 rows, 16 dots at a pitch of 2. One cell starts at (192 - 32) / 2 = 80 and
    // ends at 110. Two cells in mode 2 start at 48 and 112, in mode 0 at 32 and 128.
    const Case cases[] = {
        {u"駅", 2, 80, 110},
        {u"駅前", 2, 48, 142},
        {u"駅前", 0, 32, 158},
        {u"系統選別中", 2, 4, 186},
        {u"A", 2, 0, 30},          // one byte: row 0
        {u"駅A", 2, 80, 110},      // both slices on row 80
    };
    for (const Case &c : cases) {
        ctl.setMode(c.mode);
        ctl.SetChimei(u(c.name));
        const QList<int> rows = litRows(ctl.strip());
        ASSERT_FALSE(rows.isEmpty()) << u(c.name).toStdString();
        // The limits are bounds and not exact rows, because a character may leave the outer rows
        // of its cell dark.
        EXPECT_GE(rows.first(), c.first) << u(c.name).toStdString();
        EXPECT_LE(rows.last(), c.last) << u(c.name).toStdString();
        EXPECT_EQ(ctl.stripTop(), 0.0);
        EXPECT_TRUE(ctl.ScrollStop());
        EXPECT_FALSE(ctl.frameTimerActive());
        // On screen, the control shows the strip's first 35 columns as they are.
        const QImage shot = ctl.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shot.size(), QSize(35, 192));
        EXPECT_EQ(shot, ctl.strip().copy(0, 0, 35, 192)) << u(c.name).toStdString();
    }
}

TEST_F(ChimeiCtlTest, ThirteenBytesStandStillAndTheSeventhSliceIsNotSeen)
{
    // Six full-width characters make 12 bytes and the A is the thirteenth. The strip keeps its
    // height of six cells, 6 × 32 = 192, so the seventh slice has no room and the picture equals
    // that of the six characters alone.
    ctl.SetChimei(u(u"市立中央病院A"));
    EXPECT_EQ(ctl.strip().height(), 192);
    EXPECT_EQ(ctl.stripTop(), 0.0);
    EXPECT_FALSE(ctl.frameTimerActive());
    ChimeiCtl_B six;
    six.SetChimei(u(u"市立中央病院"));
    EXPECT_EQ(ctl.strip(), six.strip());
}

TEST_F(ChimeiCtlTest, SetChimeiDrawsEachSliceWithDrawDot16)
{
    ctl.setFontMode(1);
    ctl.SetChimei(u(u"申ー。"));
    ChimeiCtl_B byHand;
    byHand.setFontMode(1);
    // Three cells in mode 2 stand 64 rows apart, at 16, 80 and 144, which leaves 16 rows free at
    // either end.
    byHand.DrawDot16(2, 16, u(u"申"));
    byHand.DrawDot16(2, 80, u(u"ー"));
    byHand.DrawDot16(2, 144, u(u"。"));
    EXPECT_EQ(ctl.strip(), byHand.strip());
}

TEST_F(ChimeiCtlTest, DrawDot16LightsTheCellsDotsInForeColor)
{
    struct Case { const char16_t *text; int x, y; QRect area; };
    // Widths follow from one-pixel dots at a pitch of 2: 6 dots take 11 pixels, 8 take 15 and 16
    // take 31. The small circle starts at dot column 10, so at x = 2 + 10 × 2 = 22.
    const Case cases[] = {
        {u"。", 2, 0, QRect(22, 0, 11, 11)}, // top-right 6 × 6 dots
        {u"駅", 2, 40, QRect(2, 40, 31, 31)},
        {u"A", 2, 100, QRect(2, 100, 15, 31)}, // a half-width character fills the left half
    };
    for (const Case &c : cases) {
        ChimeiCtl_B w;
        w.DrawDot16(c.x, c.y, u(c.text));
        const QRgb f = vbcolor::toQRgb(w.ForeColor());
        int lit = 0;
        for (int y = 0; y < w.strip().height(); ++y)
            for (int x = 0; x < w.strip().width(); ++x)
                if (w.strip().pixel(x, y) == f) {
                    ++lit;
                    EXPECT_TRUE(c.area.contains(x, y)) << u(c.text).toStdString() << ' ' << x << ',' << y;
                }
        // Without this check a cell with no dots at all would pass the test above.
        EXPECT_GT(lit, 0) << u(c.text).toStdString();
    }
}

TEST_F(ChimeiCtlTest, BackColorBlanksTheDisplayUntilTheNameIsSetAgain)
{
    ctl.SetChimei(u(u"駅前"));
    ASSERT_FALSE(litRows(ctl.strip()).isEmpty());
    // Setting the background refills the strip and does not draw the name again, so a caller has
    // to set the name after the colour.
    ctl.setBackColor(kRed);
    EXPECT_TRUE(stripIsBlank());
    const QImage shot = ctl.grab().toImage();
    EXPECT_EQ(shot.pixel(0, 0), vbcolor::toQRgb(kRed));
    EXPECT_EQ(shot.pixel(20, 100), vbcolor::toQRgb(kRed));
    ctl.SetChimei(u(u"駅前"));
    EXPECT_FALSE(litRows(ctl.strip()).isEmpty());
}

TEST_F(ChimeiCtlTest, ForeColorColoursOnlyLaterDots)
{
    ctl.SetChimei(u(u"駅"));
    const QImage before = ctl.strip();
    ctl.setForeColor(kRed);
    EXPECT_EQ(ctl.strip(), before);
    // Draws in the new colour on rows 0 to 30, clear of the centred character that starts at row
    // 80, so old and new dots can be told apart by row.
    ctl.DrawDot16(2, 0, u(u"駅"));
    bool red = false, old = false;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 37; ++x) {
            red |= ctl.strip().pixel(x, y) == vbcolor::toQRgb(kRed) && y < 31;
            old |= ctl.strip().pixel(x, y) == vbcolor::toQRgb(48895) && y >= 80;
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(old);
}

TEST_F(ChimeiCtlTest, EmptyTextBlanksWithoutTouchingScrollStop)
{
    ctl.SetChimei(u(u"駅"));
    // ScrollStop is already true from the short name and must still be true afterwards. The scroll
    // test further down shows the same call leaving it false.
    ctl.SetChimei(QString());
    EXPECT_TRUE(stripIsBlank());
    EXPECT_EQ(ctl.stripTop(), 0.0);
    EXPECT_TRUE(ctl.ScrollStop());
    EXPECT_FALSE(ctl.frameTimerActive());
}

TEST_F(ChimeiCtlTest, LongNameRestsBelowThenRisesAtFourThousandPassesASecond)
{
    // Starts away from zero to show that the rest is counted from the SetChimei call and not from
    // the clock's origin.
    clock.advance(10000);
    ctl.SetChimei(kLong);
    EXPECT_EQ(ctl.strip().size(), QSize(37, 224));
    // The strip's top begins at the viewport's height, so its first row lies just below the
    // visible part.
    EXPECT_EQ(ctl.stripTop(), 192.0);
    EXPECT_FALSE(ctl.ScrollStop());
    EXPECT_TRUE(ctl.frameTimerActive()); // one wake-up at the rest's end
    EXPECT_EQ(ctl.scrollPhase(), Phase::Resting);
    // Blank during the rest: the strip lies below the viewport.
    const QImage resting = ctl.grab().toImage();
    for (int y = 0; y < 192; y += 7)
        EXPECT_EQ(resting.pixel(10, y), back()) << y;

    frameAt(10000 + 1499);
    EXPECT_EQ(ctl.stripTop(), 192.0);
    frameAt(10000 + 1500);
    EXPECT_EQ(ctl.scrollPhase(), Phase::Moving);
    // A pass moves the strip by Speed / 200 pixels. In 1000 ms there are 4000 passes, 4000 × 5 /
    // 200 = 100 pixels, and the top goes from 192 to 92.
    frameAt(10000 + 1500 + 1000); // Speed 5: 100 px a second
    EXPECT_DOUBLE_EQ(ctl.stripTop(), 92.0);
    frameAt(10000 + 1500 + 1010);
    EXPECT_DOUBLE_EQ(ctl.stripTop(), 91.0);
    frameAt(10000 + 1500 + 1012); // 91 - 0.2: shown at the nearest pixel
    EXPECT_DOUBLE_EQ(ctl.stripTop(), 90.8);
    EXPECT_EQ(ctl.shownTop(), 91);

    // On screen: strip row r at viewport row r + 91.
    const QImage shot = ctl.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // With the top at row 91, 192 - 91 = 101 strip rows are in view.
    EXPECT_EQ(shot.copy(0, 91, 35, 101), ctl.strip().copy(0, 0, 35, 101));
    for (int y = 0; y < 91; y += 5)
        EXPECT_EQ(shot.pixel(10, y), back()) << y;
}

TEST_F(ChimeiCtlTest, WrapsAfterTheStripAndOneViewportHaveGoneByAndRestsAgain)
{
    // The cycle is 192 rows to enter, 224 for the strip and 192 of blank, 608 in all. At 4 passes
    // a millisecond that takes 152 ms.
    ctl.setSpeed(200); // one pixel a pass: 608 passes a cycle
    ctl.SetChimei(kLong);
    frameAt(1500);
    frameAt(1500 + 151);
    EXPECT_DOUBLE_EQ(ctl.stripTop(), 192.0 - 604);
    const QImage gone = ctl.grab().toImage();
    for (int y = 0; y < 192; y += 3)
        EXPECT_EQ(gone.pixel(10, y), back()) << y; // the column stays blank for a viewport height
    frameAt(1500 + 152);
    EXPECT_EQ(ctl.stripTop(), 192.0);
    EXPECT_EQ(ctl.scrollPhase(), Phase::Resting);
    // The second rest counts from the wrap at 1652 and ends at 3152. Ten milliseconds later 40
    // passes have moved the top to 152.
    frameAt(1652 + 1500);
    EXPECT_EQ(ctl.stripTop(), 192.0);
    frameAt(1652 + 1500 + 10);
    EXPECT_DOUBLE_EQ(ctl.stripTop(), 152.0);
}

TEST_F(ChimeiCtlTest, SpeedChangeTakesEffectAtTheNextPass)
{
    ctl.SetChimei(kLong);
    frameAt(1500);
    clock.advance(100); // 400 passes at Speed 5, not yet shown
    // The setter has to settle the time already gone by at the old speed. The first 100 ms give
    // 400 × 5 / 200 = 10 pixels, the next 100 ms give 20, and the top ends at 162.
    ctl.setSpeed(10);
    clock.advance(100); // 400 passes at Speed 10
    ctl.advanceFrame();
    EXPECT_DOUBLE_EQ(ctl.stripTop(), 192.0 - (400 * 5 + 400 * 10) / 200.0);
}

TEST_F(ChimeiCtlTest, ScrollStartWaitChangeTakesEffectAtTheNextRest)
{
    ctl.setSpeed(200);
    ctl.SetChimei(kLong);
    clock.advance(1000);
    ctl.setScrollStartWait(100); // the running rest keeps its 1500 ms
    frameAt(1499);
    EXPECT_EQ(ctl.scrollPhase(), Phase::Resting);
    // The wrap begins a new rest, and this one takes the wait of 100 ms. It ends at 1752, and one
    // millisecond later 4 passes have brought the top to 188.
    frameAt(1500 + 152); // the wrap
    EXPECT_EQ(ctl.scrollPhase(), Phase::Resting);
    frameAt(1652 + 100);
    frameAt(1652 + 101);
    EXPECT_DOUBLE_EQ(ctl.stripTop(), 188.0);
}

TEST_F(ChimeiCtlTest, SpeedZeroBecomesOneWhenTheScrollStarts)
{
    ctl.setSpeed(0);
    ctl.SetChimei(kLong);
    // At speed 0 the strip would never move. The value is raised to 1 when the rest ends, and the
    // property itself then reads 1.
    frameAt(1500);
    EXPECT_EQ(ctl.Speed(), 1);
    frameAt(1600);
    EXPECT_DOUBLE_EQ(ctl.stripTop(), 192.0 - 400 / 200.0);
}

TEST_F(ChimeiCtlTest, NextNameReplacesARunningScroll)
{
    ctl.SetChimei(kLong);
    frameAt(3000);
    ASSERT_LT(ctl.stripTop(), 192.0);

    // A new long name: drawn afresh, below the viewport, with a full rest.
    const QString other = u(u"中央図書館北口前");
    ctl.SetChimei(other);
    ChimeiCtl_B fresh;
    fresh.SetChimei(other);
    // Equal to a control that never showed another name, so nothing of the old drawing is left
    // behind.
    EXPECT_EQ(ctl.strip(), fresh.strip());
    EXPECT_EQ(ctl.stripTop(), 192.0);
    EXPECT_EQ(ctl.scrollPhase(), Phase::Resting);
    // The new rest counts from 3000, when the name was set. It ends at 4500, and 100 ms of
    // movement then give 192 - 10 = 182.
    frameAt(3000 + 1499);
    EXPECT_EQ(ctl.stripTop(), 192.0);
    frameAt(3000 + 1600);
    EXPECT_DOUBLE_EQ(ctl.stripTop(), 182.0);

    // A short name ends it: at the top, no timer.
    ctl.SetChimei(u(u"駅前"));
    EXPECT_EQ(ctl.stripTop(), 0.0);
    EXPECT_TRUE(ctl.ScrollStop());
    EXPECT_EQ(ctl.scrollPhase(), Phase::Idle);
    EXPECT_FALSE(ctl.frameTimerActive());
    // A late frame must not bring the ended scroll back to life.
    frameAt(20000);
    EXPECT_EQ(ctl.stripTop(), 0.0);
    EXPECT_EQ(ctl.strip().height(), 192);
}

TEST_F(ChimeiCtlTest, EmptyTextDuringAScrollBlanksWhileTheScrollGoesOn)
{
    ctl.setSpeed(200);
    ctl.SetChimei(kLong);
    frameAt(1500 + 50);
    // Blanks the strip and puts it at the top for the moment, but the scroll's own timing runs on
    // underneath.
    ctl.SetChimei(QString());
    EXPECT_TRUE(stripIsBlank());
    EXPECT_EQ(ctl.stripTop(), 0.0);
    EXPECT_FALSE(ctl.ScrollStop());
    EXPECT_TRUE(ctl.frameTimerActive());
    EXPECT_EQ(ctl.strip().height(), 224); // the blank strip keeps its height
    // The position again comes from the scroll's start, as if the top had never been 0: 60 ms are
    // 240 passes of one pixel.
    frameAt(1500 + 60);
    EXPECT_DOUBLE_EQ(ctl.stripTop(), 192.0 - 240);
    // The wrap still falls at 152 ms because the cycle length depends on the strip's height, which
    // is kept at 224.
    frameAt(1500 + 152); // the wrap and its rest go on, invisibly
    EXPECT_EQ(ctl.scrollPhase(), Phase::Resting);
    const QImage shot = ctl.grab().toImage();
    for (int y = 0; y < 192; y += 3)
        EXPECT_EQ(shot.pixel(10, y), back()) << y;
    ctl.SetChimei(u(u"駅"));
    EXPECT_EQ(ctl.scrollPhase(), Phase::Idle);
    EXPECT_FALSE(ctl.frameTimerActive());
}

TEST_F(ChimeiCtlTest, FrameTimerMovesTheStrip)
{
    ctl.setScrollStartWait(0);
    ctl.SetChimei(kLong);
    ASSERT_TRUE(ctl.frameTimerActive());
    clock.advance(10);
    // The rest of 0 ms ends at once: the timer's first wake-up runs the 40 passes due.
    for (int i = 0; i < 50 && ctl.stripTop() == 192.0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_DOUBLE_EQ(ctl.stripTop(), 191.0);
    EXPECT_TRUE(ctl.frameTimerActive());
}

TEST_F(ChimeiCtlTest, AppearanceResizesTheViewportAndRedrawsTheBackground)
{
    ctl.SetChimei(u(u"駅"));
    ctl.setAppearance(0);
    // The setter's two sizes both differ from the 36 × 192 the control starts with, so setting
    // Appearance back to 1 does not restore the first size.
    EXPECT_EQ(ctl.viewport()->size(), QSize(35, 185));
    EXPECT_TRUE(stripIsBlank());
    ctl.setAppearance(1);
    EXPECT_EQ(ctl.viewport()->size(), QSize(37, 195));
    // A long name then rests just below the taller viewport.
    ctl.SetChimei(kLong);
    EXPECT_EQ(ctl.stripTop(), 195.0);
}

TEST_F(ChimeiCtlTest, DotsStayCrispOnADoubleDensityScreen)
{
    ctl.SetChimei(u(u"駅前"));
    QImage shot(70, 384, QImage::Format_RGB32);
    // Must be set before rendering, so that the 70 × 384 pixels count as 35 × 192 logical ones.
    shot.setDevicePixelRatio(2.0);
    shot.fill(Qt::black);
    ctl.render(&shot);
    // Every strip pixel becomes a 2 × 2 block of exactly its colour: no blending between dots.
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 35; ++x) {
            const QRgb want = ctl.strip().pixel(x, y);
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    ASSERT_EQ(shot.pixel(2 * x + dx, 2 * y + dy), want) << x << ',' << y;
        }
}

// Sample names on the board's colours in both styles, plain and bold: each
// column shows its dots. With KESTROVA_CHIMEI_SHOTS naming a folder, the
// sheets are saved there for a person to look at.
TEST_F(ChimeiCtlTest, SampleNamesShowInEveryStyle)
{
    const char16_t *names[] = {u"系統選別中", u"駅前（北口）", u"センター前", u"申山→＝。",
                               u"ＪＲ駅前", u"ﾊﾞｽ停AB", u"市立中央病院前"};
    const QString dir = qEnvironmentVariable("KESTROVA_CHIMEI_SHOTS");
    const int scale = 3;
    for (bool bold : {false, true})
        for (qint16 mode : {0, 1}) {
            // Seven slots of 40 pixels, one for each name, with 35 used by the control and 5 left
            // as a gap. A further name needs a wider sheet.
            QImage sheet(7 * 40 * scale, 192 * scale, QImage::Format_RGB32);
            sheet.fill(Qt::black);
            QPainter p(&sheet);
            int i = 0;
            for (const char16_t *n : names) {
                ChimeiCtl_B w;
                w.ReadProperties(PropertyBag{{QStringLiteral("ForeColor"), 8438015}, {QStringLiteral("Appearance"), 0}});
                w.setFontMode(mode);
                w.setFontBold(bold);
                w.setScrollStartWait(0);
                w.SetChimei(u(n));
                // With no rest, 600 ms at Speed 5 move the long name up by 60 pixels. The clock
                // runs on from name to name, which does no harm because each scroll counts from
                // its own SetChimei.
                clock.advance(600); // the long name is part way up
                w.advanceFrame();
                const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
                int lit = 0;
                for (int y = 0; y < shot.height(); ++y)
                    for (int x = 0; x < shot.width(); ++x)
                        lit += shot.pixel(x, y) == vbcolor::toQRgb(8438015) ? 1 : 0;
                EXPECT_GT(lit, 50) << u(n).toStdString() << " mode " << mode << " bold " << bold;
                p.drawImage(QRect(i++ * 40 * scale, 0, 35 * scale, 192 * scale), shot);
            }
            // The painter has to finish before the sheet is saved.
            p.end();
            if (!dir.isEmpty())
                sheet.save(QDir(dir).filePath(
                    QStringLiteral("chimei-mode%1%2.png").arg(mode).arg(bold ? QStringLiteral("-bold") : QString())));
        }
}

int main(int argc, char **argv)
{
    // Widgets need the application object, so it is created before any test builds a control.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
