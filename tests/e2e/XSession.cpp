/*
 * Runs an Xvfb server of its own for a test and works the windows on it through command-line
 * tools, mainly xdotool, and in a few places through xcb. The constructor tries display numbers
 * until a server of its own answers; after that each tool is started by run() with environment(),
 * which points it at that display. Window ids travel as the text xdotool prints: waitForWindow()
 * finds one and the clicks, geometry and screenshots take it. Most waits poll with a time limit,
 * since the tests run no event loop.
 */
#include "XSession.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

XSession::XSession(int width, int height) : m_width(width), m_height(height)
{
    // Each session takes a display number of its own, far from the ones
    // sessions of tests running in parallel take. (With -displayfd the server
    // would take the lowest free number, and a server still ending on that
    // number would remove the new one's socket on its way out.) A number
    // whose lock another server holds ends the new server at once: the next
    // number is tried.
    const quint32 seed = quint32(::getpid()) * 2654435761u ^ quint32(QDateTime::currentMSecsSinceEpoch());
    // Numbers lie in 100..30099. A seed with remainder 5 tries :105 first and :8024 next; the wide
    // step leaves a crowded range at once. After eight failures m_display stays empty.
    for (int attempt = 0; attempt < 8 && m_display.isEmpty(); ++attempt) {
        const QString display = QStringLiteral(":%1").arg(100 + (seed + quint32(attempt) * 7919u) % 30000u);
        if (startServer(display) && ownsDisplay(display))
            m_display = display;
        else
            stopServer();
    }
}

bool XSession::startServer(const QString &display)
{
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server->setStandardOutputFile(QProcess::nullDevice());
    // The fixed 24-bit depth and 96 dpi keep colours and sizes the same from one machine to the
    // next.
    m_server->start(QStringLiteral("Xvfb"),
                    {display, QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("%1x%2x24").arg(m_width).arg(m_height), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp"), QStringLiteral("-dpi"), QStringLiteral("96")});
    // True means only that the process runs. Whether it got the display is for ownsDisplay() to
    // say.
    return m_server->waitForStarted(5000);
}

bool XSession::ownsDisplay(const QString &display) const
{
    // The server writes its process id into the display's lock file, then
    // listens. (waitForFinished(0) sees the server's end at once; state()
    // would only learn of it from an event loop.)
    const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(display.mid(1));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && !m_server->waitForFinished(0)) {
        QFile f(lock);
        // The lock may be another server's, so its number must be that of our own process. The
        // file pads the number with blanks, hence trimmed().
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed().toLongLong() == m_server->processId()) {
            // xcb_connect gives an object even when it fails, and that one has to be disconnected
            // as well.
            xcb_connection_t *c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
            const bool answers = !xcb_connection_has_error(c);
            xcb_disconnect(c);
            if (answers)
                return true;
        }
        QThread::msleep(20);
    }
    return false;
}

bool XSession::serverRuns() const
{
    // The state is looked at first because waitForFinished() also returns false for a process that
    // has already ended, which would then pass as running.
    return m_server && m_server->state() != QProcess::NotRunning && !m_server->waitForFinished(0);
}

bool XSession::takesConnections() const
{
    if (!serverRuns())
        return false;
    // A real connection, opened and closed again: a process that runs may still refuse clients.
    xcb_connection_t *c = xcb_connect(m_display.toLocal8Bit().constData(), nullptr);
    const bool taken = !xcb_connection_has_error(c);
    xcb_disconnect(c);
    return taken;
}

QString XSession::state() const
{
    if (!serverRuns())
        return QStringLiteral("the test's X server %1 has ended").arg(m_display);
    // Display :105 has the socket /tmp/.X11-unix/X105.
    const bool socket = QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + m_display.mid(1));
    return QStringLiteral("the test's X server %1 runs, %2 a connection now, its socket %3")
        .arg(m_display, takesConnections() ? QStringLiteral("takes") : QStringLiteral("refuses"),
             socket ? QStringLiteral("is there") : QStringLiteral("is gone"));
}

void XSession::stopServer()
{
    if (!m_server)
        return;
    // Asked to end first, so that the server can remove its lock and socket; killed if it takes
    // more than 3 seconds.
    m_server->terminate();
    if (!m_server->waitForFinished(3000))
        m_server->kill();
    m_server->waitForFinished(1000);
    m_server.reset();
}

XSession::~XSession()
{
    // The window manager is a client of the server, so it ends first, while its connection still
    // stands.
    if (m_windowManager) {
        m_windowManager->terminate();
        if (!m_windowManager->waitForFinished(3000))
            m_windowManager->kill();
        m_windowManager->waitForFinished(1000);
    }
    stopServer();
}

QProcessEnvironment XSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // DISPLAY alone would not do: on a Wayland desktop the program could open its windows there,
    // so that variable is removed and Qt is told to use xcb. The dummy driver keeps SDL off the
    // sound hardware.
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    return env;
}

// Gives the standard output alone. A tool that is missing or fails shows as empty or partial text,
// which the callers read as nothing found.
QString XSession::run(const QString &program, const QStringList &args, int timeoutMs) const
{
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QString XSession::waitForWindow(const QString &namePattern, int timeoutMs, qint64 pid) const
{
    QStringList search = {QStringLiteral("search"), QStringLiteral("--onlyvisible")};
    // xdotool takes a window that meets any one of the conditions unless --all is given; without
    // it the name would not have to match.
    if (pid > 0)
        search << QStringLiteral("--all") << QStringLiteral("--pid") << QString::number(pid);
    search << QStringLiteral("--name") << namePattern;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        const QStringList ids = run(QStringLiteral("xdotool"), search).split(u'\n', Qt::SkipEmptyParts);
        // Several windows may match; the first one listed is taken.
        if (!ids.isEmpty())
            return ids.first().trimmed();
        QThread::msleep(100);
    }
    return QString();
}

QRect XSession::geometry(const QString &windowId) const
{
    // "X=…\nY=…\nWIDTH=…\nHEIGHT=…" with --shell
    const QString out =
        run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId});
    // Values that do not come stay 0, so an unknown window gives an empty rectangle.
    int x = 0, y = 0, w = 0, h = 0;
    for (const QString &line : out.split(u'\n')) {
        const auto kv = line.split(u'=');
        if (kv.size() != 2)
            continue;
        const int v = kv[1].toInt();
        if (kv[0] == u"X")
            x = v;
        else if (kv[0] == u"Y")
            y = v;
        else if (kv[0] == u"WIDTH")
            w = v;
        else if (kv[0] == u"HEIGHT")
            h = v;
    }
    return QRect(x, y, w, h);
}

void XSession::click(const QString &windowId, int x, int y, int button) const
{
    // Moving and clicking are one command, so nothing of ours comes between them. The place counts
    // from the window's corner.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), windowId, QString::number(x), QString::number(y),
         QStringLiteral("click"), QString::number(button)});
}

void XSession::doubleClick(const QString &windowId, int x, int y) const
{
    // Two clicks 80 ms apart, close enough to be taken as a double click.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), windowId, QString::number(x), QString::number(y),
         QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
         QStringLiteral("80"), QStringLiteral("1")});
}

void XSession::key(const QString &keys) const
{
    // No window is named, so the key goes to the one with the focus; call focus() before.
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
}

void XSession::focus(const QString &windowId) const
{
    // With --sync the command returns once the focus has arrived, so that a key sent next goes to
    // the right window.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId});
}

// Sends the message a window manager sends for its close button, so the program can ask its
// question or refuse, and no window manager is needed. True means that the server accepted the
// message, not that the window closed.
bool XSession::closeWindow(const QString &windowId) const
{
    bool ok = false;
    // Base 0 reads both xdotool's decimal ids and hexadecimal ones with 0x.
    const xcb_window_t window = windowId.toUInt(&ok, 0);
    if (!ok)
        return false;
    xcb_connection_t *c = xcb_connect(m_display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const auto atom = [c](const char *name) {
        // The reply may be null, which gives no atom; otherwise it is ours to free.
        xcb_intern_atom_reply_t *r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(r);
        return a;
    };
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    // The data are read as 32-bit values: the protocol's atom first, then the time.
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // Checked, so that the server has dealt with the request before we hang up.
    xcb_generic_error_t *error = xcb_request_check(
        c, xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event)));
    const bool sent = error == nullptr;
    std::free(error);
    xcb_disconnect(c);
    return sent;
}

bool XSession::waitForNoWindow(const QString &namePattern, int timeoutMs) const
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        const QString ids = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                            QStringLiteral("--name"), namePattern});
        // A window that has not appeared yet counts as gone too, so wait for it first, as
        // closePanel() does with its question.
        if (ids.trimmed().isEmpty())
            return true;
        QThread::msleep(100);
    }
    return false;
}

void XSession::drag(const QString &windowId, QPoint from, QPoint to) const
{
    // Taken once, before the button goes down: the window may move with the drag, and places
    // relative to it would move along.
    const QRect g = geometry(windowId);
    // The stop halfway and the pauses let the program see a movement with the button held and not
    // a single jump. With the window at (100, 50), a drag from (10, 235) to (60, 235) presses at
    // (110, 285), passes (135, 285) and lets go at (160, 285).
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(g.x() + from.x()), QString::number(g.y() + from.y()),
         QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.2"),
         QStringLiteral("mousemove"), QString::number(g.x() + (from.x() + to.x()) / 2),
         QString::number(g.y() + (from.y() + to.y()) / 2), QStringLiteral("sleep"), QStringLiteral("0.2"),
         QStringLiteral("mousemove"), QString::number(g.x() + to.x()), QString::number(g.y() + to.y()),
         QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mouseup"), QStringLiteral("1")});
}

QString XSession::windowAt(QPoint screenPoint) const
{
    // The pointer really moves there, which can change what a window shows under it. The id has
    // the same form as those of waitForWindow().
    const QString out = run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(screenPoint.x()),
                                                        QString::number(screenPoint.y()),
                                                        QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    for (const QString &line : out.split(u'\n'))
        if (line.startsWith(QStringLiteral("WINDOW=")))
            return line.mid(7).trimmed();
    return QString();
}

QImage XSession::screenshot() const
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shot.png"));
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}, 20000);
    // The picture is loaded before the temporary folder is removed at the end of the function. It
    // is null if the tool wrote no file.
    return QImage(file);
}

QImage XSession::screenshot(const QString &windowId) const
{
    const QRect g = geometry(windowId);
    // Cut out of the whole screen, so whatever covers the window is in the picture as well.
    return screenshot().copy(g);
}

bool XSession::startWindowManager()
{
    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessEnvironment(environment());
    m_windowManager->setStandardOutputFile(QProcess::nullDevice());
    m_windowManager->setStandardErrorFile(QProcess::nullDevice());
    // Without a session manager, so that openbox neither looks for one nor restores a session.
    m_windowManager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager->waitForStarted(5000))
        return false;
    // A managing window manager names its check window on the root window.
    QElapsedTimer t;
    t.start();
    // A started process does not manage windows yet, so the property is polled until it names a
    // window.
    while (t.elapsed() < 10000) {
        const QString out =
            run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        if (out.contains(QStringLiteral("window id")))
            return true;
        QThread::msleep(100);
    }
    return false;
}

QRect XSession::frameGeometry(const QString &windowId) const
{
    // The window's own place on the screen, from xwininfo …
    int x = 0, y = 0, w = 0, h = 0;
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId});
    // Each line is a copy because it is trimmed before it is taken apart at its first colon.
    for (QString line : info.split(u'\n')) {
        line = line.trimmed();
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        const QString key = line.left(colon);
        const int v = line.mid(colon + 1).trimmed().toInt();
        if (key == u"Absolute upper-left X")
            x = v;
        else if (key == u"Absolute upper-left Y")
            y = v;
        else if (key == u"Width")
            w = v;
        else if (key == u"Height")
            h = v;
    }
    // … and the frame around it: "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom".
    const QString extents =
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, QStringLiteral("_NET_FRAME_EXTENTS")});
    // Without a window manager the property is missing and xprop's answer has no equals sign; the
    // window's own rectangle is then the result.
    const qsizetype eq = extents.indexOf(u'=');
    const QStringList e = eq < 0 ? QStringList() : extents.mid(eq + 1).split(u',');
    if (e.size() != 4)
        return QRect(x, y, w, h);
    const int left = e[0].trimmed().toInt(), right = e[1].trimmed().toInt();
    const int top = e[2].trimmed().toInt(), bottom = e[3].trimmed().toInt();
    // The order is left, right, top, bottom. A window of 400 x 300 at (110, 70) with extents 1, 1,
    // 20, 5 has a frame of 402 x 325 at (109, 50).
    return QRect(x - left, y - top, w + left + right, h + top + bottom);
}
