// The CSV form of a route as kestrova-route import reads it, and the round
// trips the tool promises: what import passes encodes to a fare file that
// check passes, and export of a fare file that check passes imports back to
// the same stops.
#include "RouteImportFuzz.h"

#include "RouteCsv.h"

#include "core/routeimport/RouteBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = QStringLiteral("route.csv");
    routecsv::Route route;
    try {
        route = routecsv::parse(fuzzBytes(data, size), file);
    } catch (const InputError &e) {
        FUZZ_CHECK(e.file() == file && !e.message().isEmpty() && e.line() >= 0);
        return 0;
    }
    const qsizetype n = route.stops.size();
    FUZZ_CHECK(n >= routebuilder::kMinStops && n <= routecsv::kMaxStops);
    FUZZ_CHECK(route.readings.size() == n && route.places.size() == n);
    for (qsizetype i = 0; i < n; ++i) {
        FUZZ_CHECK(route.places[i].startsWith(file + u':'));
        FUZZ_CHECK(routebuilder::encodingFault(route.stops[i].name).isEmpty());
        FUZZ_CHECK(routebuilder::announcementFault(route.readings[i]).isEmpty());
    }
    for (const QString &w : route.warnings)
        FUZZ_CHECK(w.startsWith(file + u':') && w.contains(QStringLiteral("warning: ")));

    // The fare file import writes passes check and reads back as the stops.
    checkWrittenFareFile(route.stops);

    // The tool's own CSV of the stops, with and without their readings, reads
    // back as they are.
    for (const bool withReadings : {false, true}) {
        const QByteArray csv = routecsv::write(route.stops, withReadings ? route.readings : QStringList());
        routecsv::Route again;
        try {
            again = routecsv::parse(csv, file);
        } catch (const InputError &e) {
            std::fprintf(stderr, "the written CSV is refused: %s\n", qPrintable(e.text()));
            FUZZ_CHECK(false);
        }
        FUZZ_CHECK(again.stops == route.stops);
        if (withReadings)
            FUZZ_CHECK(again.readings == route.readings);
    }

    // export then import: the fare file's stops, as check reads them, come back whole.
    const QByteArray hy3 = farefile::encode(route.stops);
    fileio::BufferReader in(hy3);
    const farefile::Inspection look = farefile::inspect(in, routecsv::kMaxStops + 1);
    FUZZ_CHECK(look.faults().isEmpty());
    try {
        FUZZ_CHECK(routecsv::parse(routecsv::write(look.records), file).stops == look.records);
    } catch (const InputError &e) {
        std::fprintf(stderr, "the exported CSV is refused: %s\n", qPrintable(e.text()));
        FUZZ_CHECK(false);
    }
    return 0;
}
