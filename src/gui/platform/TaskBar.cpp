#include "gui/platform/TaskBar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace taskbar {
namespace {

struct StateAtoms
{
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t skipTaskbar = XCB_ATOM_NONE;
};

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The two atoms are asked of the server together when the first window is
// made, and their answer is taken when it is first shown: by then it has
// come, so the showing waits for no round trip. They are kept for the
// connection's life: the server never changes an atom's number.
class AtomQuestion
{
public:
    void ask(xcb_connection_t *c)
    {
        if (m_askedOf == c)
            return;
        const char *names[] = {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"};
        for (int i = 0; i < 2; ++i)
            m_cookies[i] = xcb_intern_atom(c, 0, static_cast<quint16>(qstrlen(names[i])), names[i]);
        xcb_flush(c);
        m_askedOf = c;
        m_answered = false;
    }

    StateAtoms answer(xcb_connection_t *c)
    {
        ask(c);
        if (!m_answered) {
            xcb_atom_t got[2] = {XCB_ATOM_NONE, XCB_ATOM_NONE};
            for (int i = 0; i < 2; ++i) {
                if (xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, m_cookies[i], nullptr)) {
                    got[i] = reply->atom;
                    std::free(reply);
                }
            }
            m_atoms = {got[0], got[1]};
            m_answered = true;
            // A question the server did not answer is asked again next time.
            if (got[0] == XCB_ATOM_NONE || got[1] == XCB_ATOM_NONE)
                m_askedOf = nullptr;
        }
        return m_atoms;
    }

private:
    xcb_connection_t *m_askedOf = nullptr;
    xcb_intern_atom_cookie_t m_cookies[2] = {};
    bool m_answered = false;
    StateAtoms m_atoms;
};

AtomQuestion &atomQuestion()
{
    static AtomQuestion question;
    return question;
}

// Adds the hint to the window's _NET_WM_STATE. Qt writes that property when it
// maps a window, keeping the states it does not manage itself, and the window
// manager reads it at the map; a window manager also clears it when the window
// is hidden, so it is set again before every showing. At the first showing the
// window has only the states this program gave it, none of them the hint: it
// is added to them without reading them back (a round trip to the server).
void addSkipTaskbar(QWidget *window, bool firstShowing)
{
    xcb_connection_t *c = x11Connection();
    if (!c)
        return;
    const auto [state, skip] = atomQuestion().answer(c);
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (firstShowing) {
        xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skip);
        xcb_flush(c);
        return;
    }
    std::vector<xcb_atom_t> atoms;
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            atoms.assign(data, data + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
        }
        std::free(reply);
    }
    for (xcb_atom_t a : atoms)
        if (a == skip)
            return;
    atoms.push_back(skip);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, static_cast<quint32>(atoms.size()),
                        atoms.data());
    xcb_flush(c);
}

// The show event comes before the window is mapped.
class ShowWatch final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->isWindow()) {
                addSkipTaskbar(w, !m_shown);
                m_shown = true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_shown = false;
};

} // namespace

void keepOutOfTaskBar(QWidget *window)
{
    if (!window)
        return;
    window->installEventFilter(new ShowWatch(window));
    if (xcb_connection_t *c = x11Connection())
        atomQuestion().ask(c);
}

} // namespace taskbar
