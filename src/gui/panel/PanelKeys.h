#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class ControlPanel;
class QAbstractButton;
class QKeyEvent;
class QWidget;

// The keyboard of the control panel: each key of the table presses one of
// the panel's controls, while the panel or another watched window (the fare
// board) has the focus. The key presses the control itself, so that it does
// exactly what a click does (the same sound, the same refusals and messages)
// and nothing at all while the control cannot be clicked: disabled (before
// the first route, while the display is cleared, while a dialog is open),
// or out of sight (the keypad behind the list panel).
//
//   0-9 (also on the keypad)   the keypad's digits
//   R or /                     系統
//   S or *                     区間
//   Enter                      リセット of the entry panel in front
//   Right, Space, Page Down    データ送り
//   Left, Page Up              データ戻し
//   Delete or C                表示消去, on and off
//   N, B, Escape               the tape's 送り, 戻し, ■
//   L                          深夜料金, on and off
//   F1, F2, F3                 backlight OFF, ON1, ON2
//
// A key of the table is the table's in every control of the window: the
// Space of a focused button or check box, a list's Left, Right and page
// keys, a window shortcut on the same key. What stays with the control in focus: the keys
// the table leaves alone (Up, Down, Home, End, Tab), the digits while the
// list panel is in front (a focused digit list chooses the digit typed), and
// any key with Ctrl, Alt or Meta. A window in full screen keeps Escape, to
// leave full screen. A held key presses its control once: the repeats do
// nothing.
class PanelKeys final : public QObject
{
    Q_OBJECT
public:
    // What a key of the table presses.
    enum class Control {
        KeypadKey,    // index 0..9 a digit, 10 系統, 11 区間
        EntryReset,   // リセット of the entry panel in front
        DataForward,  // データ送り
        DataBack,     // データ戻し
        DisplayClear, // 表示消去
        TapeNext,     // the tape's 送り
        TapeBack,     // the tape's 戻し
        TapeStop,     // the tape's ■
        LateNight,    // 深夜料金
        Backlight,    // index 0 OFF, 1 ON1, 2 ON2
    };
    struct Binding
    {
        Control control;
        int index = 0;
        friend bool operator==(const Binding &, const Binding &) = default;
    };

    explicit PanelKeys(ControlPanel &panel, QObject *parent = nullptr);
    ~PanelKeys() override;

    // The keys typed into window, or into any control inside it, go through the table first.
    void watch(QWidget *window);

    // What a Qt key of the table presses, whatever the state; none for a key outside it.
    static std::optional<Binding> bindingFor(int key);
    // The control a binding presses now: the keypad's keys only while the
    // keypad panel is in front; nullptr when there is none to press.
    QAbstractButton *controlFor(Binding binding) const;

    // The table as the version box lists it, a line a row.
    static QString keyList();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The binding a key event of a watched window stands for now, or none
    // when the key is left to the window's own controls.
    std::optional<Binding> takenKey(const QObject *watched, const QKeyEvent &event) const;
    bool isWatched(const QObject *object) const;

    ControlPanel &m_panel;
    QList<QPointer<QWidget>> m_windows;
};
