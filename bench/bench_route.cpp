/*
 * Writes a made-up fare file to a temporary folder once, then times only the existence test and
 * the read into the shared route table.
 */
#include "core/platform/ShiftJis.h"
#include "core/route/FareFile.h"
#include "core/route/RouteData.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A route of 301 stops with names of one to ten full-width characters and
// fares in every cell, as a long real route looks.
QByteArray longRoute()
{
    static const QString kanji = QStringLiteral("霞野車庫中央公園図書館前汐見台駅市役所本町丁目森");
    QVector<StopRecord> stops(301);
    for (int i = 0; i < stops.size(); ++i) {
        StopRecord &s = stops[i];
        // i = 12 gives three characters, from index 12 on.
        for (int c = 0; c <= i % 10; ++c)
            s.name += kanji[(i + c) % kanji.size()];
        s.ticketNumber = static_cast<qint16>(i % 100 + 1);
        // Cells 1 to 50 get fares of 150 to 540 (i = 0, k = 1 gives 160), the others 0 to 3.
        for (int k = 1; k <= 150; ++k)
            s.data(k) = static_cast<qint16>(k <= 50 ? 150 + 10 * ((i + k) % 40) : k % 4);
    }
    return farefile::encode(stops);
}

void BM_ReadFareFile301(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("301.hy3"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(longRoute()) < 0) {
        state.SkipWithError("cannot write the fare file");
        return;
    }
    // Closing flushes the buffered bytes, so the reader finds the whole file.
    f.close();
    for (auto _ : state) {
        routedata::FareFileReader::testExists(path);
        routedata::readFareFile(path);
        benchmark::DoNotOptimize(routedata::routeTable()(301).ticketNumber);
    }
    // A failed read would otherwise count as a fast one.
    if (routedata::cursor().count != 301)
        state.SkipWithError("the route was not read");
}
BENCHMARK(BM_ReadFareFile301)->Unit(benchmark::kMillisecond);

} // namespace
