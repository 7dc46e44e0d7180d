#pragma once

#include <functional>

class QWidget;
class FareBoard;
class ControlPanel;
class OptionsDialog;

// The program's three windows live from start-up to the end and read each
// other's controls directly. Each window registers itself here when it is
// created; asking for a window that does not exist yet creates it (hidden)
// through the factory the start-up code installed, as a window that is first
// touched comes to life.
namespace windows {

FareBoard *board();
ControlPanel *ctl();
OptionsDialog *option();

// The same windows as plain widgets (for enabling and disabling).
QWidget *boardWidget();
QWidget *ctlWidget();
QWidget *optionWidget();

// Called by each window's constructor and destructor.
void registerBoard(FareBoard *w, QWidget *asWidget);
void registerCtl(ControlPanel *w, QWidget *asWidget);
void registerOption(OptionsDialog *w, QWidget *asWidget);
void unregister(QWidget *asWidget);

// Factories used when a window is asked for before it exists (nullptr: none).
void setFactories(std::function<void()> makeBoard, std::function<void()> makeCtl, std::function<void()> makeOption);

} // namespace windows
