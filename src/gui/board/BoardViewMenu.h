#pragma once

#include <memory>

class QMenu;
class QWidget;
class Settings;

// The fare board's right-click menu: the zooms 1× to 4× (and one step in and
// out), full screen on the monitor the board stands on, full screen on each
// monitor by name, and the colour around the board in full screen. Its
// actions change the settings' board view, which the board then shows. It is
// made afresh at each right-click, from the view and the monitors as they are.
//
// The actions' object names: zoom1 … zoom4, zoomIn, zoomOut, fullScreen,
// screen:<monitor's name> (in the submenu screens), fullScreenColor.
namespace boardviewmenu {

std::unique_ptr<QMenu> make(QWidget *board, Settings &settings);

} // namespace boardviewmenu
