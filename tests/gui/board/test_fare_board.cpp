// The fare board window: its elements and their places, the background
// picture, dragging, the double-click on a fare cell, the clock tick, the
// position in twips and the window region.
#include "CellProbe.h"

#include "core/board/BoardLayout.h"
#include "core/platform/Clock.h"
#include "core/platform/FaceTable.h"
#include "core/platform/RtError.h"
#include "gui/board/DigitSettingsDialog.h"
#include "gui/board/LabelColor.h"
#include "gui/platform/WindowShape.h"
#include "support/ProgramTest.h"
#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>

namespace {

using testsupport::errorNumberOf;

// The program's board, hidden, with the requests for a system move counted.
class BoardTest : public ProgramTest
{
protected:
    void TearDown() override
    {
        winshape::setSystemMoveHandler({});
        ProgramTest::TearDown();
    }

    // Counts the system move requests instead of moving.
    void countMoves(bool systemCanMove = true)
    {
        winshape::setSystemMoveHandler([this, systemCanMove](QWidget *w) {
            ++moves;
            EXPECT_EQ(w, &board());
            return systemCanMove;
        });
    }

    // Queues the answer of the next digit settings dialog: work sets its controls.
    void answerDigitDialog(int result, std::function<void(DigitSettingsDialog &)> work = {})
    {
        modal::pushHandler([result, work](QDialog &d) {
            if (work)
                work(dynamic_cast<DigitSettingsDialog &>(d));
            return result;
        });
    }

    int moves = 0;
};

TEST_F(BoardTest, TheWindow)
{
    EXPECT_EQ(board().size(), QSize(690, 248));
    EXPECT_TRUE(board().windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(board().isWindow());
    EXPECT_EQ(board().parentWidget(), nullptr);
    EXPECT_EQ(board().objectName(), QStringLiteral("Form1"));
}

TEST_F(BoardTest, CellsAndLabelsStandAtTheirPlaces)
{
    const QFont numberFace = faces::font(faces::Face::TicketNumberFont, 9.75);
    for (int n = 1; n <= 50; ++n) {
        SevenSegmentCell *cell = board().cell(n);
        EXPECT_EQ(cell->geometry(), boardlayout::cellRect(n)) << n;
        EXPECT_EQ(cell->objectName(), QStringLiteral("Degit(%1)").arg(n));
        EXPECT_EQ(cell->digitCount(), 4);
        EXPECT_TRUE(cell->userSettable());
        QLabel *label = board().ticketLabel(n);
        EXPECT_EQ(label->geometry(), boardlayout::labelRect(n)) << n;
        EXPECT_EQ(label->objectName(), QStringLiteral("lblSeiriNum(%1)").arg(n));
        EXPECT_EQ(label->font().family(), numberFace.family());
        EXPECT_EQ(label->font().pixelSize(), 13);
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_EQ(labelcolor::get(label), colors::rgb(255, 255, 255));
        EXPECT_FALSE(label->autoFillBackground());
    }
    EXPECT_EQ(board().ticketLabel(1)->text(), QStringLiteral("１"));
    EXPECT_EQ(board().ticketLabel(23)->text(), QStringLiteral("２３"));
    EXPECT_EQ(board().ticketLabel(50)->text(), QStringLiteral("５０"));
    // Label n stands above cell n.
    EXPECT_EQ(board().cell(37)->geometry(), QRect(448, 156, 52, 20));
    EXPECT_EQ(board().ticketLabel(37)->geometry(), QRect(447, 142, 52, 16));
    EXPECT_TRUE(board().cell(0)->isHidden());
    EXPECT_TRUE(board().ticketLabel(0)->isHidden());
}

TEST_F(BoardTest, TheOtherElements)
{
    EXPECT_EQ(board().stopNameDisplay()->geometry(), QRect(29, 28, 35, 192));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(board().clockCell(i)->isHidden());
        EXPECT_EQ(board().clockCell(i)->digitCount(), 2);
        EXPECT_EQ(board().clockCell(i)->geometry(), i == 0 ? QRect(363, 2, 26, 20) : QRect(390, 2, 26, 20));
    }
    EXPECT_FALSE(board().clockTimer()->isActive());
    EXPECT_EQ(board().clockTimer()->interval(), 1000);
    EXPECT_EQ(board().storedPicture(0).size(), QSize(691, 249));
    EXPECT_TRUE(board().storedPicture(1).isNull());
    EXPECT_TRUE(board().storedPicture(2).isNull());
    EXPECT_TRUE(board().picture().isNull());
}

TEST_F(BoardTest, IndicesOutOfRangeRaiseError9)
{
    EXPECT_EQ(errorNumberOf([&] { board().cell(51); }), 9);
    EXPECT_EQ(errorNumberOf([&] { board().ticketLabel(-1); }), 9);
    EXPECT_EQ(errorNumberOf([&] { board().clockCell(2); }), 9);
    EXPECT_EQ(errorNumberOf([&] { board().storedPicture(3); }), 9);
    EXPECT_EQ(errorNumberOf([&] { board().setStoredPicture(-1, QImage()); }), 9);
}

TEST_F(BoardTest, BuiltInPanelPictureLinesUpWithCellsAndLabels)
{
    const QImage picture = FareBoard::builtInPanelPicture();
    ASSERT_EQ(picture.size(), QSize(691, 249));
    // Under every cell the picture shows the cell as it stands unlit in the
    // board's face, so that a cell sits exactly on its printed eights. (The
    // picture was drawn once with the faces; allow for another rasteriser's
    // edge pixels, not for a shift: a shift by one pixel changes a third.)
    SevenSegmentCell unlit;
    unlit.setFaceStyle(1);
    unlit.resetDigits(false);
    const QImage cellFace = unlit.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int n = 1; n <= 50; ++n) {
        const QRect cell = boardlayout::cellRect(n);
        const QImage printed = picture.copy(cell);
        int differing = 0;
        for (int y = 0; y < printed.height(); ++y)
            for (int x = 0; x < printed.width(); ++x) {
                const QRgb a = printed.pixel(x, y), b = cellFace.pixel(x, y);
                differing += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) > 12;
            }
        EXPECT_LT(differing, printed.width() * printed.height() / 30) << n;
        // The label's strip is one plain colour: no rule runs through a label.
        const QRect strip =
            boardlayout::labelRect(n).adjusted(0, 0, 0, -(boardlayout::labelRect(n).bottom() - cell.top() + 1));
        const QRgb stripColour = picture.pixel(strip.topLeft());
        int others = 0;
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                others += picture.pixel(x, y) != stripColour;
        EXPECT_EQ(others, 0) << n;
        EXPECT_LT(qGray(stripColour), 40) << n;
    }
    // The stop-name display's place is dark, framed by the grey window.
    const QRect stopName = boardlayout::kStopNameRect;
    EXPECT_EQ(picture.pixel(stopName.center()), qRgb(0, 0, 0));
    EXPECT_GT(qGray(picture.pixel(stopName.left() - 6, stopName.center().y())), 90);
}

TEST_F(BoardTest, BuiltInPanelPictureIsTheShippedPicture)
{
    // The program keeps the picture as raw pixels converted at build time
    // from the shipped PNG: every pixel must come through unchanged.
    const QString png = qEnvironmentVariable("KESTROVA_SOURCE_DIR") + QStringLiteral("/assets/panel/panel.png");
    const QImage shipped = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shipped.isNull()) << png.toStdString();
    const QImage builtIn = FareBoard::builtInPanelPicture();
    ASSERT_EQ(builtIn.format(), QImage::Format_RGB32);
    EXPECT_TRUE(builtIn == shipped);
}

TEST_F(BoardTest, HeadingSeparatorTurnsWithTheColumn)
{
    // In the vertical heading 整理券／運賃 the stroke between the two words is
    // turned with the writing: it runs from the upper left down to the lower
    // right. Between 券 and 運 (rows 126 to 145, left of the grid) it is the
    // only print.
    const QImage picture = FareBoard::builtInPanelPicture();
    int topY = -1, topX = 0, bottomY = -1, bottomX = 0;
    for (int y = 126; y <= 145; ++y)
        for (int x = 84; x <= 97; ++x) {
            if (qGray(picture.pixel(x, y)) < 128)
                continue;
            if (topY < 0)
                topY = y, topX = x;
            bottomY = y, bottomX = x;
        }
    ASSERT_GE(topY, 0);
    EXPECT_GE(bottomY - topY, 8);
    EXPECT_GE(bottomX - topX, 4) << "from (" << topX << "," << topY << ") to (" << bottomX << "," << bottomY << ")";
}

TEST_F(BoardTest, PictureIsCutOrLeavesTheWindowGrey)
{
    // Free spots of the surface: above the grid, below it, right of it.
    const QPoint spots[] = {{90, 10}, {200, 235}, {685, 100}};
    QImage big(691, 249, QImage::Format_RGB32);
    big.fill(QColor(200, 0, 0));
    big.setPixel(689, 247, qRgb(0, 0, 200));
    board().setPicture(big);
    QImage grab = board().grab().toImage();
    EXPECT_EQ(grab.size(), QSize(690, 248));
    for (const QPoint &p : spots)
        EXPECT_EQ(grab.pixel(p), qRgb(200, 0, 0));
    EXPECT_EQ(grab.pixel(689, 247), qRgb(0, 0, 200));

    QImage small(100, 100, QImage::Format_RGB32);
    small.fill(QColor(0, 150, 0));
    board().setPicture(small);
    grab = board().grab().toImage();
    EXPECT_EQ(grab.pixel(90, 10), qRgb(0, 150, 0));
    EXPECT_EQ(grab.pixel(200, 235), board().palette().color(QPalette::Window).rgb());
    EXPECT_EQ(grab.pixel(685, 100), board().palette().color(QPalette::Window).rgb());
}

TEST_F(BoardTest, DragStartsOnlyFromTheSurfaceWithTheLeftButton)
{
    countMoves();
    QTest::mousePress(&board(), Qt::RightButton, {}, QPoint(90, 10));
    QTest::mouseRelease(&board(), Qt::RightButton, {}, QPoint(90, 10));
    EXPECT_EQ(moves, 0);
    QTest::mousePress(board().cell(12), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(board().cell(12), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(moves, 0);
    QTest::mousePress(board().ticketLabel(12), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(board().ticketLabel(12), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(moves, 0);
    QTest::mousePress(board().stopNameDisplay(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(board().stopNameDisplay(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(moves, 0);
    // A press at a label's place, delivered to the board itself, is the label's.
    QTest::mousePress(&board(), Qt::LeftButton, {}, boardlayout::labelRect(3).center());
    QTest::mouseRelease(&board(), Qt::LeftButton, {}, boardlayout::labelRect(3).center());
    EXPECT_EQ(moves, 0);
    QTest::mousePress(&board(), Qt::LeftButton, {}, QPoint(90, 10));
    QTest::mouseRelease(&board(), Qt::LeftButton, {}, QPoint(90, 10));
    EXPECT_EQ(moves, 1);
    // Between two cells the picture is the board's own surface.
    QTest::mousePress(&board(), Qt::LeftButton, {}, QPoint(157, 55));
    QTest::mouseRelease(&board(), Qt::LeftButton, {}, QPoint(157, 55));
    EXPECT_EQ(moves, 2);
}

TEST_F(BoardTest, ACellTakesTheMouseOverItsWholeFaceAboveItsLabel)
{
    // A label's box reaches down over the top rows of its cell; the cell lies
    // above it, so those rows are the cell's as much as the rest of its face.
    for (int n = 1; n <= 50; ++n) {
        const QRect cell = boardlayout::cellRect(n);
        for (int y = cell.top(); y <= cell.top() + 3; ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                ASSERT_EQ(board().childAt(x, y), board().cell(n)) << n << " at " << x << "," << y;
        EXPECT_EQ(board().childAt(cell.bottomRight()), board().cell(n)) << n;
        EXPECT_EQ(board().childAt(boardlayout::labelRect(n).topLeft()), board().ticketLabel(n)) << n;
    }
    // A double-click on the top row of a cell opens its digit settings.
    int opened = 0;
    modal::pushHandler([&](QDialog &) {
        ++opened;
        return int(QDialog::Rejected);
    });
    const QPoint p = boardlayout::cellRect(7).topLeft() + QPoint(20, 0);
    QWidget *target = board().childAt(p);
    ASSERT_NE(target, nullptr);
    QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFrom(&board(), p));
    EXPECT_EQ(opened, 1);
}

TEST_F(BoardTest, WithoutASystemMoveTheBoardFollowsTheMouse)
{
    countMoves(false);
    board().move(40, 30);
    board().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board()));
    QTest::mousePress(&board(), Qt::LeftButton, {}, QPoint(90, 10));
    QTest::mouseMove(&board(), QPoint(120, 25));
    QTest::mouseRelease(&board(), Qt::LeftButton, {}, QPoint(120, 25));
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(board().pos(), QPoint(70, 45));
    // The position saved at quit is the dragged one.
    EXPECT_EQ(board().place(), QPoint(1050, 675));

    // The right button drags nothing.
    QTest::mousePress(&board(), Qt::RightButton, {}, QPoint(90, 10));
    QTest::mouseMove(&board(), QPoint(150, 60));
    QTest::mouseRelease(&board(), Qt::RightButton, {}, QPoint(150, 60));
    EXPECT_EQ(board().pos(), QPoint(70, 45));
}

TEST_F(BoardTest, ThePlaceIsInTwipsAndAPlaceOffEveryScreenIsRefused)
{
    board().moveToPlace(1500, 3000);
    EXPECT_EQ(board().pos(), QPoint(100, 200));
    EXPECT_EQ(board().place(), QPoint(1500, 3000));
    board().moveToPlace(1507, 22);
    EXPECT_EQ(board().pos(), QPoint(100, 1));
    // A place on no screen at all (a corrupt file, a screen removed) brings
    // the board back to the primary screen's corner.
    board().moveToPlace(150000000, -90000000);
    EXPECT_EQ(board().pos(), QGuiApplication::primaryScreen()->geometry().topLeft());
}

TEST_F(BoardTest, WindowRegionCoversTheClientArea)
{
    board().applyWindowShape();
    EXPECT_EQ(board().mask(), QRegion(0, 0, 690, 248));
    board().releaseRegion();
    EXPECT_EQ(board().mask(), QRegion(0, 0, 690, 248));
}

TEST_F(BoardTest, DoubleClickAppliesTheDialogsValuesToAllFiftyCellsAndTheSettings)
{
    for (int n = 1; n <= 50; ++n)
        board().cell(n)->setValue(QVariant::fromValue<qint16>(n * 10));
    board().clockCell(0)->setValue(9.0);
    bool panelWasDisabled = false;
    answerDigitDialog(QDialog::Accepted, [&](DigitSettingsDialog &dialog) {
        panelWasDisabled = !panel().isEnabled();
        dialog.zeroModeOption(3)->setChecked(true);
        dialog.shiftBox()->setValue(1);
        dialog.fillZeroBox()->setValue(3);
    });
    QTest::mouseDClick(board().cell(7), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(modal::pendingCount(), 0);
    EXPECT_TRUE(panelWasDisabled);
    EXPECT_TRUE(panel().isEnabled());
    const CellDigitSettings chosen{1, 3, 3};
    for (int n = 1; n <= 50; ++n) {
        SevenSegmentCell *cell = board().cell(n);
        EXPECT_EQ(cell->zeroMode(), 3) << n;
        EXPECT_EQ(cell->shift(), 1) << n;
        EXPECT_EQ(cell->fillZero(), 3) << n;
        EXPECT_EQ(cell->value().toInt(), n * 10) << n;
        EXPECT_TRUE(settings().cellDigits(n) == chosen) << n;
    }
    EXPECT_EQ(probe::read(*board().cell(1)), QStringLiteral("010 "));
    EXPECT_EQ(probe::read(*board().cell(12)), QStringLiteral("120 "));
    // The clock cells keep their own settings.
    EXPECT_EQ(board().clockCell(0)->shift(), 0);
    EXPECT_EQ(board().clockCell(0)->zeroMode(), 0);

    // The settings file written at quit keeps them for every cell.
    program().quit();
    const SettingsRecord saved = savedRecord();
    for (int n = 1; n <= 50; ++n)
        EXPECT_TRUE(saved.cell(n) == chosen) << n;
}

TEST_F(BoardTest, EachCellCorrectsTheAppliedValuesItself)
{
    board().cell(20)->setDigitCount(8);
    answerDigitDialog(QDialog::Accepted, [](DigitSettingsDialog &dialog) {
        dialog.shiftBox()->setValue(3);
        dialog.fillZeroBox()->setValue(6);
    });
    board().cellDoubleClicked(20);
    EXPECT_EQ(board().cell(20)->fillZero(), 6);
    EXPECT_EQ(board().cell(20)->shift(), 3);
    for (int n : {1, 19, 21, 50}) {
        EXPECT_EQ(board().cell(n)->fillZero(), 4) << n;
        EXPECT_EQ(board().cell(n)->shift(), 3) << n;
    }
}

TEST_F(BoardTest, CancellingChangesNoOtherCellNorTheSettings)
{
    board().cell(5)->setZeroMode(2);
    answerDigitDialog(QDialog::Rejected, [](DigitSettingsDialog &dialog) {
        dialog.zeroModeOption(1)->setChecked(true);
        dialog.shiftBox()->setValue(2);
    });
    board().cellDoubleClicked(5);
    EXPECT_TRUE(panel().isEnabled());
    EXPECT_EQ(board().cell(5)->zeroMode(), 2);
    for (int n = 1; n <= 50; ++n) {
        EXPECT_EQ(board().cell(n)->shift(), 0) << n;
        EXPECT_EQ(board().cell(n)->zeroMode(), n == 5 ? 2 : 0) << n;
        EXPECT_TRUE(settings().cellDigits(n) == CellDigitSettings{}) << n;
    }
}

TEST_F(BoardTest, ACellTheUserMayNotSetOpensNothing)
{
    board().cell(9)->setUserSettable(false);
    bool opened = false;
    modal::pushHandler([&](QDialog &) {
        opened = true;
        return int(QDialog::Accepted);
    });
    QTest::mouseDClick(board().cell(9), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(opened);
    EXPECT_EQ(modal::pendingCount(), 1);
    EXPECT_TRUE(panel().isEnabled());
    modal::clearPending();
}

TEST_F(BoardTest, ABoardWithoutSettingsAppliesTheDialogsValuesToItsCells)
{
    // A board on its own (no trip, no settings) still hands the values on.
    FareBoard alone;
    alone.cell(3)->setValue(QVariant::fromValue<qint16>(5));
    answerDigitDialog(QDialog::Accepted, [](DigitSettingsDialog &dialog) {
        dialog.zeroModeOption(1)->setChecked(true);
        dialog.fillZeroBox()->setValue(2);
    });
    alone.cellDoubleClicked(40);
    for (int n = 1; n <= 50; ++n) {
        EXPECT_EQ(alone.cell(n)->zeroMode(), 1) << n;
        EXPECT_EQ(alone.cell(n)->fillZero(), 2) << n;
    }
    EXPECT_EQ(alone.cell(3)->value().toInt(), 5);
    EXPECT_TRUE(settings().cellDigits(1) == CellDigitSettings{}) << "another board's settings are not touched";
}

TEST_F(BoardTest, ClockTickShowsHourAndMinuteAsNumbers)
{
    m_clock.setWall(QDateTime(QDate(2026, 4, 1), QTime(9, 0, 30)));
    board().showClock();
    EXPECT_EQ(board().clockCell(0)->value(), QVariant(9.0));
    EXPECT_EQ(board().clockCell(1)->value(), QVariant(0.0));
    EXPECT_EQ(probe::read(*board().clockCell(0)), QStringLiteral(" 9"));
    EXPECT_EQ(probe::read(*board().clockCell(1)), QStringLiteral("  "));

    // The timer drives the same tick.
    m_clock.setWall(QDateTime(QDate(2026, 4, 1), QTime(23, 47, 5)));
    board().clockTimer()->setInterval(0);
    board().clockTimer()->start();
    for (int i = 0; i < 50 && board().clockCell(1)->value() != QVariant(47.0); ++i)
        QCoreApplication::processEvents();
    board().clockTimer()->stop();
    EXPECT_EQ(board().clockCell(1)->value(), QVariant(47.0));
    EXPECT_EQ(board().clockCell(0)->value(), QVariant(23.0));
}

TEST_F(BoardTest, PixelArtScalesByWholeFactors)
{
    board().setPicture(board().storedPicture(0));
    board().cell(3)->setValue(QVariant::fromValue<qint16>(250));
    QImage hi(board().size() * 2, QImage::Format_RGB32);
    hi.setDevicePixelRatio(2.0);
    board().render(&hi);
    const QImage lo = board().grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The stop-name window and a fare cell: every pixel became a 2 × 2 block.
    for (const QRect &area : {QRect(0, 0, 28, 248), boardlayout::cellRect(3)})
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                for (int d = 0; d < 4; ++d)
                    ASSERT_EQ(hi.pixel(2 * x + d % 2, 2 * y + d / 2), lo.pixel(x, y)) << x << "," << y;
}

} // namespace
