#pragma once

class QKeyEvent;
class QWidget;
class Settings;

// The keys of the board's view, taken on the fare board before any other key
// handling of it: Ctrl+Plus (or Ctrl+=, and the keypad's +) and Ctrl+Minus
// zoom in and out by one, Ctrl+0 goes back to 1×, F11 turns full screen on
// and off, and Escape leaves full screen. Every other key, Escape outside
// full screen included, is left to the board's other keys.
namespace boardviewkeys {

// Does what the key asks of the settings' board view; true when it was one
// of these keys. F11 goes full screen on the monitor board stands on.
bool handle(const QKeyEvent &event, Settings &settings, const QWidget &board);
// Whether handle() would take the key (also for the check before shortcuts).
bool takes(const QKeyEvent &event, const Settings &settings);

// Takes the keys on board (an event filter owned by it).
void install(QWidget *board, Settings &settings);

} // namespace boardviewkeys
