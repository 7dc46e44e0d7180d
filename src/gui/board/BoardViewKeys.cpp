/*
 * Turns key events on the fare board into changes of the settings' board view. One function maps a
 * key to a command, and both the check before shortcuts and the key press itself use it, so the
 * two agree on which keys are taken. The installed filter first claims the key at the shortcut
 * check and then acts on the key press that follows. The board's look is not touched here; it
 * follows from the settings.
 */
#include "gui/board/BoardViewKeys.h"

#include "core/settings/Settings.h"

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace boardviewkeys {
namespace {

enum class Command { None, ZoomIn, ZoomOut, ZoomReset, ToggleFullScreen, LeaveFullScreen };

// The remaining modifiers must match exactly, so Ctrl+Alt+Plus is no command. Escape depends on
// the view as well as the key: it is a command in full screen and None otherwise.
Command commandOf(const QKeyEvent &event, const Settings &settings)
{
    // Shift is left out: on most layouts + is a shifted key. The keypad's
    // keys come with the keypad modifier.
    const Qt::KeyboardModifiers mods =
        event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const int key = event.key();
    if (mods == Qt::ControlModifier) {
        if (key == Qt::Key_Plus || key == Qt::Key_Equal)
            return Command::ZoomIn;
        if (key == Qt::Key_Minus)
            return Command::ZoomOut;
        if (key == Qt::Key_0)
            return Command::ZoomReset;
    }
    if (mods == Qt::NoModifier) {
        if (key == Qt::Key_F11)
            return Command::ToggleFullScreen;
        if (key == Qt::Key_Escape && settings.boardView().fullScreen)
            return Command::LeaveFullScreen;
    }
    return Command::None;
}

class KeyFilter final : public QObject
{
public:
    // The board is the filter's parent, so the plain pointer to it serves for the filter's
    // lifetime. The settings are not tied to the board that way, hence the guarded pointer, which
    // becomes null when they are destroyed.
    KeyFilter(QWidget *board, Settings &settings) : QObject(board), m_board(board), m_settings(&settings) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_settings)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Ours before any shortcut of the window: the key comes as a key press.
            auto *key = static_cast<QKeyEvent *>(event);
            if (takes(*key, *m_settings)) {
                // An accepted ShortcutOverride tells Qt to deliver the key as an ordinary key
                // press instead of triggering a shortcut; without it a matching shortcut could
                // swallow the key.
                key->accept();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            if (handle(*static_cast<QKeyEvent *>(event), *m_settings, *m_board))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_board;
    QPointer<Settings> m_settings;
};

} // namespace

bool takes(const QKeyEvent &event, const Settings &settings)
{
    return commandOf(event, settings) != Command::None;
}

bool handle(const QKeyEvent &event, Settings &settings, const QWidget &board)
{
    const BoardView &view = settings.boardView();
    switch (commandOf(event, settings)) {
    case Command::None:
        return false;
    case Command::ZoomIn:
        settings.setZoom(view.zoom + 1);
        break;
    case Command::ZoomOut:
        settings.setZoom(view.zoom - 1);
        break;
    case Command::ZoomReset:
        settings.setZoom(1);
        break;
    case Command::ToggleFullScreen:
        // The board's own screen is named so that full screen opens where the board stands; with
        // no screen the name passed is empty.
        if (view.fullScreen)
            settings.leaveFullScreen();
        else
            settings.showFullScreen(board.screen() ? board.screen()->name() : QString());
        break;
    case Command::LeaveFullScreen:
        settings.leaveFullScreen();
        break;
    }
    // The key counts as taken even if the view stays as it was: Ctrl+0 at 1× does not go on to the
    // board's other keys.
    return true;
}

void install(QWidget *board, Settings &settings)
{
    // Qt runs the filter installed last first, so a filter put on the board after this one sees
    // the keys earlier.
    board->installEventFilter(new KeyFilter(board, settings));
}

} // namespace boardviewkeys
