// The board at a whole-number zoom and full screen: its pixels at 1× and 3×,
// the labels and the lamp drawn at the zoom, its shape and drag, the view's
// keys and right-click menu, full screen on the screen it stands on, and
// the lamp of alternating fares.
#include "core/board/BoardLayout.h"
#include "core/board/BoardZoom.h"
#include "core/platform/Color.h"
#include "gui/board/BoardViewKeys.h"
#include "gui/board/BoardViewMenu.h"
#include "gui/board/FarePhaseLamp.h"
#include "gui/platform/WindowShape.h"
#include "support/ProgramTest.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>

namespace {

// Changes the view through the settings, the keys or the right-click menu, and checks what the
// board does with it in geometry and in grabbed pixels. The layout rectangles at 1× are the
// reference: scaled by the zoom, they say where each part must stand, and in full screen they are
// also shifted by the board's origin on the screen. Pixel tests take a grab at 1× first and
// compare the larger grab with it. Tests of dragging install a system move handler that counts the
// moves in place of real ones, and TearDown removes it.
class BoardZoomTest : public ProgramTest
{
protected:
    void TearDown() override
    {
        // The handler outlives the test that sets it, and the ones set here capture a local
        // counter by reference. It has to go before another test can press the mouse on a board.
        winshape::setSystemMoveHandler({});
        ProgramTest::TearDown();
    }

    // One fixed format, because images of different formats do not compare equal even when they
    // look the same.
    QImage grabBoard() { return board().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The board at 1× with a fare lit in cell 3 and a stop name standing.
    void showFareAndName()
    {
        board().prepareCells();
        board().preparePictures();
        settings().applyDisplayOptions();
        // Set after prepareCells, which empties every fare cell and would wipe the 250.
        board().cell(3)->setValue(QVariant::fromValue<qint16>(250));
        board().stopNameDisplay()->setStopName(QStringLiteral("センター通り"));
    }

    // Looks an action up by its object name, so the tests do not depend on the menu's wording. It
    // returns null when there is none.
    QAction *action(QMenu &menu, const QString &name) { return menu.findChild<QAction *>(name); }
};

TEST_F(BoardZoomTest, AtThreeTimesEveryPixelOfTheCellsAndTheStopNameIsAThreeByThreeBlock)
{
    showFareAndName();
    // Kept to the end of the test: it is the reference for the blocks at 3× and for the return to
    // 1×.
    const QImage lo = grabBoard();
    ASSERT_EQ(lo.size(), QSize(690, 248));
    settings().setZoom(3);
    EXPECT_EQ(board().zoom(), 3);
    const QImage hi = grabBoard();
    ASSERT_EQ(hi.size(), QSize(2070, 744));

    // The panel picture (around the stop name), a fare cell and the stop name:
    // each pixel at 1× is the 3 × 3 block at 3×.
    for (const QRect &area : {QRect(0, 0, 28, 248), boardlayout::cellRect(3), boardlayout::kStopNameRect})
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                for (int d = 0; d < 9; ++d)
                    ASSERT_EQ(hi.pixel(3 * x + d % 3, 3 * y + d / 3), lo.pixel(x, y)) << x << "," << y;

    // A lit segment pixel and a stop-name dot, each alone at 1×: at 3× an
    // exact block of 3 × 3 in its colour, framed by what framed it.
    const QRgb lit = colors::toQRgb(board().cell(3)->litColor());
    const QRgb dot = colors::toQRgb(board().stopNameDisplay()->foreColor());
    // Checks the 5 × 5 pixels around one enlarged pixel: the inner 3 × 3 must have the colour and
    // the ring around it must not. For the pixel (10, 20) the block is x 30 to 32 and y 60 to 62,
    // and the ring lies at x 29 and 33 and at y 59 and 63.
    const auto exactBlock = [&](QPoint at, QRgb colour) {
        for (int dy = -1; dy <= 3; ++dy)
            for (int dx = -1; dx <= 3; ++dx) {
                const bool inside = dx >= 0 && dx < 3 && dy >= 0 && dy < 3;
                if ((dx == -1 || dx == 3) && (dy == -1 || dy == 3))
                    continue; // a corner of the ring belongs to a diagonal neighbour
                const QRgb p = hi.pixel(3 * at.x() + dx, 3 * at.y() + dy);
                // Fails both ways: for a pixel of the block without the colour and for a pixel of
                // the ring with it.
                if (inside != (p == colour))
                    return false;
            }
        return true;
    };
    int segmentPixels = 0, dots = 0;
    // Each area is searched for its own colour and counts into its own counter through the
    // pointer. The loops leave out the outermost pixels so that the four neighbours read below are
    // still inside the area.
    for (const auto &[area, colour, count] : {std::tuple{boardlayout::cellRect(3), lit, &segmentPixels},
                                              std::tuple{boardlayout::kStopNameRect, dot, &dots}})
        for (int y = area.top() + 1; y < area.bottom(); ++y)
            for (int x = area.left() + 1; x < area.right(); ++x) {
                if (lo.pixel(x, y) != colour)
                    continue;
                // Only a pixel with no neighbour of its colour at its sides can be tested, since a
                // neighbour's block would touch the ring. Diagonal neighbours are allowed, which
                // is why exactBlock skips the ring's corners.
                const bool alone = lo.pixel(x - 1, y) != colour && lo.pixel(x + 1, y) != colour &&
                                   lo.pixel(x, y - 1) != colour && lo.pixel(x, y + 1) != colour;
                if (alone) {
                    EXPECT_TRUE(exactBlock({x, y}, colour)) << x << "," << y;
                    ++*count;
                }
            }
    // Guards against an empty test: with no lone dots found, no block would have been checked.
    EXPECT_GT(dots, 20) << "the dots of センター通り, two pixels apart";
    int litPixels = 0;
    const QRect cell3 = boardzoom::scaled(boardlayout::cellRect(3), 3);
    for (int y = cell3.top(); y <= cell3.bottom(); ++y)
        for (int x = cell3.left(); x <= cell3.right(); ++x)
            litPixels += hi.pixel(x, y) == lit;
    // 360 pixels at 3× are 40 lit pixels at 1×, enough to show that the fare really was drawn.
    EXPECT_GT(litPixels, 9 * 40) << "the segments of 250";
    // Each lit pixel at 1× gives nine at 3×, so a remainder means that some block is incomplete.
    EXPECT_EQ(litPixels % 9, 0) << "whole blocks only";

    // Back at 1× the board is what it was.
    settings().setZoom(1);
    // Compares the whole board, labels included, so nothing of the larger view may stay behind.
    EXPECT_EQ(grabBoard(), lo);
}

TEST_F(BoardZoomTest, LabelsAndTheLampAreDrawnAtTheZoomNotEnlarged)
{
    showFareAndName();
    const QLabel *label = board().ticketLabel(12);
    const int designed = label->font().pixelSize();
    // A font sized in points reports a pixel size of -1, and three times that would mean nothing
    // in the checks below.
    ASSERT_GT(designed, 0);
    const QImage lo = grabBoard();
    settings().setZoom(3);
    EXPECT_EQ(label->geometry(), boardzoom::scaled(boardlayout::labelRect(12), 3));
    EXPECT_EQ(label->font().pixelSize(), 3 * designed);
    // Checked apart from label 12 because setting the label style gives label 1 a font of its own,
    // which has to follow the zoom as well.
    EXPECT_EQ(board().ticketLabel(1)->font().pixelSize(),
              3 * faces::font(faces::Face::TicketNumberFont, 10.0).pixelSize())
        << "label 1's own face";
    EXPECT_EQ(board().farePhaseLamp()->geometry(), boardzoom::scaled(boardlayout::kFarePhaseLampRect, 3));
    // The label's text at 3× has edges finer than a 1× pixel: it is not the 1× text in blocks.
    const QImage hi = grabBoard();
    const QRect area = boardlayout::labelRect(12);
    // The reverse of the block test: counts the pixels at 3× that differ from the 1× pixel they
    // would be a copy of. A label merely enlarged would give 0.
    int notBlocks = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            for (int d = 0; d < 9; ++d)
                notBlocks += hi.pixel(3 * x + d % 3, 3 * y + d / 3) != lo.pixel(x, y);
    EXPECT_GT(notBlocks, 50);
}

TEST_F(BoardZoomTest, TheBoardKeepsItsShapeAndItsDragAtEveryZoom)
{
    board().applyWindowShape();
    int moves = 0;
    // Counts the requests to move the window and answers true, so that a press on the board can be
    // checked without a window being dragged.
    winshape::setSystemMoveHandler([&](QWidget *) {
        ++moves;
        return true;
    });
    for (int zoom = 1; zoom <= 4; ++zoom) {
        SCOPED_TRACE(zoom);
        settings().setZoom(zoom);
        // The window grows by whole multiples of 690 × 248, for example to 2760 × 992 at 4×, and
        // the mask has to grow with it or it would cut off the enlarged part.
        EXPECT_EQ(board().size(), QSize(690, 248) * zoom);
        EXPECT_EQ(board().mask(), QRegion(0, 0, 690 * zoom, 248 * zoom));
        EXPECT_EQ(board().cell(12)->geometry(), boardzoom::scaled(boardlayout::cellRect(12), zoom));
        EXPECT_EQ(board().stopNameDisplay()->geometry(), boardzoom::scaled(boardlayout::kStopNameRect, zoom));
        EXPECT_EQ(board().stopNameDisplay()->viewport()->size(), QSize(36, 192) * zoom);
        // The board's own surface drags, a cell does not.
        const int before = moves;
        // The point is scaled too, so that it hits the same spot of the panel at each zoom: (90,
        // 10) at 1× is (270, 30) at 3×.
        QTest::mousePress(&board(), Qt::LeftButton, {}, QPoint(90, 10) * zoom);
        QTest::mouseRelease(&board(), Qt::LeftButton, {}, QPoint(90, 10) * zoom);
        EXPECT_EQ(moves, before + 1);
        QTest::mousePress(board().cell(12), Qt::LeftButton, {}, QPoint(5, 5) * zoom);
        QTest::mouseRelease(board().cell(12), Qt::LeftButton, {}, QPoint(5, 5) * zoom);
        EXPECT_EQ(moves, before + 1);
        // Finding the child by position shows that the mouse reaches the right cell at the zoom,
        // not only that its rectangle is right.
        EXPECT_EQ(board().childAt(boardzoom::scaled(boardlayout::cellRect(7), zoom).center()), board().cell(7));
    }
    // Zoom 0 lies below the range, and the board takes 1.
    settings().setZoom(0);
    EXPECT_EQ(board().zoom(), 1) << "the nearest zoom";
}

TEST_F(BoardZoomTest, TheViewKeysZoomAndTurnFullScreenOnAndOff)
{
    // The rows form one sequence: each press starts from the zoom and the full-screen state that
    // the row before it left, so a row cannot be moved or removed alone. Plus comes with Shift,
    // from the keypad and as the Equal key, because keyboards send the same wish in these
    // different ways.
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        int zoom;
        bool fullScreen;
    } presses[] = {
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 2, false},
        {Qt::Key_Equal, Qt::ControlModifier, 3, false},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 4, false},
        {Qt::Key_Plus, Qt::ControlModifier, 4, false}, // at most 4
        {Qt::Key_Minus, Qt::ControlModifier, 3, false},
        {Qt::Key_0, Qt::ControlModifier, 1, false},
        {Qt::Key_Minus, Qt::ControlModifier, 1, false}, // at least 1
        {Qt::Key_Plus, Qt::NoModifier, 1, false},
        {Qt::Key_F11, Qt::NoModifier, 1, true},
        {Qt::Key_Escape, Qt::NoModifier, 1, false},
        {Qt::Key_F11, Qt::NoModifier, 1, true},
        {Qt::Key_F11, Qt::NoModifier, 1, false},
    };
    for (const auto &p : presses) {
        QTest::keyClick(&board(), static_cast<Qt::Key>(p.key), p.modifiers);
        // Both sides are checked: what the settings store and, for full screen, what the board
        // really shows.
        EXPECT_EQ(settings().boardView().zoom, p.zoom) << p.key;
        EXPECT_EQ(settings().boardView().fullScreen, p.fullScreen) << p.key;
        EXPECT_EQ(board().shownFullScreen(), p.fullScreen) << p.key;
    }
    // The other keys are left to the board's other key handling: Escape
    // outside full screen too, which is the tape's ■.
    for (int key : {Qt::Key_Escape, Qt::Key_Right, Qt::Key_1, Qt::Key_F1}) {
        // takes is asked directly, without sending the key to the board. The last row above left
        // full screen, so Escape is free here.
        const QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        EXPECT_FALSE(boardviewkeys::takes(press, settings())) << key;
    }
    const QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_TRUE(boardviewkeys::takes(plus, settings()));
}

TEST_F(BoardZoomTest, FullScreenStandsCentredOnItsScreenOverTheChosenColour)
{
    showFareAndName();
    board().applyWindowShape();
    board().moveToPlace(1500, 3000);
    const QRect screen = board().screen()->geometry();
    // Worked out from the screen, so the test does not depend on its size. A screen of 3840 × 2160
    // has room for 5 times 690 × 248, which is 3450 × 1240, and centring leaves 195 pixels at the
    // left and 460 at the top.
    const boardzoom::FullScreenPlace fitted = boardzoom::fullScreenPlace(screen);
    settings().showFullScreen(QString());

    EXPECT_TRUE(board().shownFullScreen());
    EXPECT_EQ(board().geometry(), screen);
    EXPECT_TRUE(board().mask().isEmpty()) << "the whole screen is the window";
    EXPECT_EQ(board().zoom(), fitted.zoom);
    // The fitted rectangle is in desktop coordinates and boardRect in those of the window. Taking
    // off the screen's corner matters on a monitor that does not start at (0, 0).
    EXPECT_EQ(board().boardRect(), fitted.board.translated(-screen.topLeft()));
    const QPoint origin = board().boardRect().topLeft();
    EXPECT_EQ(board().cell(1)->pos(), origin + boardlayout::cellRect(1).topLeft() * fitted.zoom);
    EXPECT_EQ(board().stopNameDisplay()->pos(), origin + boardlayout::kStopNameRect.topLeft() * fitted.zoom);
    EXPECT_EQ(board().place(), QPoint(1500, 3000)) << "the place kept for the window";

    QImage shot = grabBoard();
    ASSERT_EQ(shot.size(), screen.size());
    EXPECT_EQ(shot.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(screen.width() - 1, screen.height() - 1), qRgb(0, 0, 0));
    // There is a strip to the left only if the screen is wider than the board. With an origin of 0
    // the pixel would lie outside the image.
    if (origin.x() > 0) {
        EXPECT_EQ(shot.pixel(origin.x() - 1, origin.y() + 10), qRgb(0, 0, 0));
    }
    // Inside, the board as at its own zoom: the picture's corner and cell 3.
    const QImage picture = board().picture();
    EXPECT_EQ(shot.pixel(origin), picture.pixel(0, 0));
    const QRect cell3 = board().cell(3)->geometry();
    // Grabbing the cell alone and cutting it out of the full shot must give the same pixels, which
    // shows that nothing covers it or moves it.
    EXPECT_EQ(shot.copy(cell3), board().cell(3)->grab().toImage().convertToFormat(QImage::Format_RGB32));

    // Another colour around it; a place restored meanwhile waits for the window.
    settings().setFullScreenColor(colors::rgb(0, 0, 96));
    shot = grabBoard();
    EXPECT_EQ(shot.pixel(0, 0), qRgb(0, 0, 96));
    board().moveToPlace(3000, 1500);
    // The new place must not move the window while it fills the screen. It takes effect on
    // leaving, as checked below.
    EXPECT_EQ(board().geometry(), screen);
    // A full screen does not drag.
    int moves = 0;
    winshape::setSystemMoveHandler([&](QWidget *) {
        ++moves;
        return true;
    });
    QTest::mousePress(&board(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(&board(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(moves, 0);

    // The zoom is stored for the window but changes nothing on the screen until full screen ends.
    settings().setZoom(2);
    EXPECT_EQ(board().zoom(), fitted.zoom) << "full screen keeps the zoom that fits";
    settings().leaveFullScreen();
    EXPECT_FALSE(board().shownFullScreen());
    // Both values set during full screen apply now: the place 3000, 1500 in twips is 200, 100 in
    // pixels at 15 twips each, and zoom 2 gives 1380 × 496.
    EXPECT_EQ(board().geometry(), QRect(QPoint(200, 100), QSize(1380, 496)));
    EXPECT_EQ(board().mask(), QRegion(0, 0, 1380, 496));
    EXPECT_EQ(board().boardRect(), QRect(0, 0, 1380, 496));
}

TEST_F(BoardZoomTest, TheMenuListsTheZoomsAndTheMonitorsAndChangesTheView)
{
    // A zoom other than 1, so that the check marks below show that the menu reads the settings.
    settings().setZoom(2);
    std::unique_ptr<QMenu> menu = boardviewmenu::make(&board(), settings());
    for (int zoom = 1; zoom <= 4; ++zoom) {
        QAction *a = action(*menu, QStringLiteral("zoom%1").arg(zoom));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isChecked(), zoom == 2);
    }
    EXPECT_TRUE(action(*menu, QStringLiteral("zoom1"))->text().contains(QLatin1String("Ctrl+0")));
    EXPECT_FALSE(action(*menu, QStringLiteral("fullScreen"))->isChecked());
    for (const QScreen *screen : QGuiApplication::screens()) {
        QAction *a = action(*menu, QStringLiteral("screen:") + screen->name());
        ASSERT_NE(a, nullptr) << screen->name().toStdString();
        EXPECT_TRUE(a->text().contains(
            QStringLiteral("%1 × %2").arg(screen->geometry().width()).arg(screen->geometry().height())));
    }

    action(*menu, QStringLiteral("zoom3"))->trigger();
    EXPECT_EQ(board().size(), QSize(2070, 744));
    // One step down from the 3 just chosen.
    action(*menu, QStringLiteral("zoomOut"))->trigger();
    EXPECT_EQ(settings().boardView().zoom, 2);
    action(*menu, QStringLiteral("fullScreen"))->trigger();
    EXPECT_TRUE(board().shownFullScreen());
    // Full screen from the menu also stores the name of the screen the board stands on.
    EXPECT_EQ(settings().boardView().screenName, board().screen()->name());

    // The colour around the board, from the colour picker.
    modal::pushHandler([](QDialog &d) {
        // The handler has to be in place before the action is triggered, because the picker is
        // answered during the trigger. The cast to a reference throws if a dialog of another type
        // opens, so a wrong dialog cannot pass unnoticed.
        dynamic_cast<QColorDialog &>(d).setCurrentColor(QColor(10, 20, 30));
        return int(QDialog::Accepted);
    });
    action(*menu, QStringLiteral("fullScreenColor"))->trigger();
    EXPECT_EQ(settings().boardView().fullScreenColor, colors::rgb(10, 20, 30));
    EXPECT_EQ(grabBoard().pixel(0, 0), qRgb(10, 20, 30));

    // The menu is made anew to show the present state in its check marks. The assignment deletes
    // the old one.
    menu = boardviewmenu::make(&board(), settings());
    EXPECT_TRUE(action(*menu, QStringLiteral("fullScreen"))->isChecked());
    EXPECT_TRUE(action(*menu, QStringLiteral("screen:") + board().screen()->name())->isChecked());
    // The checked entry works as a switch: triggering it again leaves full screen, and the window
    // returns at the zoom of 2 it had before.
    action(*menu, QStringLiteral("fullScreen"))->trigger();
    EXPECT_FALSE(board().shownFullScreen());
    EXPECT_EQ(board().size(), QSize(1380, 496));
}

TEST_F(BoardZoomTest, TheLampShowsWhichFaresTheCellsShow)
{
    useTestFolders();
    writeNumberedRoute(12, 3);
    showWindows();
    FarePhaseLamp *lamp = board().farePhaseLamp();
    trip().setRoute(QStringLiteral("12"), QStringLiteral("1"));
    EXPECT_TRUE(lamp->isHidden()) << "no alternation: no lamp, the board as ever";

    setOptions([](Options &o) {
        o.alternation.fares = FareAlternation::Child;
        o.alternation.periodSeconds = 2;
    });
    // The step forward comes after the new options, and the lamp is checked from there: visible
    // but dark in the first phase.
    trip().forward();
    EXPECT_TRUE(lamp->isVisible());
    EXPECT_FALSE(lamp->lit());
    EXPECT_EQ(lamp->text(), QStringLiteral("小児"));
    // Grabbed before the phase changes, as the dark picture to compare with the lit one.
    const QImage dark = lamp->grab().toImage();
    // 2000 ms is the whole period of 2 seconds set above. The test then asks for the phase change
    // itself.
    m_clock.advance(2000);
    trip().advanceFarePhase();
    EXPECT_TRUE(lamp->lit());
    EXPECT_EQ(fare(1), trip().cell(1).value) << "the cells show the child fares";
    const QImage lit = lamp->grab().toImage();
    // Lit: a bright red window; dark: no pixel of it that bright.
    const auto bright = [](const QImage &image) {
        // Asking for little green as well as much red leaves out white and other light pixels,
        // which have a high red value too.
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 120;
        return n;
    };
    EXPECT_GT(bright(lit), 100);
    EXPECT_EQ(bright(dark), 0);
    // At 2× the lamp is drawn at twice its size, in the same place on the board.
    settings().setZoom(2);
    EXPECT_EQ(lamp->grab().size(), boardlayout::kFarePhaseLampRect.size() * 2);
    // Twice the size in both directions is four times the area, so the least number of bright
    // pixels rises by the same factor.
    EXPECT_GT(bright(lamp->grab().toImage()), 4 * 100);

    trip().setDisplayCleared(true);
    EXPECT_FALSE(lamp->lit()) << "the display clear blanks both phases";
    trip().setDisplayCleared(false);
    // Another kind of alternation changes the lamp's text, and after the next step it starts dark
    // again, as it did with the child fares.
    setOptions([](Options &o) { o.alternation.fares = FareAlternation::Ic; });
    trip().forward();
    EXPECT_EQ(lamp->text(), QStringLiteral("IC"));
    EXPECT_FALSE(lamp->lit());
    // The lamp lets the mouse through to the board, which it lies on.
    EXPECT_NE(board().childAt(board().farePhaseLamp()->geometry().center()), lamp);
}

} // namespace
