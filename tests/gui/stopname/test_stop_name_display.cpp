// The stop-name display as a widget: properties, stored properties, the
// strip's pixels, and the scroll driven frame by frame on a test clock.
#include "core/platform/Clock.h"
#include "core/platform/Color.h"
#include "core/platform/PropertyBag.h"
#include "core/stopname/DotCell.h"
#include "gui/stopname/StopNameDisplay.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScreen>

using Phase = stopname::StopNameScroll::Phase;

namespace {

using testsupport::u;

const QString kLong = QString::fromUtf16(u"市立中央病院前"); // seven cells, 224 rows
constexpr qint32 kRed = colors::rgb(200, 0, 0);

class StopNameDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override { Clock::setInstance(&clock); }
    void TearDown() override { Clock::setInstance(nullptr); }

    QRgb fore() const { return colors::toQRgb(display.foreColor()); }
    QRgb back() const { return colors::toQRgb(display.backColor()); }

    // Strip rows that hold a lit dot.
    QList<int> litRows(const QImage &img) const
    {
        QList<int> out;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == fore()) {
                    out << y;
                    break;
                }
        return out;
    }
    bool stripIsBlank() const
    {
        const QImage &s = display.strip();
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if (s.pixel(x, y) != back())
                    return false;
        return true;
    }
    // Frames every 16 ms up to ms, as the frame timer gives them, and one at ms.
    void frameAt(qint64 ms)
    {
        for (; clock.monotonicMs() + 16 < ms; display.advanceFrame())
            clock.advance(16);
        clock.advance(ms - clock.monotonicMs());
        display.advanceFrame();
    }

    ManualClock clock;
    StopNameDisplay display;
};

} // namespace

TEST_F(StopNameDisplayTest, StartsAtTheDefaults)
{
    EXPECT_EQ(display.backColor(), 8421504);
    EXPECT_EQ(display.foreColor(), 48895);
    EXPECT_EQ(display.speed(), 5);
    EXPECT_EQ(display.scrollStartWait(), 1500);
    EXPECT_EQ(display.mode(), 2);
    EXPECT_EQ(display.appearance(), 1);
    EXPECT_EQ(display.fontMode(), 0);
    EXPECT_FALSE(display.fontBold());
    EXPECT_FALSE(display.scrollStopped());
    EXPECT_EQ(display.size(), QSize(35, 192));
    EXPECT_EQ(display.viewport()->geometry(), QRect(0, 0, 36, 192));
    EXPECT_EQ(display.viewport()->objectName(), QStringLiteral("Picture2"));
    EXPECT_EQ(display.strip().size(), QSize(37, 192));
    EXPECT_TRUE(stripIsBlank());
    EXPECT_FALSE(display.frameTimerActive());
}

TEST_F(StopNameDisplayTest, StoredPropertiesWriteOnlyWhatDiffersFromTheDefault)
{
    PropertyBag empty;
    display.writeProperties(empty);
    EXPECT_TRUE(empty.keys().isEmpty());

    display.setBackColor(1);
    display.setForeColor(2);
    display.setSpeed(3);
    display.setScrollStartWait(4);
    display.setMode(0);
    display.setAppearance(0);
    display.setFontMode(4);
    display.setFontBold(true);
    PropertyBag all;
    display.writeProperties(all);
    const QStringList keys = {QStringLiteral("BackColor"), QStringLiteral("ForeColor"),
                              QStringLiteral("Speed"),     QStringLiteral("ScrollStartWait"),
                              QStringLiteral("Mode"),      QStringLiteral("Appearance"),
                              QStringLiteral("FontMode"),  QStringLiteral("FontBold")};
    EXPECT_EQ(all.keys(), keys);

    StopNameDisplay copy;
    copy.readProperties(all);
    EXPECT_EQ(copy.backColor(), 1);
    EXPECT_EQ(copy.foreColor(), 2);
    EXPECT_EQ(copy.speed(), 3);
    EXPECT_EQ(copy.scrollStartWait(), 4);
    EXPECT_EQ(copy.mode(), 0);
    EXPECT_EQ(copy.appearance(), 0);
    EXPECT_EQ(copy.fontMode(), 4);
    EXPECT_TRUE(copy.fontBold());
    EXPECT_EQ(copy.viewport()->size(), QSize(36, 192)); // reading the appearance does not resize

    // Missing keys read as the defaults.
    copy.readProperties(PropertyBag());
    EXPECT_EQ(copy.backColor(), 8421504);
    EXPECT_EQ(copy.speed(), 5);
    EXPECT_EQ(copy.appearance(), 1);
    EXPECT_FALSE(copy.fontBold());
}

TEST_F(StopNameDisplayTest, BoardInstanceKeysAreCaseBlind)
{
    display.readProperties(PropertyBag{{QStringLiteral("forecolor"), 8438015}, {QStringLiteral("APPEARANCE"), 0}});
    EXPECT_EQ(display.foreColor(), 8438015);
    EXPECT_EQ(display.appearance(), 0);
    EXPECT_EQ(display.backColor(), 8421504);
    PropertyBag out;
    display.writeProperties(out);
    EXPECT_EQ(out.keys(), (QStringList{QStringLiteral("ForeColor"), QStringLiteral("Appearance")}));
    EXPECT_EQ(out.read(QStringLiteral("ForeColor"), 0).toInt(), 8438015);
    EXPECT_EQ(out.read(QStringLiteral("Appearance"), 1).toInt(), 0);
}

TEST_F(StopNameDisplayTest, BadStoredValuesReadAsDefaults)
{
    display.readProperties(PropertyBag{{QStringLiteral("Speed"), 100000},
                                       {QStringLiteral("Mode"), QStringLiteral("close")},
                                       {QStringLiteral("ScrollStartWait"), 250}});
    EXPECT_EQ(display.speed(), 5);
    EXPECT_EQ(display.mode(), 2);
    EXPECT_EQ(display.scrollStartWait(), 250);
}

TEST_F(StopNameDisplayTest, ResetPropertiesResetsTheDisplaysOwnFields)
{
    display.setSpeed(9);
    display.setScrollStartWait(9);
    display.setMode(9);
    display.setFontMode(3);
    display.setFontBold(true);
    display.resetProperties();
    EXPECT_EQ(display.speed(), 5);
    EXPECT_EQ(display.scrollStartWait(), 1500);
    EXPECT_EQ(display.mode(), 2);
    EXPECT_EQ(display.fontMode(), 0);
    EXPECT_FALSE(display.fontBold());
}

TEST_F(StopNameDisplayTest, StaticNamesStandCentredAndShowOnScreen)
{
    struct Case
    {
        const char16_t *name;
        qint16 mode;
        int first, last;
    };
    const Case cases[] = {
        {u"駅", 2, 80, 110},        {u"駅前", 2, 48, 142}, {u"駅前", 0, 32, 158},
        {u"系統選別中", 2, 4, 186}, {u"A", 2, 0, 30}, // one byte: row 0
        {u"駅A", 2, 80, 110},                         // both slices on row 80
    };
    for (const Case &c : cases) {
        display.setMode(c.mode);
        display.setStopName(u(c.name));
        const QList<int> rows = litRows(display.strip());
        ASSERT_FALSE(rows.isEmpty()) << u(c.name).toStdString();
        EXPECT_GE(rows.first(), c.first) << u(c.name).toStdString();
        EXPECT_LE(rows.last(), c.last) << u(c.name).toStdString();
        EXPECT_EQ(display.stripTop(), 0.0);
        EXPECT_TRUE(display.scrollStopped());
        EXPECT_FALSE(display.frameTimerActive());
        // On screen, the control shows the strip's first 35 columns as they are.
        const QImage shot = display.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shot.size(), QSize(35, 192));
        EXPECT_EQ(shot, display.strip().copy(0, 0, 35, 192)) << u(c.name).toStdString();
    }
}

TEST_F(StopNameDisplayTest, ThirteenBytesStandStillAndTheSeventhSliceIsNotSeen)
{
    display.setStopName(u(u"市立中央病院A"));
    EXPECT_EQ(display.strip().height(), 192);
    EXPECT_EQ(display.stripTop(), 0.0);
    EXPECT_FALSE(display.frameTimerActive());
    StopNameDisplay six;
    six.setStopName(u(u"市立中央病院"));
    EXPECT_EQ(display.strip(), six.strip());
}

TEST_F(StopNameDisplayTest, SettingANameDrawsEachSliceAsADotCell)
{
    display.setFontMode(1);
    display.setStopName(u(u"申ー。"));
    StopNameDisplay byHand;
    byHand.setFontMode(1);
    byHand.drawCell(2, 16, u(u"申"));
    byHand.drawCell(2, 80, u(u"ー"));
    byHand.drawCell(2, 144, u(u"。"));
    EXPECT_EQ(display.strip(), byHand.strip());
}

TEST_F(StopNameDisplayTest, DrawCellLightsTheCellsDotsInForeColor)
{
    struct Case
    {
        const char16_t *text;
        int x, y;
        QRect area;
    };
    const Case cases[] = {
        {u"。", 2, 0, QRect(22, 0, 11, 11)}, // top-right 6 × 6 dots
        {u"駅", 2, 40, QRect(2, 40, 31, 31)},
        {u"A", 2, 100, QRect(2, 100, 15, 31)}, // a half-width character fills the left half
    };
    for (const Case &c : cases) {
        StopNameDisplay w;
        w.drawCell(c.x, c.y, u(c.text));
        const QRgb f = colors::toQRgb(w.foreColor());
        int lit = 0;
        for (int y = 0; y < w.strip().height(); ++y)
            for (int x = 0; x < w.strip().width(); ++x)
                if (w.strip().pixel(x, y) == f) {
                    ++lit;
                    EXPECT_TRUE(c.area.contains(x, y)) << u(c.text).toStdString() << ' ' << x << ',' << y;
                }
        EXPECT_GT(lit, 0) << u(c.text).toStdString();
    }
}

TEST_F(StopNameDisplayTest, BackColorBlanksTheDisplayUntilTheNameIsSetAgain)
{
    display.setStopName(u(u"駅前"));
    ASSERT_FALSE(litRows(display.strip()).isEmpty());
    display.setBackColor(kRed);
    EXPECT_TRUE(stripIsBlank());
    const QImage shot = display.grab().toImage();
    EXPECT_EQ(shot.pixel(0, 0), colors::toQRgb(kRed));
    EXPECT_EQ(shot.pixel(20, 100), colors::toQRgb(kRed));
    display.setStopName(u(u"駅前"));
    EXPECT_FALSE(litRows(display.strip()).isEmpty());
}

TEST_F(StopNameDisplayTest, ForeColorColoursOnlyLaterDots)
{
    display.setStopName(u(u"駅"));
    const QImage before = display.strip();
    display.setForeColor(kRed);
    EXPECT_EQ(display.strip(), before);
    display.drawCell(2, 0, u(u"駅"));
    bool red = false, old = false;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 37; ++x) {
            red |= display.strip().pixel(x, y) == colors::toQRgb(kRed) && y < 31;
            old |= display.strip().pixel(x, y) == colors::toQRgb(48895) && y >= 80;
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(old);
}

TEST_F(StopNameDisplayTest, EmptyTextBlanksWithoutTouchingScrollStop)
{
    display.setStopName(u(u"駅"));
    display.setStopName(QString());
    EXPECT_TRUE(stripIsBlank());
    EXPECT_EQ(display.stripTop(), 0.0);
    EXPECT_TRUE(display.scrollStopped());
    EXPECT_FALSE(display.frameTimerActive());
}

TEST_F(StopNameDisplayTest, LongNameRestsBelowThenRisesAtFourThousandPassesASecond)
{
    clock.advance(10000);
    display.setStopName(kLong);
    EXPECT_EQ(display.strip().size(), QSize(37, 224));
    EXPECT_EQ(display.stripTop(), 192.0);
    EXPECT_FALSE(display.scrollStopped());
    EXPECT_TRUE(display.frameTimerActive()); // one wake-up at the rest's end
    EXPECT_EQ(display.scrollPhase(), Phase::Resting);
    // Blank during the rest: the strip lies below the viewport.
    const QImage resting = display.grab().toImage();
    for (int y = 0; y < 192; y += 7)
        EXPECT_EQ(resting.pixel(10, y), back()) << y;

    frameAt(10000 + 1499);
    EXPECT_EQ(display.stripTop(), 192.0);
    frameAt(10000 + 1500);
    EXPECT_EQ(display.scrollPhase(), Phase::Moving);
    frameAt(10000 + 1500 + 1000); // Speed 5: 100 px a second
    EXPECT_DOUBLE_EQ(display.stripTop(), 92.0);
    frameAt(10000 + 1500 + 1010);
    EXPECT_DOUBLE_EQ(display.stripTop(), 91.0);
    frameAt(10000 + 1500 + 1012); // 91 - 0.2: shown at the nearest pixel
    EXPECT_DOUBLE_EQ(display.stripTop(), 90.8);
    EXPECT_EQ(display.shownTop(), 91);

    // On screen: strip row r at viewport row r + 91.
    const QImage shot = display.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.copy(0, 91, 35, 101), display.strip().copy(0, 0, 35, 101));
    for (int y = 0; y < 91; y += 5)
        EXPECT_EQ(shot.pixel(10, y), back()) << y;
}

TEST_F(StopNameDisplayTest, WrapsAfterTheStripAndOneViewportHaveGoneByAndRestsAgain)
{
    display.setSpeed(200); // one pixel a pass: 608 passes a cycle
    display.setStopName(kLong);
    frameAt(1500);
    frameAt(1500 + 151);
    EXPECT_DOUBLE_EQ(display.stripTop(), 192.0 - 604);
    const QImage gone = display.grab().toImage();
    for (int y = 0; y < 192; y += 3)
        EXPECT_EQ(gone.pixel(10, y), back()) << y; // the column stays blank for a viewport height
    frameAt(1500 + 152);
    EXPECT_EQ(display.stripTop(), 192.0);
    EXPECT_EQ(display.scrollPhase(), Phase::Resting);
    frameAt(1652 + 1500);
    EXPECT_EQ(display.stripTop(), 192.0);
    frameAt(1652 + 1500 + 10);
    EXPECT_DOUBLE_EQ(display.stripTop(), 152.0);
}

TEST_F(StopNameDisplayTest, SpeedChangeTakesEffectAtTheNextPass)
{
    display.setStopName(kLong);
    frameAt(1500);
    clock.advance(100); // 400 passes at Speed 5, not yet shown
    display.setSpeed(10);
    clock.advance(100); // 400 passes at Speed 10
    display.advanceFrame();
    EXPECT_DOUBLE_EQ(display.stripTop(), 192.0 - (400 * 5 + 400 * 10) / 200.0);
}

TEST_F(StopNameDisplayTest, ScrollStartWaitChangeTakesEffectAtTheNextRest)
{
    display.setSpeed(200);
    display.setStopName(kLong);
    clock.advance(1000);
    display.setScrollStartWait(100); // the running rest keeps its 1500 ms
    frameAt(1499);
    EXPECT_EQ(display.scrollPhase(), Phase::Resting);
    frameAt(1500 + 152); // the wrap
    EXPECT_EQ(display.scrollPhase(), Phase::Resting);
    frameAt(1652 + 100);
    frameAt(1652 + 101);
    EXPECT_DOUBLE_EQ(display.stripTop(), 188.0);
}

TEST_F(StopNameDisplayTest, ASpeedInThousandthsMovesTheStripByItsFraction)
{
    display.setSpeedThousandths(1002); // 20.04 px a second
    EXPECT_EQ(display.speed(), 1);
    display.setScrollStartWait(0);
    display.setStopName(kLong);
    frameAt(1000);
    EXPECT_DOUBLE_EQ(display.stripTop(), 192.0 - 20.04);
    EXPECT_EQ(display.shownTop(), 172);
    PropertyBag stored;
    display.writeProperties(stored);
    EXPECT_EQ(stored.read(QStringLiteral("Speed"), 5).toInt(), 1) << "stored as its whole part";
}

// Whatever held the thread up, the strip is shown where it stood and goes
// on from there: no jump to where the clock would have it.
TEST_F(StopNameDisplayTest, AfterAHoldUpTheStripGoesOnFromWhereItStood)
{
    display.setSpeed(10); // 200 px a second
    display.setStopName(kLong);
    frameAt(1500 + 400);
    ASSERT_DOUBLE_EQ(display.stripTop(), 112.0);
    const QImage before = display.grab().toImage();
    clock.advance(4000); // the thread held up for four seconds
    display.advanceFrame();
    EXPECT_DOUBLE_EQ(display.stripTop(), 112.0);
    EXPECT_EQ(display.grab().toImage(), before);
    EXPECT_TRUE(display.frameTimerActive());
    frameAt(clock.monotonicMs() + 50);
    EXPECT_DOUBLE_EQ(display.stripTop(), 102.0);
}

TEST_F(StopNameDisplayTest, SpeedZeroBecomesOneWhenTheScrollStarts)
{
    display.setSpeed(0);
    display.setStopName(kLong);
    frameAt(1500);
    EXPECT_EQ(display.speed(), 1);
    frameAt(1600);
    EXPECT_DOUBLE_EQ(display.stripTop(), 192.0 - 400 / 200.0);
}

TEST_F(StopNameDisplayTest, NextNameReplacesARunningScroll)
{
    display.setStopName(kLong);
    frameAt(3000);
    ASSERT_LT(display.stripTop(), 192.0);

    // A new long name: drawn afresh, below the viewport, with a full rest.
    const QString other = u(u"中央図書館北口前");
    display.setStopName(other);
    StopNameDisplay fresh;
    fresh.setStopName(other);
    EXPECT_EQ(display.strip(), fresh.strip());
    EXPECT_EQ(display.stripTop(), 192.0);
    EXPECT_EQ(display.scrollPhase(), Phase::Resting);
    frameAt(3000 + 1499);
    EXPECT_EQ(display.stripTop(), 192.0);
    frameAt(3000 + 1600);
    EXPECT_DOUBLE_EQ(display.stripTop(), 182.0);

    // A short name ends it: at the top, no timer.
    display.setStopName(u(u"駅前"));
    EXPECT_EQ(display.stripTop(), 0.0);
    EXPECT_TRUE(display.scrollStopped());
    EXPECT_EQ(display.scrollPhase(), Phase::Idle);
    EXPECT_FALSE(display.frameTimerActive());
    frameAt(20000);
    EXPECT_EQ(display.stripTop(), 0.0);
    EXPECT_EQ(display.strip().height(), 192);
}

TEST_F(StopNameDisplayTest, EmptyTextDuringAScrollBlanksWhileTheScrollGoesOn)
{
    display.setSpeed(200);
    display.setStopName(kLong);
    frameAt(1500 + 50);
    display.setStopName(QString());
    EXPECT_TRUE(stripIsBlank());
    EXPECT_EQ(display.stripTop(), 0.0);
    EXPECT_FALSE(display.scrollStopped());
    EXPECT_TRUE(display.frameTimerActive());
    EXPECT_EQ(display.strip().height(), 224); // the blank strip keeps its height
    frameAt(1500 + 60);
    EXPECT_DOUBLE_EQ(display.stripTop(), 192.0 - 240);
    frameAt(1500 + 152); // the wrap and its rest go on, invisibly
    EXPECT_EQ(display.scrollPhase(), Phase::Resting);
    const QImage shot = display.grab().toImage();
    for (int y = 0; y < 192; y += 3)
        EXPECT_EQ(shot.pixel(10, y), back()) << y;
    display.setStopName(u(u"駅"));
    EXPECT_EQ(display.scrollPhase(), Phase::Idle);
    EXPECT_FALSE(display.frameTimerActive());
}

TEST_F(StopNameDisplayTest, FrameTimerMovesTheStrip)
{
    display.setScrollStartWait(0);
    display.setStopName(kLong);
    ASSERT_TRUE(display.frameTimerActive());
    clock.advance(10);
    // The rest of 0 ms ends at once: the timer's first wake-up runs the 40 passes due.
    for (int i = 0; i < 50 && display.stripTop() == 192.0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_DOUBLE_EQ(display.stripTop(), 191.0);
    EXPECT_TRUE(display.frameTimerActive());
}

// The frame timer wakes when there is something to show: a slow scroll as
// often as it moves a pixel, a fast one once a frame of the screen.
TEST_F(StopNameDisplayTest, TheFrameTimerWakesAtTheNextPixelAndAtMostOnceAFrame)
{
    display.setScrollStartWait(0);
    display.setSpeedThousandths(1000); // 20 px a second: a pixel every 50 ms
    display.setStopName(kLong);
    frameAt(26); // at 191.48, shown 191
    ASSERT_EQ(display.shownTop(), 191);
    EXPECT_TRUE(display.frameTimerActive());
    EXPECT_EQ(display.frameTimerInterval(), 50);
    frameAt(76);
    EXPECT_EQ(display.shownTop(), 190);
    EXPECT_EQ(display.frameTimerInterval(), 50);

    // Faster, the next pixel is due at once; the wake-up waits for the next frame.
    display.setSpeedThousandths(24000); // 480 px a second
    const QScreen *screen = display.screen();
    const qreal rate = screen && screen->refreshRate() > 1.0 ? screen->refreshRate() : 60.0;
    EXPECT_EQ(display.frameTimerInterval(), static_cast<int>(1000.0 / rate));
    // Standing, it looks at every frame for a speed that moves it again.
    display.setSpeedThousandths(0);
    EXPECT_EQ(display.frameTimerInterval(), static_cast<int>(1000.0 / rate));
    // Resting, once at the rest's end.
    display.setScrollStartWait(800);
    display.setSpeedThousandths(1000);
    display.setStopName(kLong);
    EXPECT_EQ(display.frameTimerInterval(), 800);
}

TEST_F(StopNameDisplayTest, AppearanceResizesTheViewportAndRedrawsTheBackground)
{
    display.setStopName(u(u"駅"));
    display.setAppearance(0);
    EXPECT_EQ(display.viewport()->size(), QSize(35, 185));
    EXPECT_TRUE(stripIsBlank());
    display.setAppearance(1);
    EXPECT_EQ(display.viewport()->size(), QSize(37, 195));
    // A long name then rests just below the taller viewport.
    display.setStopName(kLong);
    EXPECT_EQ(display.stripTop(), 195.0);
}

TEST_F(StopNameDisplayTest, DotsStayCrispOnADoubleDensityScreen)
{
    display.setStopName(u(u"駅前"));
    QImage shot(70, 384, QImage::Format_RGB32);
    shot.setDevicePixelRatio(2.0);
    shot.fill(Qt::black);
    display.render(&shot);
    // Every strip pixel becomes a 2 × 2 block of exactly its colour: no blending between dots.
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 35; ++x) {
            const QRgb want = display.strip().pixel(x, y);
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    ASSERT_EQ(shot.pixel(2 * x + dx, 2 * y + dy), want) << x << ',' << y;
        }
}

// Sample names on the board's colours in both styles, plain and bold: each
// column shows its dots. With KESTROVA_CHIMEI_SHOTS naming a folder, the
// sheets are saved there for a person to look at.
TEST_F(StopNameDisplayTest, SampleNamesShowInEveryStyle)
{
    const char16_t *names[] = {u"系統選別中", u"駅前（北口）", u"センター前",    u"申山→＝。",
                               u"ＪＲ駅前",   u"ﾊﾞｽ停AB",      u"市立中央病院前"};
    const QString dir = qEnvironmentVariable("KESTROVA_CHIMEI_SHOTS");
    const int scale = 3;
    for (bool bold : {false, true})
        for (qint16 mode : {0, 1}) {
            QImage sheet(7 * 40 * scale, 192 * scale, QImage::Format_RGB32);
            sheet.fill(Qt::black);
            QPainter p(&sheet);
            int i = 0;
            for (const char16_t *n : names) {
                StopNameDisplay w;
                w.readProperties(
                    PropertyBag{{QStringLiteral("ForeColor"), 8438015}, {QStringLiteral("Appearance"), 0}});
                w.setFontMode(mode);
                w.setFontBold(bold);
                w.setScrollStartWait(0);
                w.setStopName(u(n));
                for (int frame = 0; frame < 40; ++frame) { // the long name is part way up
                    clock.advance(15);
                    w.advanceFrame();
                }
                const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
                int lit = 0;
                for (int y = 0; y < shot.height(); ++y)
                    for (int x = 0; x < shot.width(); ++x)
                        lit += shot.pixel(x, y) == colors::toQRgb(8438015) ? 1 : 0;
                EXPECT_GT(lit, 50) << u(n).toStdString() << " mode " << mode << " bold " << bold;
                p.drawImage(QRect(i++ * 40 * scale, 0, 35 * scale, 192 * scale), shot);
            }
            p.end();
            if (!dir.isEmpty())
                sheet.save(QDir(dir).filePath(
                    QStringLiteral("chimei-mode%1%2.png").arg(mode).arg(bold ? QStringLiteral("-bold") : QString())));
        }
}
