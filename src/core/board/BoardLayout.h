#pragma once

#include "core/platform/PropertyBag.h"

#include <QRect>
#include <QSize>

// The designed layout of the fare board: where its cells, labels and other
// elements stand (pixels from the client area's top-left corner) and the
// designed properties of its digit cells. The window, the panel picture
// generator and the tests all read it from here.
namespace boardlayout {

constexpr int kCells = 50;             // fare cells and labels 1..50 (index 0 exists, hidden)
constexpr QSize kClientSize{690, 248}; // 10350 × 3720 twips
constexpr QSize kPanelPictureSize{691, 249};
constexpr QSize kLabelSize{52, 16};

// Cell n (1..50) lies in row (n − 1) div 10 and column (n − 1) mod 10.
int rowOf(int n);
int columnOf(int n);

int cellLeft(int column);
int cellTop(int row);
int labelLeft(int column);
int labelTop(int row);

// Places of cells and labels 1..50, sized as designed (a cell of 4 digits of
// size 0: 52 × 20). Index 0 and numbers beyond 50 give an empty rectangle.
QRect cellRect(int n);
QRect labelRect(int n);

// The other elements.
constexpr QRect kStopNameRect{29, 28, 35, 192};
QRect clockCellRect(int index); // 0: hours, 1: minutes
// The lamp that tells which fares alternate in (小児 or IC), beside the
// caption 小児半額（但し端数は10円単位に切り上げ）, on the board's dark bottom strip.
constexpr QRect kFarePhaseLampRect{374, 220, 52, 20};

// Designed properties, as the form keeps them for each instance.
PropertyBag cellDesign(int n); // fare cells: every property at its default
PropertyBag clockCellDesign(int index);
constexpr qint32 kStopNameDotColor = 8438015; // RGB 255,192,128
constexpr qint16 kStopNameAppearance = 0;
constexpr qint32 kLabelForeColor = 16777215; // white
constexpr qreal kLabelPointSize = 9.75;

} // namespace boardlayout
