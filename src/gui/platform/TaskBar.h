#pragma once

class QWidget;

namespace taskbar {

// Keeps the top-level window out of the task bar: on X11 its _NET_WM_STATE
// carries _NET_WM_STATE_SKIP_TASKBAR from every showing on (the tool window
// type alone leaves the task bar to the window manager's taste). Other window
// systems are left as they are.
void keepOutOfTaskBar(QWidget *window);

} // namespace taskbar
