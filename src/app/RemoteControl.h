#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class Program;

// The unit driven from outside: the D-Bus interface io.kestrova.Unit (see
// src/core/remote/io.kestrova.Unit.xml) on the session bus. Every method
// sends the command that the control panel's control sends, to the same trip
// and tape; none clicks a widget. A method whose control cannot be used now
// is refused with the reason and nothing is kept for later; a message box
// that a command opens (a route that cannot be set) answers the caller with
// its text before it is shown, so that no caller waits on a box.
//
// Called directly (not over the bus), a method leaves its outcome in
// lastRefusal().
class RemoteControl final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_PROPERTY(QString RouteText READ routeText)
    Q_PROPERTY(int Section READ section)
    Q_PROPERTY(int StopNumber READ stopNumber)
    Q_PROPERTY(int StopCount READ stopCount)
    Q_PROPERTY(QString StopName READ stopName)
    Q_PROPERTY(QStringList Cells READ cells)
    Q_PROPERTY(int Backlight READ backlight)
    Q_PROPERTY(bool LateNight READ lateNight)
    Q_PROPERTY(bool DisplayCleared READ displayCleared)

public:
    // Why a command was not carried out: a D-Bus error name and its message.
    struct Refusal
    {
        QString name;
        QString message;
        friend bool operator==(const Refusal &, const Refusal &) = default;
    };

    explicit RemoteControl(Program &program, QObject *parent = nullptr);
    ~RemoteControl() override;

    // Puts the unit on bus as io.kestrova.<model>. Returns why it could not
    // (no bus, the name held by another instance), or an empty text.
    QString registerOn(QDBusConnection bus);
    // Why there is no session bus to ask, or an empty text: no address is set
    // and the user has no bus in the runtime folder.
    static QString whyNoSessionBus();

    // The outcome of the last command called: nothing when it was carried out.
    const std::optional<Refusal> &lastRefusal() const { return m_lastRefusal; }

    // ---- the properties
    QString routeText() const;
    int section() const;
    int stopNumber() const;
    int stopCount() const;
    QString stopName() const;
    QStringList cells() const;
    int backlight() const;
    bool lateNight() const;
    bool displayCleared() const;

public slots:
    void SetRoute(const QString &route, const QString &section);
    void Forward();
    void Back();
    void SetDisplayCleared(bool cleared);
    void SetBacklight(int level);
    void SetLateNight(bool on);
    void TapeNext();
    void TapeBack();
    void TapeStop();
    void Say(const QString &text);

signals:
    void StopChanged(int number, const QString &name);

private:
    // What a command needs besides the unit being free.
    enum Need : unsigned {
        Nothing = 0,
        RouteSet = 1,     // stepping and the display clear, from the first route setting on
        DisplayShown = 2, // the controls the display clear disables
        Tape = 4,         // the tape's buttons
        Speech = 8,       // a voice
    };
    // One call being answered. Calls nest when one arrives while another
    // waits (the stop display lets events through).
    struct Call
    {
        bool fromBus = false;
        QDBusMessage message;
        std::optional<QDBusConnection> bus;
        bool answered = false;
    };

    // Carries out command unless refusal (a bad argument) or the unit's
    // state says no, and answers the caller.
    template <typename Command> void carryOut(unsigned needs, std::optional<Refusal> refusal, Command command);
    std::optional<Refusal> whyDisabled(unsigned needs, bool fromBus) const;
    void answer(Call &call, const std::optional<Refusal> &refusal);

    Program &m_program;
    Call *m_call = nullptr;
    std::optional<Refusal> m_lastRefusal;
};
