// The stop-name display at run time: the CPU of the whole process while a
// long name scrolls for ten seconds (at the first start's speed, and at a
// speed that moves it every frame, against Qt alone repainting as often) and
// while a short one stands, and the timing of the scroll's frames against the
// clock; and the CPU and the wake-ups while the fares alternate.
#include "Figures.h"
#include "RunScenarios.h"

#include "app/Program.h"
#include "core/platform/Clock.h"
#include "core/route/FareFile.h"
#include "core/route/RouteData.h"
#include "core/settings/Settings.h"
#include "core/trip/Trip.h"
#include "gui/board/FareBoard.h"
#include "gui/panel/ControlPanel.h"
#include "gui/platform/Modal.h"
#include "gui/stopname/StopNameDisplay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <memory>
#include <sys/resource.h>

namespace bench {
namespace {

double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The system clock, noting the last time the program read.
class NotingClock final : public Clock
{
public:
    qint64 monotonicMs() const override
    {
        m_last = Clock::monotonicMs();
        return m_last;
    }
    mutable qint64 m_last = 0;
};

// The program's windows with route 12 set: one stop of a long name, one of
// a short name.
struct SetProgram
{
    QTemporaryDir dir;
    std::unique_ptr<Program> program;

    SetProgram()
    {
        QVector<StopRecord> stops(3);
        stops[0].name = QStringLiteral("市役所前");
        stops[1].name = QStringLiteral("霞野ニュータウン中央公園前三丁目北口");
        stops[2].name = QStringLiteral("終点");
        for (StopRecord &s : stops)
            for (int k = 1; k <= 50; ++k)
                s.data(k) = static_cast<qint16>(150 + 10 * k);
        QFile f(dir.filePath(QStringLiteral("12.hy3")));
        if (!f.open(QIODevice::WriteOnly) || f.write(farefile::encode(stops)) < 0)
            qFatal("cannot write the route");
        f.close();

        modal::setAutoAnswer(true);
        program = std::make_unique<Program>();
        Options options = program->settings().options();
        options.fareFolder = dir.path();
        program->settings().setOptions(options);
        program->board().show();
        program->panel().show();
        ManualClock lampTest; // the route setting's three seconds pass at once
        Clock::setInstance(&lampTest);
        program->trip().setRoute(QStringLiteral("12"), QStringLiteral("1"));
        Clock::setInstance(nullptr);
        if (routedata::cursor().count != 3)
            qFatal("the route was not set");
    }
};

// Runs the event loop for ms milliseconds.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Notes every repaint of the stop-name display: when, where the strip stood,
// and the clock the scroll read for it.
class FrameLog final : public QObject
{
public:
    FrameLog(StopNameDisplay *stopName, const NotingClock &clock) : m_stopName(stopName), m_clock(clock)
    {
        stopName->viewport()->installEventFilter(this);
        m_timer.start();
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            frames.push_back({m_timer.nsecsElapsed() / 1e6, m_stopName->stripTop(), m_clock.m_last,
                              m_stopName->scrollPhase() == stopname::StopNameScroll::Phase::Moving});
        return false;
    }
    struct Frame
    {
        double atMs;
        double top;
        qint64 clockMs;
        bool moving;
    };
    std::vector<Frame> frames;

private:
    StopNameDisplay *m_stopName;
    const NotingClock &m_clock;
    QElapsedTimer m_timer;
};

// The CPU share of the whole process while the event loop runs for ms milliseconds.
double cpuShareFor(int ms)
{
    const double cpu0 = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runFor(ms);
    return 100.0 * (processCpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) / 1e9);
}

// Qt alone: a window of the board's size whose 35 × 192 child, where the
// stop name lies, is repainted with a moving strip at every frame of a 60 Hz
// screen; what any Qt program pays to show a movement every frame.
double qtAloneRepaintingEveryFrame()
{
    class Column final : public QWidget
    {
    public:
        explicit Column(QWidget *parent) : QWidget(parent), m_strip(37, 224, QImage::Format_RGB32)
        {
            setAttribute(Qt::WA_OpaquePaintEvent);
            m_strip.fill(Qt::darkYellow);
        }
        int top = 0;

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.fillRect(rect(), Qt::gray);
            p.drawImage(0, top, m_strip);
        }

    private:
        QImage m_strip;
    };
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.resize(691, 249);
    Column column(&window);
    column.setGeometry(29, 28, 35, 192);
    window.show();
    QTimer frames;
    frames.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frames, &QTimer::timeout, &column, [&column] {
        column.top = column.top < -416 ? 192 : column.top - 3;
        column.update();
    });
    frames.start(16);
    runFor(500);
    return cpuShareFor(10000);
}

// Scrolls the long name for ten seconds at a position of the speed bar.
struct ScrollRun
{
    double share = 0; // CPU of the whole process, % of one core
    double pixelsPerSecond = 0;
    int compared = 0, off = 0, late = 0;
    double worst = 0, meanInterval = 0, longest = 0;
};

ScrollRun scrollAt(qint32 bar)
{
    SetProgram set;
    Program &program = *set.program;
    NotingClock clock;
    Clock::setInstance(&clock);
    StopNameDisplay *stopName = program.board().stopNameDisplay();
    program.settings().setScrollRest(500); // a rest of half a second at every wrap
    program.settings().setScrollSpeed(bar);
    const qint32 speed = stopName->speedThousandths();
    program.trip().forward(); // the long name
    FrameLog log(stopName, clock);

    ScrollRun run;
    run.share = cpuShareFor(10000);
    run.pixelsPerSecond =
        double(speed) * stopname::StopNameScroll::kPassesPerSecond / double(stopname::StopNameScroll::kUnitsPerPixel);

    // Between two frames of one movement the strip moved exactly as many
    // passes as the clock gave (4 a millisecond, the speed in 1/200 000 pixel each).
    double intervalSum = 0;
    for (size_t i = 1; i < log.frames.size(); ++i) {
        const auto &a = log.frames[i - 1];
        const auto &b = log.frames[i];
        if (!a.moving || !b.moving || b.top > a.top)
            continue; // a rest or a wrap lies between them
        const double passes = (a.top - b.top) * double(stopname::StopNameScroll::kUnitsPerPixel) / speed;
        const double wanted = double(b.clockMs - a.clockMs) * 4.0;
        const double error = std::round(std::abs(passes - wanted) * 1e6) / 1e6; // floating-point dust is no pass
        run.worst = std::max(run.worst, error);
        run.off += error > 0.5 ? 1 : 0;
        const double interval = b.atMs - a.atMs;
        intervalSum += interval;
        run.longest = std::max(run.longest, interval);
        run.late += interval > 2 * 1000.0 / 60 ? 1 : 0;
        ++run.compared;
    }
    run.meanInterval = run.compared ? intervalSum / run.compared : 0.0;
    Clock::setInstance(nullptr);
    return run;
}

} // namespace

void runScroll()
{
    // The first start's speed, the bar's slowest: the display wakes and
    // repaints only when the strip has risen a pixel.
    const ScrollRun slow = scrollAt(stopname::kSlowestSpeedBar);
    addFigure({QStringLiteral("Scrolling a long name 10 s at the first start's speed: CPU"), slow.share, 1,
               QStringLiteral("%"),
               QStringLiteral("of one core, whole process; speed bar 1, %1 px/s: a repaint every %2 ms")
                   .arg(slow.pixelsPerSecond, 0, 'f', 1)
                   .arg(slow.meanInterval, 0, 'f', 1)});

    // 200 pixels a second moves the strip at every frame: a repaint a frame,
    // which costs what it costs any Qt program.
    const ScrollRun fast = scrollAt(1449);
    const double alone = qtAloneRepaintingEveryFrame();
    addFigure({QStringLiteral("Scrolling at 200 px/s (a move every frame), against Qt alone"), fast.share / alone, 1.25,
               QStringLiteral("×"),
               QStringLiteral("%1 % / %2 % of one core, whole process; Qt alone: a 35 x 192 area of a window "
                              "repainted every 16 ms")
                   .arg(fast.share, 0, 'f', 2)
                   .arg(alone, 0, 'f', 2)});
    addFigure({QStringLiteral("Scrolling: passes off the clock, per frame"), std::max(slow.worst, fast.worst), 0.5,
               QStringLiteral("passes"),
               QStringLiteral("at 200 px/s %1 frames compared, %2 off; frames every %3 ms on average, longest %4 ms, "
                              "%5 longer than two 60 Hz frames; at 20 px/s %6 frames, %7 off")
                   .arg(fast.compared)
                   .arg(fast.off)
                   .arg(fast.meanInterval, 0, 'f', 1)
                   .arg(fast.longest, 0, 'f', 1)
                   .arg(fast.late)
                   .arg(slow.compared)
                   .arg(slow.off)});
}

void runIdle()
{
    SetProgram program; // stands on its first stop, a short name
    const double share = cpuShareFor(10000);
    addFigure({QStringLiteral("Idle with a standing name 10 s: process CPU"), share, 0.5, QStringLiteral("%"),
               QStringLiteral("of one core, whole process")});
}

void runAlternation()
{
    SetProgram set;
    Program &program = *set.program;
    Options options = program.settings().options();
    options.alternation.fares = FareAlternation::Child;
    options.alternation.periodSeconds = 1;
    program.settings().setOptions(options);
    program.trip().forward();
    program.trip().forward(); // the last stop, a short name: nothing else moves

    // Every timer event of the process, those of the phase timer, and every change of phase.
    struct TimerCount final : QObject
    {
        int events = 0;
        int phaseTimer = 0;
        bool eventFilter(QObject *watched, QEvent *e) override
        {
            if (e->type() == QEvent::Timer) {
                ++events;
                phaseTimer += watched->objectName() == QLatin1String("farePhaseTimer");
            }
            return false;
        }
    } timers;
    int changes = 0;
    QObject::connect(&program.trip(), &Trip::farePhaseChanged, &timers, [&changes] { ++changes; });
    QCoreApplication::instance()->installEventFilter(&timers);
    const double cpu0 = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runFor(10000);
    const double share = 100.0 * (processCpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) / 1e9);
    QCoreApplication::instance()->removeEventFilter(&timers);
    addFigure({QStringLiteral("Alternating child fares 10 s: process CPU"), share, 0.5, QStringLiteral("%"),
               QStringLiteral("of one core, whole process; a change every second, 50 cells")});
    addFigure({QStringLiteral("Alternating fares: phase timer wake-ups per change"),
               changes ? double(timers.phaseTimer) / changes : double(timers.phaseTimer), 1.0, QStringLiteral("×"),
               QStringLiteral("%1 wake-ups of the phase timer for %2 changes of phase in 10 s; %3 timer events "
                              "of the whole process, its 10 s timer included")
                   .arg(timers.phaseTimer)
                   .arg(changes)
                   .arg(timers.events)});
}

} // namespace bench
