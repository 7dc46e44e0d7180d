// kestrova-ctl: drives a running Kestrova on the session bus (the interface
// io.kestrova.Unit). Exit 0 done, 1 refused or no instance running, 2 usage.
#include "core/remote/RemoteNames.h"
#include "unitinterface.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char *const kUsageText =
    "usage: kestrova-ctl [--model MODEL] [--json] COMMAND [ARGUMENT…]\n"
    "\n"
    "  route ROUTE [SECTION]   set the route (リセット), from section 1 unless given\n"
    "  next, back              データ送り, データ戻し\n"
    "  clear on|off            表示消去\n"
    "  backlight 0|1|2         OFF, ON1, ON2 (also off, on1, on2)\n"
    "  late-night on|off       深夜料金\n"
    "  tape next|back|stop     the announcement tape's 送り, 戻し, ■\n"
    "  say TEXT                speak a text now\n"
    "  status                  one line per property (--json: one JSON object)\n"
    "  watch                   a line per stop shown, until interrupted (--json: JSON lines)\n"
    "\n"
    "  --model MODEL           the instance whose executable is named MODEL (default kestrova)\n";

// Text goes out as UTF-8 whatever the locale. The flush matters when stdout is a pipe or a file:
// it is then buffered in blocks, and a reader of watch would otherwise see a stop only long after
// it was shown.
void say(FILE *to, const QString &text)
{
    std::fputs(text.toUtf8().constData(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

// Returning the exit code lets a caller write return usage(...) to report and leave in one step.
// An empty problem prints the usage text alone.
int usage(const QString &problem)
{
    if (!problem.isEmpty())
        say(stderr, QStringLiteral("kestrova-ctl: ") + problem);
    std::fputs(kUsageText, stderr);
    return kUsage;
}

// The outcome of a call: the unit's reason for a refusal, the lack of an
// instance, or a bad value, each with its exit code.
int outcome(const QDBusError &error, const QString &model)
{
    // A QDBusError is valid when it holds an error, so an invalid one means that the call
    // succeeded.
    if (!error.isValid())
        return kDone;
    const QString name = error.name();
    // A value the unit itself rejects ends like a mistake caught in main: its message, the usage
    // text and exit code 2.
    if (name == remote::kInvalidArgsError)
        return usage(error.message());
    // QDBusError has no type of its own for NameHasNoOwner, so that one is told by its name. Both
    // errors mean that nobody owns the service name built from the model.
    if (error.type() == QDBusError::ServiceUnknown || name == u"org.freedesktop.DBus.Error.NameHasNoOwner") {
        say(stderr, QStringLiteral("kestrova-ctl: no Kestrova of model %1 is running (%2 is not on the session bus)")
                        .arg(model, remote::serviceName(model)));
        return kFailed;
    }
    if (name == remote::kDisabledError || name == remote::kRefusedError)
        say(stderr, QStringLiteral("kestrova-ctl: refused: ") + error.message());
    else
        say(stderr, QStringLiteral("kestrova-ctl: ") + error.message());
    return kFailed;
}

int outcome(const QDBusPendingCall &call, const QString &model)
{
    // The copy is needed because waitForFinished() is not const. Copies of a QDBusPendingCall
    // share one reply, so waiting on this one completes the caller's call too.
    QDBusPendingCall waited = call;
    // Blocks until the reply or an error arrives. No event loop has to run for this, which is why
    // main can send a command without calling exec().
    waited.waitForFinished();
    return outcome(waited.error(), model);
}

// Only the exact lower-case words count: "On" or "1" gives nullopt, which main turns into a usage
// error. An optional keeps "off" apart from "not understood".
std::optional<bool> onOff(const QString &word)
{
    if (word == u"on")
        return true;
    if (word == u"off")
        return false;
    return std::nullopt;
}

// The properties in the order status prints them, with their names there.
struct Shown
{
    // The D-Bus property name, which is the key both in the GetAll reply and in the JSON object.
    const char *property;
    // The label in the plain output, so StopCount prints as "stops: 12" but stays "StopCount"
    // under --json.
    const char *line;
};
constexpr Shown kShown[] = {
    {"RouteText", "route"},     {"Section", "section"},      {"StopNumber", "stop"},
    {"StopCount", "stops"},     {"StopName", "stop-name"},   {"Cells", "cells"},
    {"Backlight", "backlight"}, {"LateNight", "late-night"}, {"DisplayCleared", "display-clear"},
};

int status(const QDBusConnection &bus, const QString &model, bool json)
{
    // One GetAll fetches every property in a single round trip, so there is one reply to read and
    // one error to handle.
    QDBusMessage call =
        QDBusMessage::createMethodCall(remote::serviceName(model), remote::kObjectPath,
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    call << remote::kInterface;
    const QDBusMessage reply = bus.call(call);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return outcome(QDBusError(reply), model);
    // The map arrives as a packed D-Bus argument, which qdbus_cast unpacks into names and values.
    const QVariantMap values = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    if (json) {
        QJsonObject object;
        for (const Shown &shown : kShown) {
            const QString name = QLatin1String(shown.property);
            // A property absent from the reply becomes null here, so the object has the same keys
            // whatever the instance answers. QJsonObject sorts its keys, so the order of kShown
            // does not carry over to the JSON.
            object.insert(name, QJsonValue::fromVariant(values.value(name)));
        }
        say(stdout, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
        return kDone;
    }
    for (const Shown &shown : kShown) {
        const QVariant value = values.value(QLatin1String(shown.property));
        QString text;
        // Booleans and lists need their own text: toString() would print "true" rather than "on",
        // and gives nothing for a list of several entries. A list of "a" and "b" prints as "a,b".
        if (value.typeId() == QMetaType::Bool)
            text = value.toBool() ? QStringLiteral("on") : QStringLiteral("off");
        else if (value.typeId() == QMetaType::QStringList)
            text = value.toStringList().join(u',');
        else
            text = value.toString();
        say(stdout, QLatin1String(shown.line) + QStringLiteral(": ") + text);
    }
    return kDone;
}

int watch(QCoreApplication &app, const QDBusConnection &bus, const QString &model, bool json)
{
    const QString service = remote::serviceName(model);
    // Signals can be connected to a name that nobody owns, and the watcher below reports only a
    // name going away. Without this check, watch would sit silent when no instance runs.
    if (!bus.interface()->isServiceRegistered(service).value())
        return outcome(QDBusError(QDBusError::ServiceUnknown, QString()), model);
    // The proxy and the watcher are children of app, so they live as long as the event loop that
    // delivers their signals.
    auto *unit = new IoKestrovaUnitInterface(service, remote::kObjectPath, bus, &app);
    // In plain form a stop is its number, a tab and its name, so a script can split the line at
    // the first tab.
    QObject::connect(unit, &IoKestrovaUnitInterface::StopChanged, &app, [json](int number, const QString &name) {
        if (json)
            say(stdout, QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("StopNumber"), number},
                                                                    {QStringLiteral("StopName"), name}})
                                              .toJson(QJsonDocument::Compact)));
        else
            say(stdout, QString::number(number) + u'\t' + name);
    });
    // The instance's end ends the watch.
    auto *gone = new QDBusServiceWatcher(service, bus, QDBusServiceWatcher::WatchForUnregistration, &app);
    QObject::connect(gone, &QDBusServiceWatcher::serviceUnregistered, &app, [&app, model] {
        say(stderr, QStringLiteral("kestrova-ctl: Kestrova of model %1 has ended").arg(model));
        // Makes exec() below return 1, so a watch cut short by the end of the instance never
        // counts as done.
        app.exit(kFailed);
    });
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString model = QStringLiteral("kestrova");
    bool json = false;
    QStringList words;
    // Options are recognised before and after the command, up to "--". The first word left over is
    // the command and the rest are its arguments.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"--help" || a == u"-h") {
            std::fputs(kUsageText, stdout);
            return kDone;
        }
        if (a == u"--json") {
            json = true;
        } else if (a == u"--model") {
            if (i + 1 >= args.size() || args[i + 1].isEmpty())
                return usage(QStringLiteral("--model needs a model name"));
            // The pre-increment steps over the value, so the loop does not read it again. Whatever
            // follows --model is taken as the name, even if it starts with a dash.
            model = args[++i];
        } else if (a.startsWith(QStringLiteral("--model="))) {
            // "--model=" is eight characters long, so mid(8) leaves just the name: "--model=abc"
            // gives "abc".
            model = a.mid(8);
            if (model.isEmpty())
                return usage(QStringLiteral("--model needs a model name"));
        } else if (a == u"--") {
            // Everything after "--" is taken as it stands, so "say -- --json" speaks "--json"
            // instead of switching the output format.
            words << args.mid(i + 1);
            // An unknown dash word is an error only before the command. After it, it is an
            // argument, so "say -5" speaks "-5". A lone "-" is a word anywhere.
            break;
        } else if (a.startsWith(u'-') && a.size() > 1 && words.isEmpty()) {
            return usage(QStringLiteral("unknown option ") + a);
        } else {
            words << a;
        }
    }
    if (words.isEmpty())
        return usage(QStringLiteral("no command"));
    const QString command = words.takeFirst();
    const auto arguments = [&](qsizetype least, qsizetype most) {
        return words.size() >= least && words.size() <= most;
    };

    // Every command is checked before the bus is asked.
    enum class Kind { Call, Status, Watch };
    Kind kind = Kind::Call;
    // Each command that leaves kind at Call must fill this, since the last line of main calls it
    // unchecked. It stays empty for status and watch, which return earlier. The lambdas capture by
    // value because they run after their branch's locals are gone.
    std::function<QDBusPendingCall(IoKestrovaUnitInterface &)> send;
    if (command == u"route") {
        if (!arguments(1, 2))
            return usage(QStringLiteral("route takes a route and an optional section"));
        const QString route = words[0];
        const QString section = words.value(1, QStringLiteral("1"));
        send = [route, section](IoKestrovaUnitInterface &u) { return u.SetRoute(route, section); };
    } else if (command == u"next" || command == u"back") {
        if (!arguments(0, 0))
            return usage(command + QStringLiteral(" takes no argument"));
        const bool forward = command == u"next";
        send = [forward](IoKestrovaUnitInterface &u) { return forward ? u.Forward() : u.Back(); };
    } else if (command == u"clear" || command == u"late-night") {
        // A wrong number of arguments and a wrong word both end as nullopt, so one message serves
        // both. The count is tested first because words[0] must exist.
        const std::optional<bool> on = arguments(1, 1) ? onOff(words[0]) : std::nullopt;
        if (!on)
            return usage(command + QStringLiteral(" takes on or off"));
        const bool clear = command == u"clear";
        send = [clear, on](IoKestrovaUnitInterface &u) {
            return clear ? u.SetDisplayCleared(*on) : u.SetLateNight(*on);
        };
    } else if (command == u"backlight") {
        static const QStringList kLevels = {QStringLiteral("off"), QStringLiteral("on1"), QStringLiteral("on2")};
        int level = -1;
        if (arguments(1, 1)) {
            const QString w = words[0].toLower();
            // The position in kLevels is the level sent, so the order of that list matters: "ON2"
            // is lowered to "on2" and gives 2.
            level = static_cast<int>(kLevels.indexOf(w));
            // The size test admits a single digit only: "2" gives 2, while "02" and "3" leave the
            // level at -1 and end in the usage text.
            if (level < 0 && w.size() == 1 && w[0] >= u'0' && w[0] <= u'2')
                level = w[0].unicode() - u'0';
        }
        if (level < 0)
            return usage(QStringLiteral("backlight takes 0, 1 or 2 (off, on1, on2)"));
        send = [level](IoKestrovaUnitInterface &u) { return u.SetBacklight(level); };
    } else if (command == u"tape") {
        const QString what = arguments(1, 1) ? words[0] : QString();
        if (what == u"next")
            send = [](IoKestrovaUnitInterface &u) { return u.TapeNext(); };
        else if (what == u"back")
            send = [](IoKestrovaUnitInterface &u) { return u.TapeBack(); };
        else if (what == u"stop")
            send = [](IoKestrovaUnitInterface &u) { return u.TapeStop(); };
        else
            return usage(QStringLiteral("tape takes next, back or stop"));
    } else if (command == u"say") {
        if (words.isEmpty())
            return usage(QStringLiteral("say takes the text to speak"));
        // Joining the words makes quotes optional: say next stop sends "next stop" as one text.
        const QString text = words.join(u' ');
        send = [text](IoKestrovaUnitInterface &u) { return u.Say(text); };
    } else if (command == u"status") {
        if (!arguments(0, 0))
            return usage(QStringLiteral("status takes no argument"));
        kind = Kind::Status;
    } else if (command == u"watch") {
        if (!arguments(0, 0))
            return usage(QStringLiteral("watch takes no argument"));
        kind = Kind::Watch;
    } else {
        return usage(QStringLiteral("unknown command ") + command);
    }

    // Reached only with a well-formed command, so a usage mistake gives exit code 2 even where
    // there is no session bus.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        say(stderr, QStringLiteral("kestrova-ctl: no session bus: ") + bus.lastError().message());
        return kFailed;
    }
    if (kind == Kind::Status)
        return status(bus, model, json);
    if (kind == Kind::Watch)
        return watch(app, bus, model, json);
    IoKestrovaUnitInterface unit(remote::serviceName(model), remote::kObjectPath, bus);
    // The call goes out without blocking, and outcome() then waits for the reply and turns it into
    // the exit code.
    return outcome(send(unit), model);
}
