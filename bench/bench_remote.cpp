// Driven from outside: from starting `kestrova-ctl next` to the fare board
// repainted with the next stop, on the real windows and a session bus (the
// scenario runs under dbus-run-session). The client's own start is included:
// it is what a script or a stream deck pays for each step.
#include "Figures.h"
#include "RunScenarios.h"

#include "app/Program.h"
#include "app/RemoteControl.h"
#include "core/platform/AppInfo.h"
#include "core/platform/Clock.h"
#include "core/route/FareFile.h"
#include "core/route/RouteData.h"
#include "core/settings/Settings.h"
#include "core/trip/Trip.h"
#include "gui/board/FareBoard.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/panel/ControlPanel.h"
#include "gui/platform/Modal.h"

#include <QApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace bench {
namespace {

constexpr int kStops = 40;
constexpr int kSteps = 30;

// Notes when a cell has been painted: a zero timer runs once the repaint in
// progress (the board's paint and its flush to the window system) is over.
class PaintWatch final : public QObject
{
public:
    explicit PaintWatch(QWidget *cell) { cell->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && m_waiting)
            QTimer::singleShot(0, this, [this] {
                if (m_waiting) {
                    m_waiting = false;
                    m_doneMs = double(m_timer.nsecsElapsed()) / 1e6;
                }
            });
        return false;
    }
    void arm()
    {
        m_waiting = true;
        m_timer.start();
    }
    bool waiting() const { return m_waiting; }
    double doneMs() const { return m_doneMs; }
    double elapsedMs() const { return double(m_timer.nsecsElapsed()) / 1e6; }

private:
    QElapsedTimer m_timer;
    bool m_waiting = false;
    double m_doneMs = 0;
};

} // namespace

void runRemote()
{
    QTemporaryDir dir;
    appinfo::setExecutablePath(dir.filePath(QStringLiteral("K100")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    QVector<StopRecord> stops(kStops);
    for (int row = 0; row < kStops; ++row) {
        stops[row].name = QStringLiteral("停留所%1").arg(row + 1);
        for (int k = 1; k <= 50; ++k)
            stops[row].data(k) = static_cast<qint16>(100 + 10 * k + row);
    }
    QFile f(dir.filePath(QStringLiteral("12.hy3")));
    if (!f.open(QIODevice::WriteOnly) || f.write(farefile::encode(stops)) < 0)
        qFatal("cannot write the route");
    f.close();

    modal::setAutoAnswer(true);
    Program program;
    Options options = program.settings().options();
    options.fareFolder = dir.path();
    program.settings().setOptions(options);
    program.board().show();
    program.panel().show();
    RemoteControl remote(program);
    const QString why = remote.registerOn(QDBusConnection::sessionBus());
    if (!why.isEmpty())
        qFatal("the unit is not on the session bus: %s", qPrintable(why));
    ManualClock lampTest; // the route setting's three seconds pass at once
    Clock::setInstance(&lampTest);
    program.trip().setRoute(QStringLiteral("12"), QStringLiteral("1"));
    Clock::setInstance(nullptr);
    if (routedata::cursor().count != kStops)
        qFatal("the route was not set");
    // Let the first stop's drawing settle.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    const QString ctl = QCoreApplication::applicationDirPath() + QStringLiteral("/../kestrova-ctl");
    PaintWatch watch(program.board().cell(50));
    QList<double> ms;
    QList<double> arrived; // when the step reached the trip: the client's start and its call
    QObject::connect(&program.trip(), &Trip::stopShown, &watch, [&] { arrived << watch.elapsedMs(); });
    for (int step = 0; step < kSteps; ++step) {
        const int before = routedata::cursor().index;
        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        watch.arm();
        client.start(ctl, {QStringLiteral("--model"), QStringLiteral("K100"), QStringLiteral("next")});
        while (watch.waiting()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (watch.elapsedMs() > 5000)
                qFatal("the board was not repainted");
        }
        ms << watch.doneMs();
        // The client's reply and end, before the next step.
        while (client.state() != QProcess::NotRunning)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (client.exitCode() != 0 || routedata::cursor().index != before + 1)
            qFatal("the step was not carried out");
    }
    std::sort(arrived.begin(), arrived.end());
    const double first = ms.first();
    std::sort(ms.begin(), ms.end());
    addFigure({QStringLiteral("kestrova-ctl next to the board repainted"), ms[ms.size() / 2], 20, QStringLiteral("ms"),
               QStringLiteral("median of %1 steps, the client's start included (the step reaches the trip after "
                              "%2 ms); fastest %3 ms, slowest %4 ms, first %5 ms")
                   .arg(kSteps)
                   .arg(arrived[arrived.size() / 2], 0, 'f', 1)
                   .arg(ms.first(), 0, 'f', 1)
                   .arg(ms.last(), 0, 'f', 1)
                   .arg(first, 0, 'f', 1)});
}

} // namespace bench
