/*
 * Decides how each modal window gets its result. messageBox() records the request, tells the
 * observer, lists the window as open and builds the box; the result then comes from the first
 * queued handler, else from the automatic answer, else from the user. exec() takes the same
 * handlers for other dialogs but neither records nor answers automatically, so with an empty queue
 * it blocks. The queue, records and open list are plain globals without a lock, to be used from
 * one thread.
 */
#include "gui/platform/Modal.h"

#include "core/platform/AppInfo.h"

#include <QDialog>
#include <QGuiApplication>
#include <QList>
#include <QMessageBox>
#include <QPushButton>

#include <deque>

namespace modal {
namespace {
std::deque<Handler> g_handlers;
QList<Record> g_records;
bool g_autoAnswer = false;
// False until g_autoAnswer holds a value, either worked out by autoAnswer() or given to
// setAutoAnswer().
bool g_autoAnswerDecided = false;
QList<OpenWindow> g_open;
MessageObserver g_messageObserver;

// Keeps a window in the list of open ones for as long as it runs.
class OpenWhile
{
public:
    explicit OpenWhile(OpenWindow window) { g_open.append(std::move(window)); }
    // Removing the last entry is right because modal windows nest: the one opened last ends first.
    ~OpenWhile() { g_open.removeLast(); }
    OpenWhile(const OpenWhile &) = delete;
    OpenWhile &operator=(const OpenWhile &) = delete;
};

bool autoAnswer()
{
    if (!g_autoAnswerDecided) {
        g_autoAnswer =
            QGuiApplication::platformName() == u"offscreen" || qEnvironmentVariableIsSet("KESTROVA_AUTO_ANSWER");
        g_autoAnswerDecided = true;
    }
    return g_autoAnswer;
}

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

int messageBox(QWidget *parent, const QString &text, Buttons buttons, Icon icon, const QString &title, bool defaultYes)
{
    const QString shownTitle = title.isEmpty() ? appinfo::appTitle() : title;
    g_records.append({text, shownTitle, icon, buttons});
    // The request is already in records() when the observer runs, but not yet in openWindows().
    if (g_messageObserver)
        g_messageObserver(text);
    const OpenWhile open({shownTitle, text});

    QMessageBox box(toQt(icon), shownTitle, text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("KestrovaMessageBox"));
    QPushButton *yes = nullptr;
    QPushButton *no = nullptr;
    QPushButton *ok = nullptr;
    if (buttons == Buttons::YesNo) {
        yes = box.addButton(QMessageBox::Yes);
        no = box.addButton(QMessageBox::No);
        box.setDefaultButton(defaultYes ? yes : no);
        // Closing the box without a choice counts as No, whichever button is the default.
        box.setEscapeButton(no);
    } else {
        ok = box.addButton(QMessageBox::Ok);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    }

    if (!g_handlers.empty()) {
        // The handler leaves the queue before it runs, so a window it opens itself takes the next
        // handler, not this one again.
        Handler h = std::move(g_handlers.front());
        g_handlers.pop_front();
        return h(box);
    }
    if (autoAnswer())
        return buttons == Buttons::YesNo ? (defaultYes ? Yes : No) : Ok;

    box.exec();
    // The clicked button is compared because exec() gives Qt's own button values, not those of
    // Answer.
    if (buttons == Buttons::YesNo)
        return box.clickedButton() == yes ? Yes : No;
    return Ok;
}

int exec(QDialog &dialog)
{
    const OpenWhile open({dialog.windowTitle(), QString()});
    if (!g_handlers.empty()) {
        Handler h = std::move(g_handlers.front());
        g_handlers.pop_front();
        return h(dialog);
    }
    return dialog.exec();
}

void pushHandler(Handler handler)
{
    g_handlers.push_back(std::move(handler));
}

void setNextAnswer(int answer)
{
    // The answer waits in the same queue as the handlers, so an exec() that comes first uses it
    // up.
    pushHandler([answer](QDialog &) { return answer; });
}

int pendingCount()
{
    return static_cast<int>(g_handlers.size());
}
void clearPending()
{
    g_handlers.clear();
}

const QList<Record> &records()
{
    return g_records;
}
void clearRecords()
{
    g_records.clear();
}

void setAutoAnswer(bool on)
{
    g_autoAnswer = on;
    g_autoAnswerDecided = true;
}

const QList<OpenWindow> &openWindows()
{
    return g_open;
}

void setMessageObserver(MessageObserver observer)
{
    g_messageObserver = std::move(observer);
}

} // namespace modal
