// Window regions made from rounded rectangles.
#include "gui/platform/WindowShape.h"

#include <gtest/gtest.h>

TEST(WindowShape, TinyCornerEllipsesLeaveTheRectangleWhole)
{
    EXPECT_EQ(winshape::roundedRectRegion(0, 0, 690, 248, 1, 1), QRegion(0, 0, 690, 248));
    EXPECT_EQ(winshape::roundedRectRegion(0, 0, 690, 248, 0, 0), QRegion(0, 0, 690, 248));
    // The first four numbers are the edges left, top, right and bottom, not a size: 5 to 15 and 6
    // to 16 make 10 by 10.
    EXPECT_EQ(winshape::roundedRectRegion(5, 6, 15, 16, 2, 2), QRegion(5, 6, 10, 10));
}

TEST(WindowShape, CornersFollowTheEllipse)
{
    const QRegion r = winshape::roundedRectRegion(10, 20, 110, 70, 20, 20);
    EXPECT_EQ(r.boundingRect(), QRect(10, 20, 100, 50));
    // Corner radius is 10 around (20, 30). Pixel (11, 21) has its centre 8.5 away both ways, about
    // 12 in all, so it is outside; (14, 24) is about 7.8 away and inside.
    for (const QPoint p : {QPoint(10, 20), QPoint(109, 20), QPoint(10, 69), QPoint(109, 69), QPoint(11, 21)})
        EXPECT_FALSE(r.contains(p)) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(60, 20), QPoint(10, 45), QPoint(109, 45), QPoint(60, 69), QPoint(14, 24),
                           QPoint(20, 20), QPoint(10, 30)})
        EXPECT_TRUE(r.contains(p)) << p.x() << "," << p.y();
    // The shape is symmetric.
    for (int y = 20; y < 70; ++y)
        for (int x = 10; x < 110; ++x)
            ASSERT_EQ(r.contains(QPoint(x, y)), r.contains(QPoint(119 - x, y))) << x << "," << y;
}

TEST(WindowShape, EmptyAndReversedRectangles)
{
    // Equal left and right edges enclose nothing.
    EXPECT_TRUE(winshape::roundedRectRegion(5, 5, 5, 50, 4, 4).isEmpty());
    // Reversed edges are swapped, giving the same region as 10, 20, 50, 40.
    EXPECT_EQ(winshape::roundedRectRegion(50, 40, 10, 20, 1, 1), QRegion(10, 20, 40, 20));
    // An ellipse larger than the rectangle is limited to it: a full ellipse.
    const QRegion r = winshape::roundedRectRegion(0, 0, 40, 40, 400, 400);
    EXPECT_TRUE(r.contains(QPoint(20, 20)));
    EXPECT_FALSE(r.contains(QPoint(2, 2)));
}
