// The paths made faster for the frame budget draw exactly what the plain ones
// drew: a fare cell's digits from glyphs shaped once are the pixels of text
// drawn character by character.
#include "core/board/SevenSegmentFace.h"
#include "core/platform/Color.h"
#include "core/platform/FaceTable.h"
#include "gui/board/FareBoard.h"
#include "gui/board/SevenSegmentCell.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The plain drawing: every character shaped and drawn as text.
void drawDigitsAsText(QImage &face, const sevenseg::Look &look, const QString &shown)
{
    const faces::Face f = sevenseg::faceForStyle(look.faceStyle);
    const int pitch = sevenseg::sizeRow(look.digitSize).digitWidthPx();
    const int baseline = sevenseg::baselineY(f, look.digitSize, look.bold);
    QPainter p(&face);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font = faces::segmentFont(f, sevenseg::sizeRowIndex(look.digitSize), look.bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, look.extraSpacing);
    p.setFont(font);
    p.setPen(colors::toQColor(look.unlitColor));
    for (int i = 0; i < look.digitCount; ++i)
        p.drawText(QPoint(i * pitch, baseline), QStringLiteral("8"));
    const int x0 = face.width() - static_cast<int>(shown.size()) * pitch;
    p.setPen(colors::toQColor(look.litColor));
    for (qsizetype i = 0; i < shown.size(); ++i)
        p.drawText(QPoint(x0 + static_cast<int>(i) * pitch, baseline),
                   QString(shown[i] == u' ' ? QChar(u'!') : shown[i]));
}

TEST(FastPaths, FareCellDigitsArePixelForPixelThoseOfPlainText)
{
    const QString shownTexts[] = {QStringLiteral("1234"), QStringLiteral(" 560"), QStringLiteral("7890"),
                                  QStringLiteral("-1  "), QStringLiteral("8888"), QStringLiteral("  0 ")};
    int compared = 0;
    for (qint16 size = 0; size <= 3; ++size) {
        for (qint16 style = 0; style <= 2; ++style) {
            for (bool bold : {false, true}) {
                for (int digitCount : {3, 4, 6}) {
                    sevenseg::Look look;
                    look.digitCount = digitCount;
                    look.digitSize = size;
                    look.faceStyle = style;
                    look.bold = bold;
                    look.unlitColor = colors::rgb(150, 150, 150);
                    look.litColor = colors::rgb(248, 210, 114);
                    const sevenseg::SizeRow row = sevenseg::sizeRow(size);
                    for (const QString &shown : shownTexts) {
                        const QString text = shown.right(digitCount);
                        QImage fast(digitCount * row.digitWidthPx(), row.heightPx(), QImage::Format_RGB32);
                        fast.fill(QColor(128, 128, 128));
                        QImage plain = fast;
                        sevenseg::drawDigits(fast, look, text);
                        drawDigitsAsText(plain, look, text);
                        ASSERT_EQ(fast, plain) << "size " << size << " style " << style << " bold " << bold << " keta "
                                               << digitCount << " \"" << text.toStdString() << '"';
                        // The whole face from the kept row of unlit digits, twice (drawn, then kept).
                        for (int again = 0; again < 2; ++again)
                            ASSERT_EQ(sevenseg::drawnFace(plain.size(), colors::rgb(128, 128, 128), look, text), plain)
                                << "size " << size << " style " << style << " bold " << bold << " keta " << digitCount
                                << " \"" << text.toStdString() << '"';
                        ++compared;
                    }
                }
            }
        }
    }
    // Drawing the same again from the shaped glyphs kept gives the same pixels.
    sevenseg::Look look;
    QImage first(4 * sevenseg::sizeRow(0).digitWidthPx(), sevenseg::sizeRow(0).heightPx(), QImage::Format_RGB32);
    first.fill(Qt::black);
    QImage second = first;
    sevenseg::drawDigits(first, look, QStringLiteral("1230"));
    sevenseg::drawDigits(second, look, QStringLiteral("1230"));
    EXPECT_EQ(first, second);
    EXPECT_GT(compared, 0);
}

// Counts the paint events of a widget.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
    int count = 0;
};

TEST(FastPaths, ACellRepaintsWhatChangedAndTheBoardShowsItsNewFace)
{
    FareBoard board;
    board.show();
    SevenSegmentCell *cell = board.cell(1);
    cell->setValue(QVariant::fromValue<qint16>(150));
    QApplication::processEvents();
    PaintCounter cellPaints(cell), labelPaints(board.ticketLabel(1));

    cell->setValue(QVariant::fromValue<qint16>(270));
    QApplication::processEvents();
    EXPECT_EQ(cellPaints.count, 1);
    EXPECT_EQ(labelPaints.count, 0) << "the label over the cell's top rows is not drawn again";
    // What the board shows is the cell's new face, every pixel of it.
    const QImage shown = board.grab(cell->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    const QRect belowLabel(0, 2, shown.width(), shown.height() - 2); // the label covers the top two rows
    EXPECT_EQ(shown.copy(belowLabel), cell->face().copy(belowLabel));

    // The same value again changes no pixel: nothing is repainted.
    cellPaints.count = 0;
    cell->setValue(QVariant::fromValue<qint16>(270));
    QApplication::processEvents();
    EXPECT_EQ(cellPaints.count, 0);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
