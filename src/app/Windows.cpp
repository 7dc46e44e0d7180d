/*
 * Keeps the three windows in shared slots and builds each on its first request. Lookups go through
 * get(), whose factory returns nothing, so a window reaches its slot only through a register call
 * made while the factory runs. Until a factory is set, asking for an unregistered window gives
 * nullptr.
 */
#include "app/Windows.h"

namespace windows {
namespace {
struct Slot
{
    // Cast back to the type it was registered as; the QWidget pointer is kept apart because a void
    // pointer cannot be adjusted to a base class.
    void *window = nullptr;
    QWidget *widget = nullptr;
    std::function<void()> make;
    bool making = false;
};
Slot g_board, g_ctl, g_option;

void *get(Slot &s)
{
    if (!s.window && s.make && !s.making) {
        s.making = true; // a window whose construction asks for itself gets nullptr
        s.make();
        s.making = false;
    }
    return s.window;
}
} // namespace

FareBoard *board()
{
    return static_cast<FareBoard *>(get(g_board));
}
ControlPanel *ctl()
{
    return static_cast<ControlPanel *>(get(g_ctl));
}
OptionsDialog *option()
{
    return static_cast<OptionsDialog *>(get(g_option));
}

QWidget *boardWidget()
{
    return get(g_board) ? g_board.widget : nullptr;
}
QWidget *ctlWidget()
{
    return get(g_ctl) ? g_ctl.widget : nullptr;
}
QWidget *optionWidget()
{
    return get(g_option) ? g_option.widget : nullptr;
}

void registerBoard(FareBoard *w, QWidget *asWidget)
{
    g_board.window = w, g_board.widget = asWidget;
}
void registerCtl(ControlPanel *w, QWidget *asWidget)
{
    g_ctl.window = w, g_ctl.widget = asWidget;
}
void registerOption(OptionsDialog *w, QWidget *asWidget)
{
    g_option.window = w, g_option.widget = asWidget;
}

void unregister(QWidget *asWidget)
{
    // The factory stays in the slot, so a later request builds the window anew.
    for (Slot *s : {&g_board, &g_ctl, &g_option})
        if (s->widget == asWidget)
            s->window = nullptr, s->widget = nullptr;
}

void setFactories(std::function<void()> makeBoard, std::function<void()> makeCtl, std::function<void()> makeOption)
{
    g_board.make = std::move(makeBoard);
    g_ctl.make = std::move(makeCtl);
    g_option.make = std::move(makeOption);
}

} // namespace windows
