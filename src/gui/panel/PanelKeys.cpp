#include "gui/panel/PanelKeys.h"

#include "gui/panel/ControlPanel.h"
#include "gui/platform/Modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>

namespace {

constexpr int kRouteKey = 10;
constexpr int kSectionKey = 11;
// The entry panel sent to the back last: the list panel (the keypad in front) or the keypad panel.
constexpr int kListPanel = 0;

// Keys with one of these are never the table's: Ctrl+0, Alt+F4 and the like
// belong to the windows. Shift is not among them, since "*" and "/" need it
// on many keyboards; the keypad's digits come with the keypad modifier.
constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

using Control = PanelKeys::Control;

} // namespace

PanelKeys::PanelKeys(ControlPanel &panel, QObject *parent) : QObject(parent), m_panel(panel) {}

PanelKeys::~PanelKeys()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void PanelKeys::watch(QWidget *window)
{
    if (!window)
        return;
    // The keys go to the control in focus, not to its window: the
    // application hands every key event to this filter first.
    if (m_windows.isEmpty())
        qApp->installEventFilter(this);
    m_windows.append(window);
}

std::optional<PanelKeys::Binding> PanelKeys::bindingFor(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return Binding{Control::KeypadKey, key - Qt::Key_0};
    switch (key) {
    case Qt::Key_R:
    case Qt::Key_Slash:
        return Binding{Control::KeypadKey, kRouteKey};
    case Qt::Key_S:
    case Qt::Key_Asterisk:
        return Binding{Control::KeypadKey, kSectionKey};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Binding{Control::EntryReset};
    case Qt::Key_Right:
    case Qt::Key_Space:
    case Qt::Key_PageDown:
        return Binding{Control::DataForward};
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        return Binding{Control::DataBack};
    case Qt::Key_Delete:
    case Qt::Key_C:
        return Binding{Control::DisplayClear};
    case Qt::Key_N:
        return Binding{Control::TapeNext};
    case Qt::Key_B:
        return Binding{Control::TapeBack};
    case Qt::Key_Escape:
        return Binding{Control::TapeStop};
    case Qt::Key_L:
        return Binding{Control::LateNight};
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
        return Binding{Control::Backlight, key - Qt::Key_F1};
    default:
        return std::nullopt;
    }
}

QAbstractButton *PanelKeys::controlFor(Binding binding) const
{
    const bool keypadInFront = m_panel.hiddenEntryPanel() == kListPanel;
    switch (binding.control) {
    case Control::KeypadKey:
        return keypadInFront ? m_panel.keypadKey(binding.index) : nullptr;
    case Control::EntryReset:
        return keypadInFront ? m_panel.keypadResetButton() : m_panel.listResetButton();
    case Control::DataForward:
        return m_panel.dataForwardButton();
    case Control::DataBack:
        return m_panel.dataBackButton();
    case Control::DisplayClear:
        return m_panel.displayClearButton();
    case Control::TapeNext:
        return m_panel.tapeNextButton();
    case Control::TapeBack:
        return m_panel.tapeBackButton();
    case Control::TapeStop:
        return m_panel.tapeStopButton();
    case Control::LateNight:
        return m_panel.lateNightBox();
    case Control::Backlight:
        return m_panel.backlightButton(binding.index);
    }
    return nullptr;
}

QString PanelKeys::keyList()
{
    return QStringLiteral("キー操作（集中操作盤・運賃表示器）\n"
                          "0～9（テンキーも）：数字\n"
                          "R または /：系統　　S または *：区間\n"
                          "Enter：リセット（前面の入力盤）\n"
                          "→、Space、PgDn：データ送り\n"
                          "←、PgUp：データ戻し\n"
                          "Delete または C：表示消去（入・切）\n"
                          "N：音合 送り　　B：音合 戻し　　Esc：音合 ■\n"
                          "L：深夜料金（入・切）\n"
                          "F1、F2、F3：バックライト OFF、ON1、ON2\n");
}

bool PanelKeys::isWatched(const QObject *object) const
{
    if (!object || !object->isWidgetType())
        return false;
    const QWidget *window = static_cast<const QWidget *>(object)->window();
    for (const QPointer<QWidget> &w : m_windows)
        if (w == window)
            return true;
    return false;
}

std::optional<PanelKeys::Binding> PanelKeys::takenKey(const QObject *watched, const QKeyEvent &event) const
{
    if (event.modifiers() & kCommandModifiers)
        return std::nullopt;
    const std::optional<Binding> binding = bindingFor(event.key());
    if (!binding)
        return std::nullopt;
    // A window in full screen is left by Escape before anything else.
    if (binding->control == Control::TapeStop && static_cast<const QWidget *>(watched)->window()->isFullScreen())
        return std::nullopt;
    // Behind the list panel the keypad cannot be pressed: its keys are then
    // the focused control's (a digit list chooses the digit typed).
    if (binding->control == Control::KeypadKey && !controlFor(*binding))
        return std::nullopt;
    return binding;
}

bool PanelKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    if (!isWatched(watched))
        return QObject::eventFilter(watched, event);
    const auto &key = static_cast<const QKeyEvent &>(*event);
    const std::optional<Binding> binding = takenKey(watched, key);
    if (!binding)
        return QObject::eventFilter(watched, event);

    // A shortcut of the window on the same key gives way to the table, and
    // the control in focus never sees the key's press or release.
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (type == QEvent::KeyPress && !key.isAutoRepeat()) {
        // While a modal window of the program is open no control of the
        // panel or the board can be clicked.
        QAbstractButton *control = controlFor(*binding);
        if (control && control->isEnabled() && control->isVisible() && modal::openWindows().isEmpty())
            control->click();
    }
    return true;
}
