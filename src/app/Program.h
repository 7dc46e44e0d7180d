#pragma once

#include <functional>
#include <memory>

class FareBoard;
class QObject;
class ControlPanel;
class OptionsDialog;

// The program's start-up and quit.
//
// Start-up is the fare board's load: the board is made first, and the steps
// that first touch the options dialog and the control panel bring them to
// life, hidden, through the window registry. Quitting is possible only by
// closing the control panel; an attempt to close the board is taken as a
// close of the panel, so that it asks the same question.
namespace startup {

// Owns the three windows for the whole run.
class Program final
{
public:
    // Installs the window registry's factories; makes no window yet.
    Program();
    // Destroys the windows (panel, options, board) and removes the factories.
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Makes the board, runs its load (runStartUp) and shows it.
    void start();

    // The last step of a confirmed quit. By default the event loop ends.
    void setEndProgram(std::function<void()> end);

    FareBoard *board() const { return m_board.get(); }
    OptionsDialog *option() const { return m_option.get(); }
    ControlPanel *ctl() const { return m_ctl.get(); }

private:
    void makeBoard();
    void makeOption();
    void makeCtl();

    // Destroyed last: the windows it points at go first.
    std::function<void()> m_end;
    std::unique_ptr<FareBoard> m_board;
    std::unique_ptr<QObject> m_boardCloseFilter;
    std::unique_ptr<OptionsDialog> m_option;
    std::unique_ptr<ControlPanel> m_ctl;
};

// The board's load, in order: the fare cells prepared, the labels' and
// pictures' defaults (the options dialog comes to life), the display options
// applied (the control panel comes to life), the panel shown at the top of
// the window order, the board moved to the screen's top-left corner, the
// panel to its bottom-right corner, the board shaped and repainted, the
// settings loaded. No route is set.
void runStartUp();

// What follows a confirmed quit, in order: the stop name blanked, the board's
// region released, every sound channel closed, the speech engine released,
// the settings saved (a save error is shown and the quit goes on), then end.
void runQuitSequence(const std::function<void()> &end);

} // namespace startup
