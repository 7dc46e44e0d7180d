// Draws the built-in panel picture of the fare board: the printed face of the
// unit, laid out on the board's cells and labels. Usage: panelgen OUTPUT.png
#include "core/board/BoardLayout.h"
#include "core/board/SevenSegmentFace.h"
#include "core/platform/Color.h"
#include "core/platform/FaceTable.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

const QColor kGround(44, 44, 46);
const QColor kBezelLight(96, 96, 100);
const QColor kBezelDark(20, 20, 22);
const QColor kWindowGrey(118, 118, 122);
const QColor kRule(236, 236, 236);
const QColor kBox(30, 30, 32);
const QColor kLabelStrip(8, 8, 8);
const QColor kPrint(240, 240, 240);

// Vertical rules stand in the middle of the gaps between two columns of
// cells and labels, so that neither touches them.
int ruleX(int column)
{
    using namespace boardlayout;
    if (column == 0)
        return cellLeft(0) - 3;
    // The last rule has no column to its right, so it stands just past the right edge of the last
    // cells.
    if (column == 10)
        return cellLeft(9) + kLabelSize.width() + 2;
    // Cells and labels may start at different x, so the gap runs from whichever ends last on the
    // left to whichever starts first on the right. With 100 and 104 the rule stands at 102.
    const int leftEnd = qMax(cellLeft(column - 1), labelLeft(column - 1)) + kLabelSize.width();
    const int rightStart = qMin(cellLeft(column), labelLeft(column));
    return (leftEnd + rightStart) / 2;
}

// Horizontal rules: two pixels above each row's labels, and one below the last cells.
int ruleY(int row)
{
    using namespace boardlayout;
    if (row == 5)
        return cellTop(4) + 21;
    return labelTop(row) - 2;
}

// Text written downwards, one character under the other, centred on x.
void drawVertical(QPainter &p, const QString &text, int centreX, int top, int pitch)
{
    const QFontMetrics m(p.font());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString c(text[i]);
        const int w = m.horizontalAdvance(c);
        // drawText takes the baseline, hence the ascent. With a pitch of 22, the third character's
        // top lies 44 below top. Each QChar is drawn by itself, so the text must not hold
        // surrogate pairs.
        p.drawText(centreX - w / 2, top + static_cast<int>(i) * pitch + m.ascent(), c);
    }
}

void drawFrame(QPainter &p, const QSize &size)
{
    // A new QImage holds undefined pixels, so this fill must cover the whole picture and come
    // before all other drawing. The bevel below follows only the client area.
    p.fillRect(QRect(QPoint(0, 0), size), kGround);
    const QRect client(QPoint(0, 0), boardlayout::kClientSize);
    p.setPen(kBezelLight);
    p.drawLine(client.topLeft(), client.topRight());
    p.drawLine(client.topLeft(), client.bottomLeft());
    p.setPen(kBezelDark);
    p.drawLine(client.bottomLeft(), client.bottomRight());
    p.drawLine(client.topRight(), client.bottomRight());
}

void drawStopNameWindow(QPainter &p)
{
    const QRect display = boardlayout::kStopNameRect;
    const QRect window(4, 8, 79, 233);
    p.setPen(Qt::NoPen);
    p.setBrush(kWindowGrey);
    p.drawRoundedRect(window, 4, 4);
    p.setPen(kBezelDark);
    p.setBrush(Qt::black);
    // With a one-pixel pen drawRect reaches one pixel past the rectangle's width and height. The
    // uneven adjustment evens this out: the border runs two pixels outside the display on all four
    // sides, with one black pixel between.
    p.drawRect(display.adjusted(-2, -2, 1, 1));

    p.setPen(Qt::black);
    QFont f = faces::font(faces::Face::Gothic, 10.5, true);
    p.setFont(f);
    const int pitch = QFontMetrics(f).height();
    drawVertical(p, QStringLiteral("運賃は"), 16, display.top(), pitch);
    // bottom() is the last row inside the rectangle, so bottom() + 1 less two pitches makes the
    // two characters end level with the display.
    drawVertical(p, QStringLiteral("まで"), 74, display.bottom() + 1 - 2 * pitch, pitch);
}

void drawHeading(QPainter &p)
{
    p.setPen(kPrint);
    QFont f = faces::font(faces::Face::Gothic, 9.0, true);
    p.setFont(f);
    const int top = ruleY(0);
    const int height = ruleY(5) - top;
    // 整理券, a slanted stroke, 運賃: six characters' height.
    const int pitch = 22;
    // The column has six slots of 22, 132 in all, centred between the outer rules and moved down
    // by 4. Slots 0 to 2 hold the first word, 3 the stroke, 4 and 5 the second word.
    const int textTop = top + (height - pitch * 6) / 2 + 4;
    const int centreX = (84 + ruleX(0)) / 2;
    // The stroke between the two words turns with the writing: in a column it
    // runs from the upper left to the lower right.
    drawVertical(p, QStringLiteral("整理券"), centreX, textTop, pitch);
    drawVertical(p, QStringLiteral("運賃"), centreX, textTop + 4 * pitch, pitch);
    // The stroke is 14 high (22 - 8) and starts 3 into its slot, which leaves 3 free above it and
    // 5 below.
    const int slashTop = textTop + 3 * pitch + 3;
    p.drawLine(centreX - 4, slashTop, centreX + 4, slashTop + pitch - 8);
}

void drawGrid(QPainter &p)
{
    using namespace boardlayout;
    // The cell face is drawn once and copied to every position, which relies on all cells having
    // the size of cell 1.
    const QImage eights = [] {
        QImage cell(cellRect(1).size(), QImage::Format_RGB32);
        cell.fill(colors::toQColor(8421504));
        sevenseg::Look look;
        look.faceStyle = 1;
        sevenseg::drawDigits(cell, look, QString());
        return cell;
    }();

    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 10; ++column) {
            // Cells are numbered from 1, row by row: row 2, column 3 is cell 24, and the last is
            // 50.
            const int n = row * 10 + column + 1;
            // The box fills the space strictly between the rules: with rules at 100 and 140 it
            // covers 101 to 139.
            const QRect box(QPoint(ruleX(column) + 1, ruleY(row) + 1),
                            QPoint(ruleX(column + 1) - 1, ruleY(row + 1) - 1));
            p.fillRect(box, kBox);
            const QRect cell = cellRect(n);
            // The strip behind the label runs from the top of the box to the pixel row just above
            // the cell.
            p.fillRect(QRect(QPoint(box.left(), box.top()), QPoint(box.right(), cell.top() - 1)), kLabelStrip);
            p.drawImage(cell.topLeft(), eights);
        }
    }
    p.setPen(kRule);
    // Ten columns need eleven rules and five rows need six, so both loops include their upper
    // bound, for which ruleX and ruleY have a case of their own.
    for (int column = 0; column <= 10; ++column)
        p.drawLine(ruleX(column), ruleY(0), ruleX(column), ruleY(5));
    for (int row = 0; row <= 5; ++row)
        p.drawLine(ruleX(0), ruleY(row), ruleX(10), ruleY(row));
}

void drawNote(QPainter &p)
{
    p.setPen(kPrint);
    QFont f = faces::font(faces::Face::Gothic, 9.0);
    p.setFont(f);
    const QString note = QStringLiteral("小児半額（但し端数は10円単位に切り上げ）");
    const QFontMetrics m(f);
    const int right = ruleX(10);
    // Taking the text's width from the last rule's x makes the note end flush with the grid.
    p.drawText(right - m.horizontalAdvance(note), ruleY(5) + 6 + m.ascent(), note);
}

} // namespace

int main(int argc, char *argv[])
{
    // This must come before QGuiApplication is built, because the platform is chosen there.
    // "offscreen" lets the tool run without a display, and a platform set by the caller is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Tested after the application is built, because Qt removes the options it knows from argc and
    // argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: panelgen OUTPUT.png\n");
        return 2;
    }
    QImage picture(boardlayout::kPanelPictureSize, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the picture is saved. The frame must be drawn
        // first, as it fills the whole image.
        QPainter p(&picture);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        drawFrame(p, picture.size());
        drawStopNameWindow(p);
        drawHeading(p);
        drawGrid(p);
        drawNote(p);
    }
    // The format is named, so the file is a PNG whatever its extension.
    if (!picture.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "panelgen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
