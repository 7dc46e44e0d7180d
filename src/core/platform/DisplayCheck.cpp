/*
 * Holds back Qt's messages while the program connects to a display, so that a fatal failure prints
 * one readable line instead. beginConnect installs holdMessage, which stores messages in g_held;
 * endConnect puts the earlier handler back and sends it the stored ones. The two calls must come
 * as a pair around the connection attempt.
 */
#include "core/platform/DisplayCheck.h"

#include <QByteArray>
#include <QList>
#include <QMessageLogContext>
#include <QMutex>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace displaycheck {
namespace {

struct HeldMessage
{
    QtMsgType type;
    // Deep copies, because the context's pointers are only good during the handler call.
    QByteArray category, file, function;
    int line;
    QString text;
};

QMutex g_mutex;
QtMessageHandler g_previous = nullptr;
QList<HeldMessage> g_held;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // Qt would abort on return; what it said before is its own detail.
        std::fputs(missingDisplayText().toLocal8Bit().append('\n').constData(), stderr);
        // _Exit runs no destructors or exit handlers and need not flush streams, so the text is
        // flushed first.
        std::fflush(stderr);
        std::_Exit(1);
    }
    const QMutexLocker lock(&g_mutex);
    g_held.append({type, context.category, context.file, context.function, context.line, text});
}

QString describe(const char *variable)
{
    const QByteArray value = qgetenv(variable);
    return QString::fromLatin1(variable) +
           (value.isEmpty() ? QStringLiteral(" is not set")
                            : QStringLiteral(" is \"") + QString::fromLocal8Bit(value) + QLatin1Char('"'));
}

} // namespace

QString missingDisplayText()
{
    QString text = QStringLiteral("kestrova needs an X11 or Wayland display to show its windows, and none could be "
                                  "opened (") +
                   describe("DISPLAY") + QStringLiteral(", ") + describe("WAYLAND_DISPLAY");
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        text += QStringLiteral(", ") + describe("QT_QPA_PLATFORM");
    return text + QStringLiteral("). Start it in a desktop session.");
}

void beginConnect()
{
    g_previous = qInstallMessageHandler(holdMessage);
}

void endConnect()
{
    // Must come before the replay, or holdMessage would catch the same messages again.
    qInstallMessageHandler(g_previous);
    QList<HeldMessage> held;
    {
        // Only the swap is locked, so no handler runs with the mutex held.
        const QMutexLocker lock(&g_mutex);
        held.swap(g_held);
    }
    for (const HeldMessage &m : held) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(), m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
}

} // namespace displaycheck
