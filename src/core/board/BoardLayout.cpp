/*
 * Turns cell and label numbers into pixel rectangles through tables of column and row positions,
 * and supplies the designed properties of the cells.
 */
#include "core/board/BoardLayout.h"

namespace boardlayout {
namespace {
// The columns are 57 or 58 pixels apart, and labels 4, 6, 7 and 8, counted from 0, start one pixel
// left of their cells, so one fixed step would not reproduce them.
const int kCellLeft[10] = {102, 160, 217, 275, 333, 390, 448, 506, 563, 621};
const int kLabelLeft[10] = {102, 160, 217, 275, 332, 390, 447, 505, 562, 621};
const int kCellTop[5] = {44, 82, 120, 156, 193};
const int kLabelTop[5] = {30, 68, 105, 142, 179};
constexpr QSize kCellSize{52, 20};
} // namespace

int rowOf(int n)
{
    return (n - 1) / 10;
}
int columnOf(int n)
{
    return (n - 1) % 10;
}

int cellLeft(int column)
{
    return column >= 0 && column < 10 ? kCellLeft[column] : 0;
}
int cellTop(int row)
{
    return row >= 0 && row < 5 ? kCellTop[row] : 0;
}
int labelLeft(int column)
{
    return column >= 0 && column < 10 ? kLabelLeft[column] : 0;
}
int labelTop(int row)
{
    return row >= 0 && row < 5 ? kLabelTop[row] : 0;
}

QRect cellRect(int n)
{
    // Checked first, since columnOf(0) would be -1. Cell 37 lies in row 3, column 6, so its corner
    // is (448, 156).
    if (n < 1 || n > kCells)
        return QRect();
    return QRect(QPoint(cellLeft(columnOf(n)), cellTop(rowOf(n))), kCellSize);
}

QRect labelRect(int n)
{
    if (n < 1 || n > kCells)
        return QRect();
    return QRect(QPoint(labelLeft(columnOf(n)), labelTop(rowOf(n))), kLabelSize);
}

QRect clockCellRect(int index)
{
    if (index == 0)
        return QRect(363, 2, 26, 20);
    if (index == 1)
        return QRect(390, 2, 26, 20);
    return QRect();
}

PropertyBag cellDesign(int n)
{
    Q_UNUSED(n);
    return PropertyBag();
}

PropertyBag clockCellDesign(int index)
{
    Q_UNUSED(index);
    return PropertyBag{{QStringLiteral("Keta"), QVariant::fromValue<qint16>(2)}};
}

} // namespace boardlayout
