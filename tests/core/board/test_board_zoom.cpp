// The board at a whole-number zoom: the designed places scaled, and where the
// board stands full screen on screens of the usual sizes.
#include "core/board/BoardLayout.h"
#include "core/board/BoardZoom.h"

#include <gtest/gtest.h>

namespace {

TEST(BoardZoom, FullScreenIsTheLargestWholeZoomThatFitsCentred)
{
    const struct
    {
        QRect screen;
        int zoom;
        QRect board;
    } cases[] = {
        {{0, 0, 1920, 1080}, 2, {270, 292, 1380, 496}},     {{0, 0, 3840, 2160}, 5, {195, 460, 3450, 1240}},
        {{0, 0, 2560, 1440}, 3, {245, 348, 2070, 744}},     {{0, 0, 1280, 800}, 1, {295, 276, 690, 248}},
        {{0, 0, 1380, 496}, 2, {0, 0, 1380, 496}},          // exactly twice the board
        {{0, 0, 1379, 1000}, 1, {344, 376, 690, 248}},      // a pixel short of twice
        {{0, 0, 2000, 300}, 1, {655, 26, 690, 248}},        // the height decides
        {{1920, 0, 1920, 1080}, 2, {2190, 292, 1380, 496}}, // a second monitor at its own place
        {{0, 0, 640, 200}, 1, {-25, -24, 690, 248}},        // smaller than the board: cut on both sides
    };
    for (const auto &c : cases) {
        const boardzoom::FullScreenPlace place = boardzoom::fullScreenPlace(c.screen);
        EXPECT_EQ(place.zoom, c.zoom) << c.screen.width() << " x " << c.screen.height();
        EXPECT_EQ(place.board, c.board) << c.screen.width() << " x " << c.screen.height();
    }
}

TEST(BoardZoom, EveryPlaceScalesByTheZoom)
{
    EXPECT_EQ(boardzoom::scaled(boardlayout::cellRect(12), 3), QRect(480, 246, 156, 60));
    EXPECT_EQ(boardzoom::scaled(boardlayout::kClientSize, 4), QSize(2760, 992));
    const QRegion shape = boardzoom::scaled(QRegion(0, 0, 690, 248) - QRegion(0, 0, 1, 1), 2);
    EXPECT_EQ(shape.boundingRect(), QRect(0, 0, 1380, 496));
    EXPECT_FALSE(shape.contains(QPoint(1, 1)));
    EXPECT_TRUE(shape.contains(QPoint(2, 0)));
}

} // namespace
