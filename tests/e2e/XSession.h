#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

// A private X server (Xvfb) for end-to-end runs, with the xdotool and
// screenshot helpers that drive the real program as a person would.
class XSession
{
public:
    XSession(int width = 1280, int height = 800);
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    bool ok() const { return !m_display.isEmpty(); }
    QString display() const { return m_display; }
    // Whether the server runs and takes a connection now; and in words, with
    // what is left of it if not (for the message of a test that failed).
    bool takesConnections() const;
    QString state() const;
    QProcessEnvironment environment() const;

    // Runs a helper program on the session's display; returns its standard output.
    QString run(const QString &program, const QStringList &args, int timeoutMs = 10000) const;

    // Waits for a window whose name matches the pattern (and, when pid is
    // given, that the process pid owns); returns its id or "".
    QString waitForWindow(const QString &namePattern, int timeoutMs = 20000, qint64 pid = 0) const;
    QRect geometry(const QString &windowId) const;
    // Clicks at a point inside the window (window coordinates).
    void click(const QString &windowId, int x, int y, int button = 1) const;
    void doubleClick(const QString &windowId, int x, int y) const;
    void key(const QString &keys) const;
    // Gives the window the keyboard focus (there is no window manager to do it).
    void focus(const QString &windowId) const;
    // Asks the window to close, as a window manager's close box does
    // (WM_DELETE_WINDOW of the WM_PROTOCOLS message).
    bool closeWindow(const QString &windowId) const;
    // Waits until no visible window's name matches the pattern.
    bool waitForNoWindow(const QString &namePattern, int timeoutMs = 10000) const;
    void drag(const QString &windowId, QPoint from, QPoint to) const;
    // The window in front at a point of the screen (the pointer is moved there).
    QString windowAt(QPoint screenPoint) const;

    // Starts a window manager (openbox) on the session and waits until it
    // manages the screen. The session has none otherwise.
    bool startWindowManager();
    // A managed window's outer rectangle on the screen: the window with the
    // frame its window manager reports (_NET_FRAME_EXTENTS) around it.
    QRect frameGeometry(const QString &windowId) const;

    QImage screenshot() const;                        // the whole screen
    QImage screenshot(const QString &windowId) const; // one window's area of the screen

private:
    // Starts Xvfb on the display; false when it did not start.
    bool startServer(const QString &display);
    void stopServer();
    // Whether the display's lock names our server and the server answers there.
    bool ownsDisplay(const QString &display) const;
    // waitForFinished(0) takes in an end that has happened; state() alone
    // would only learn of it from an event loop.
    bool serverRuns() const;

    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    QString m_display;
    int m_width, m_height;
};
