// Showing a stop on the full board: fifty fares doubled for the late
// night, the four information digits over them, the stop name, and the
// repaint of the board that follows.
#include "app/Program.h"
#include "core/platform/Clock.h"
#include "core/route/FareFile.h"
#include "core/route/RouteData.h"
#include "core/settings/Settings.h"
#include "core/trip/Trip.h"
#include "gui/board/FareBoard.h"
#include "gui/panel/ControlPanel.h"
#include "gui/platform/Modal.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The board of a route set for the benchmarks: options, route 12 of 40 stops
// set from the keypad, the late-night fare on and four information digits.
struct SetBoard
{
    std::unique_ptr<Program> program;
    bool ok = false;
};

SetBoard setBoard(const QString &folder)
{
    SetBoard b;
    // A route of 40 stops, every one with fares in all fifty cells.
    QVector<StopRecord> stops(40);
    const QString names[] = {QStringLiteral("市役所前"), QStringLiteral("本町三丁目"), QStringLiteral("図書館前"),
                             QStringLiteral("汐見台駅")};
    for (int i = 0; i < stops.size(); ++i) {
        stops[i].name = names[i % 4];
        stops[i].ticketNumber = static_cast<qint16>(i + 1);
        for (int k = 1; k <= 50; ++k)
            stops[i].data(k) = static_cast<qint16>(k == i + 1 ? -1 : 150 + 10 * ((i + k) % 60));
        stops[i].data(60) = static_cast<qint16>(i * 3);
    }
    QFile f(folder + QStringLiteral("/12.hy3"));
    if (!f.open(QIODevice::WriteOnly) || f.write(farefile::encode(stops)) < 0)
        return b;
    f.close();

    ManualClock clock; // only for the route setting's lamp test
    Clock::setInstance(&clock);
    modal::setAutoAnswer(true);
    b.program = std::make_unique<Program>();
    Program &program = *b.program;
    Options options = program.settings().options();
    options.fareFolder = folder;
    // The four information digits in cells 41..44.
    options.stopOrderDigit = {true, 40};
    options.ticketNumberDigit = {true, 41};
    options.routeNumberDigit = {true, 42};
    options.dataColumnDigit = {true, 43};
    options.dataColumnIndex = 59; // data column 60
    program.settings().setOptions(options);
    program.trip().setLateNight(true);
    program.board().show();
    program.panel().show();
    QApplication::processEvents();
    program.trip().pressRouteKey();
    program.trip().pressDigit(1);
    program.trip().pressDigit(2);
    program.trip().setRouteFromKeypad();
    Clock::setInstance(nullptr);
    QApplication::processEvents();
    b.ok = routedata::cursor().count == 40 && modal::records().isEmpty();
    return b;
}

// Stepping through the route: the fares of a route recur from stop to stop.
void BM_ShowStop(benchmark::State &state)
{
    QTemporaryDir dir;
    SetBoard b = setBoard(dir.path());
    if (!b.ok) {
        state.SkipWithError("the route was not set");
        return;
    }
    int row = 0;
    for (auto _ : state) {
        b.program->trip().showStop(row % 40 + 1);
        QApplication::processEvents(); // the repaint of what changed
        ++row;
    }
}
BENCHMARK(BM_ShowStop)->Unit(benchmark::kMillisecond);

// Every stop with fifty fares never shown before: each cell drawn afresh.
void BM_ShowStopNewFares(benchmark::State &state)
{
    QTemporaryDir dir;
    SetBoard b = setBoard(dir.path());
    if (!b.ok) {
        state.SkipWithError("the route was not set");
        return;
    }
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StopRecord &stop = routedata::routeTable()(5);
        for (int k = 1; k <= 50; ++k)
            stop.data(k) = static_cast<qint16>(10 + (next++ % 4990));
        state.ResumeTiming();
        b.program->trip().showStop(5);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ShowStopNewFares)->Unit(benchmark::kMillisecond);

} // namespace
