#pragma once

#include "XSession.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>

#include <map>
#include <memory>
#include <optional>

// Where a person finds things on the two windows (window coordinates in
// pixels, as the windows are designed).
namespace screen {

// The fare board.
QRect cellRect(int n);  // fare cell n = 1..50
QRect labelRect(int n); // ticket-number label n = 1..50
inline const QRect kStopNameRect(29, 28, 35, 192);
inline const QPoint kBoardSurface(10, 235); // a point of the board's own picture, for dragging

// The control panel: keypad keys "0".."9", "系統", "区間", and the other buttons.
QPoint keypadKey(const QString &key);
inline const QPoint kKeypadReset(70, 156);     // リセット on the keypad panel
inline const QPoint kKeypadBackground(7, 100); // the keypad panel's own background
inline const QPoint kDataBack(159, 58);        // データ戻し
inline const QPoint kDataForward(205, 58);     // データ送り
inline const QPoint kDisplayClear(184, 17);    // 表示消去
inline const QPoint kRestTrough(250, 117);     // the rest bar's trough, left of its slider
inline const QPoint kLateNight(245, 135);      // 深夜料金
inline const QPoint kBacklightOn2(324, 35);    // ON2
inline const QPoint kSettings(258, 160);       // 設定...
inline const QPoint kPreview(340, 13);         // >>
inline const QRect kRestBox(296, 92, 44, 16);  // the rest bar's value box
inline const QRect kKeypadRouteDigits(17, 7, 103, 22);

// The options dialog.
inline const QPoint kOptionsPage1(47, 88);        // パネルと整理券番号表示
inline const QPoint kOptionsLabelsShown(146, 33); // 整理券番号自動表示機能を使用, on page 1
inline const QPoint kOptionsOk(579, 355);

// Colours of the start-up options.
inline const QColor kLitSegment(248, 210, 114);
inline const QColor kStopNameDot(255, 255, 0);
inline const QColor kLabelOff(255, 255, 255);
inline const QColor kLabelOn1(192, 255, 192);

// Pixels of image inside rect whose colour lies within tolerance of colour.
int countNear(const QImage &image, const QRect &rect, const QColor &colour, int tolerance = 24);

} // namespace screen

// One run of the real program (a copy of build/kestrova named K100) in a
// folder of its own, on an X session, driven through the window system only.
class KestrovaRun
{
public:
    // folder: where the executable is put and the program starts (its
    // current folder); executable: the program file to copy there, or to run
    // in place when copy is false.
    KestrovaRun(const XSession &x, QString folder, QString executable, bool copy = true);
    ~KestrovaRun();
    KestrovaRun(const KestrovaRun &) = delete;
    KestrovaRun &operator=(const KestrovaRun &) = delete;

    // Before start(): a variable of the program's environment set, or removed.
    void setEnvironment(const QString &name, const QString &value) { m_environment[name] = value; }
    void unsetEnvironment(const QString &name) { m_environment[name] = std::nullopt; }
    // Before start(): the run's windows are those of its own process, not any
    // of their names (where another instance shows the same ones). Only for
    // an executable that is the program itself, not a wrapper that starts it.
    void ownWindowsOnly() { m_ownWindowsOnly = true; }

    // Starts the program and waits for both windows. False with a reason in error().
    bool start();
    // Starts the program and waits for nothing (a start that may show no
    // more than a message box). False when the process did not start.
    bool launch();
    // Until both windows are there (true), the program has ended or 20 s have passed.
    bool waitForWindows();
    qint64 pid() const { return m_process ? m_process->processId() : 0; }
    QString error() const { return m_error; }

    QString panel() const { return m_panel; }
    QString board() const { return m_board; }
    QRect panelGeometry() const { return m_x.geometry(m_panel); }
    QRect boardGeometry() const { return m_x.geometry(m_board); }

    void clickPanel(QPoint at, int pauseMs = 150) const;
    void doubleClickPanel(QPoint at) const;
    // Presses the keypad keys one after the other ("系統", "1", "2", …).
    void keypad(const QStringList &keys) const;

    QImage boardShot() const;
    QImage panelShot() const;

    // Asks to close the panel and answers the question: Yes (Return, the
    // default button) or No (Escape). False when the question never came.
    bool closePanel(bool yes) const;
    // Waits for the program to end; its exit code, or -1 when it did not end.
    int waitForExit(int timeoutMs = 15000);
    bool running() const;

    QString executablePath() const { return m_exe; }
    QString settingsPath() const;
    QByteArray settingsBytes() const;
    QString output() const; // what the program wrote to its standard error

private:
    const XSession &m_x;
    QString m_folder;
    QString m_exe;
    std::unique_ptr<QProcess> m_process;
    std::map<QString, std::optional<QString>> m_environment;
    bool m_ownWindowsOnly = false;
    QString m_panel, m_board, m_error;
    QString m_stderrName; // of its own, should two runs share a folder
};
