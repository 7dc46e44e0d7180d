#include "app/RemoteControl.h"

#include "app/Program.h"
#include "core/platform/AppInfo.h"
#include "core/remote/RemoteNames.h"
#include "core/route/RouteData.h"
#include "core/route/RouteTable.h"
#include "core/route/TripRules.h"
#include "core/settings/Settings.h"
#include "core/sound/AnnouncementTape.h"
#include "core/trip/Trip.h"
#include "gui/board/FareBoard.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/platform/Modal.h"
#include "unitadaptor.h"

#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QThread>

namespace {

// The reading of an announcement takes 2000 characters at most.
constexpr qsizetype kMaxSpokenCharacters = 2000;

bool allDigits(const QString &text, qsizetype most)
{
    if (text.isEmpty() || text.size() > most)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

RemoteControl::Refusal invalid(const QString &message)
{
    return {remote::kInvalidArgsError, message};
}

RemoteControl::Refusal disabled(const QString &message)
{
    return {remote::kDisabledError, message};
}

} // namespace

RemoteControl::RemoteControl(Program &program, QObject *parent) : QObject(parent), m_program(program)
{
    new UnitAdaptor(this);
    connect(&program.trip(), &Trip::stopShown, this,
            [this](int row) { emit StopChanged(row, routedata::routeTable()(row).name); });
    // A message box opened by a command answers its caller before it is shown.
    modal::setMessageObserver([this](const QString &text) {
        if (m_call)
            answer(*m_call, Refusal{remote::kRefusedError, text});
    });
}

RemoteControl::~RemoteControl()
{
    modal::setMessageObserver({});
}

QString RemoteControl::registerOn(QDBusConnection bus)
{
    if (!bus.isConnected())
        return QStringLiteral("no session bus (%1)").arg(bus.lastError().message());
    const QString service = remote::serviceName(appinfo::modelName());
    // The object first: a client that sees the name can call at once.
    if (!bus.registerObject(remote::kObjectPath, this, QDBusConnection::ExportAdaptors))
        return QStringLiteral("the object %1 could not be registered").arg(remote::kObjectPath);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        service, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        bus.unregisterObject(remote::kObjectPath);
        if (!reply.isValid())
            return QStringLiteral("the name %1 could not be taken (%2)").arg(service, reply.error().message());
        return QStringLiteral("the name %1 is taken by another instance of model %2")
            .arg(service, appinfo::modelName());
    }
    return {};
}

QString RemoteControl::whyNoSessionBus()
{
    // With neither, libdbus would start a bus of its own for the display
    // (dbus-launch), which outlives the program: the program asks none then.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return {};
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists())
        return {};
    return QStringLiteral("no session bus (DBUS_SESSION_BUS_ADDRESS is not set)");
}

// ---- the properties

QString RemoteControl::routeText() const
{
    return m_program.trip().routeText();
}

int RemoteControl::section() const
{
    return m_program.trip().sectionNo();
}

int RemoteControl::stopNumber() const
{
    return m_program.trip().steppingEnabled() ? routedata::cursor().index + 1 : 0;
}

int RemoteControl::stopCount() const
{
    return m_program.trip().steppingEnabled() ? qBound(0, int(routedata::cursor().count), RouteTable::kRows) : 0;
}

QString RemoteControl::stopName() const
{
    const int n = stopNumber();
    return n >= 1 && n <= RouteTable::kRows ? routedata::routeTable()(n).name : QString();
}

// What each cell lights, its zero rules applied, as the board shows it.
QStringList RemoteControl::cells() const
{
    QStringList out;
    for (int n = 1; n <= Trip::kCells; ++n) {
        const QList<QChar> lit = m_program.board().cell(n)->litPositions();
        out << QString(lit.constData(), lit.size()).trimmed();
    }
    return out;
}

int RemoteControl::backlight() const
{
    return static_cast<int>(m_program.trip().backlight());
}

bool RemoteControl::lateNight() const
{
    return m_program.settings().panel().lateNight;
}

bool RemoteControl::displayCleared() const
{
    return m_program.trip().displayCleared();
}

// ---- the commands

std::optional<RemoteControl::Refusal> RemoteControl::whyDisabled(unsigned needs, bool fromBus) const
{
    const Trip &trip = m_program.trip();
    const AnnouncementTape &tape = m_program.tape();
    // While a modal window is open no control of the panel or the board can be used.
    const QList<modal::OpenWindow> &open = modal::openWindows();
    if (!open.isEmpty()) {
        const modal::OpenWindow &window = open.last();
        if (window.text.isEmpty())
            return disabled(QStringLiteral("a dialog of the program is open (\"%1\")").arg(window.title));
        return disabled(
            QStringLiteral("a message box of the program is open (\"%1\")").arg(window.text.section(u'\n', 0, 0)));
    }
    if (trip.lampTestRunning())
        return disabled(QStringLiteral("the lamp test is running"));
    // A command waiting in an event loop of its own (a sound played to its
    // end) holds back the panel's clicks until it is done; this one cannot
    // wait. Calls from the bus come from the main event loop, direct calls
    // from outside any.
    if (QThread::currentThread()->loopLevel() > (fromBus ? 1 : 0))
        return disabled(QStringLiteral("the unit is busy with the previous command"));
    if ((needs & RouteSet) && !trip.steppingEnabled())
        return disabled(QStringLiteral("no route has been set yet"));
    if ((needs & DisplayShown) && trip.entryLocked())
        return disabled(QStringLiteral("the display is cleared"));
    if ((needs & (Tape | Speech)) && !tape.available())
        return disabled(QStringLiteral("speech cannot be used on this system"));
    if ((needs & Tape) && !trip.tapeUsable())
        return disabled(trip.steppingEnabled()
                            ? QStringLiteral("the announcement tape cannot be used: no announcements were read "
                                             "for this route")
                            : QStringLiteral("no route has been set yet"));
    return std::nullopt;
}

void RemoteControl::answer(Call &call, const std::optional<Refusal> &refusal)
{
    if (call.answered)
        return;
    call.answered = true;
    m_lastRefusal = refusal;
    if (call.fromBus)
        call.bus->send(refusal ? call.message.createErrorReply(refusal->name, refusal->message)
                               : call.message.createReply());
}

template <typename Command>
void RemoteControl::carryOut(unsigned needs, std::optional<Refusal> refusal, Command command)
{
    Call call;
    call.fromBus = calledFromDBus();
    if (call.fromBus) {
        // Answered here, at the moment the outcome is known: a message box
        // the command opens answers it before the box blocks.
        setDelayedReply(true);
        call.message = message();
        call.bus = connection();
    }
    if (!refusal)
        refusal = whyDisabled(needs, call.fromBus);
    if (refusal) {
        answer(call, refusal);
        return;
    }
    // The call being carried out, for the message boxes it may open; the
    // outer one again afterwards, even when the command throws.
    struct Current
    {
        Call *&current;
        Call *outer;
        ~Current() { current = outer; }
    } current{m_call, m_call};
    m_call = &call;
    command();
    answer(call, std::nullopt);
}

void RemoteControl::SetRoute(const QString &route, const QString &section)
{
    std::optional<Refusal> bad;
    if (!allDigits(route, trip::kRouteDigits))
        bad = invalid(QStringLiteral("route \"%1\" is not 1 to %2 digits").arg(route).arg(trip::kRouteDigits));
    else if (!allDigits(section, trip::kSectionDigits))
        bad = invalid(QStringLiteral("section \"%1\" is not 1 to %2 digits").arg(section).arg(trip::kSectionDigits));
    // The entry panels are disabled while the display is cleared.
    carryOut(DisplayShown, bad, [&] { m_program.trip().setRoute(route, section); });
}

void RemoteControl::Forward()
{
    carryOut(RouteSet | DisplayShown, std::nullopt, [this] { m_program.trip().forward(); });
}

void RemoteControl::Back()
{
    carryOut(RouteSet | DisplayShown, std::nullopt, [this] { m_program.trip().back(); });
}

void RemoteControl::SetDisplayCleared(bool cleared)
{
    // The toggle sends only a change of state.
    carryOut(RouteSet, std::nullopt, [this, cleared] {
        if (cleared != m_program.trip().displayCleared())
            m_program.trip().setDisplayCleared(cleared);
    });
}

void RemoteControl::SetBacklight(int level)
{
    std::optional<Refusal> bad;
    if (level < 0 || level > 2)
        bad = invalid(QStringLiteral("backlight %1 is out of range: 0 (OFF), 1 (ON1) or 2 (ON2)").arg(level));
    carryOut(Nothing, bad, [this, level] { m_program.trip().setBacklight(static_cast<Backlight>(level)); });
}

void RemoteControl::SetLateNight(bool on)
{
    // The check box is in the frame that the display clear disables.
    carryOut(DisplayShown, std::nullopt, [this, on] { m_program.trip().setLateNight(on); });
}

void RemoteControl::TapeNext()
{
    carryOut(DisplayShown | Tape, std::nullopt, [this] { m_program.trip().tapeNext(); });
}

void RemoteControl::TapeBack()
{
    carryOut(DisplayShown | Tape, std::nullopt, [this] { m_program.trip().tapeBack(); });
}

void RemoteControl::TapeStop()
{
    carryOut(DisplayShown | Tape, std::nullopt, [this] { m_program.trip().tapeStop(); });
}

void RemoteControl::Say(const QString &text)
{
    std::optional<Refusal> bad;
    if (text.trimmed().isEmpty())
        bad = invalid(QStringLiteral("the text to say is empty"));
    else if (text.size() > kMaxSpokenCharacters)
        bad = invalid(QStringLiteral("the text to say is longer than %1 characters").arg(kMaxSpokenCharacters));
    carryOut(Speech, bad, [this, &text] { m_program.tape().speakText(text); });
}
