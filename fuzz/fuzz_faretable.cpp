// Triangular fare tables and their stop lists as kestrova-route import-table
// reads them ("@@ table" and "@@ stops" parts of one input).
#include "RouteImportFuzz.h"

#include "core/routeimport/FareTableImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray table, stops;
    for (const auto &[name, bytes] : inputParts(fuzzBytes(data, size)))
        (name == QStringLiteral("table") ? table : stops) += bytes;
    faretable::ImportedRoute route;
    try {
        route = faretable::importRoute(table, QStringLiteral("t.csv"), stops, QStringLiteral("s.csv"));
    } catch (const InputError &e) {
        FUZZ_CHECK((e.file() == QStringLiteral("t.csv") || e.file() == QStringLiteral("s.csv")) &&
                   !e.message().isEmpty() && e.line() >= 0);
        return 0;
    }
    const int n = int(route.records.size());
    FUZZ_CHECK(n >= routebuilder::kMinStops && n <= routebuilder::kMaxStops);
    FUZZ_CHECK(route.readings.size() == n && route.places.size() == n);
    FUZZ_CHECK(route.sections >= 1 && route.sections <= routebuilder::kFareCells);
    int previous = 0;
    for (const StopRecord &r : route.records) {
        // Tickets follow the table's order, and every cell after a ticket's stops has its fare.
        FUZZ_CHECK(r.ticketNumber >= previous && r.ticketNumber <= route.sections);
        previous = r.ticketNumber;
        FUZZ_CHECK(r.data(r.ticketNumber) == -1);
        for (int k = 1; k <= routebuilder::kFareCells; ++k)
            FUZZ_CHECK(r.data(k) >= -1);
    }
    checkWrittenFareFile(route.records);
    return 0;
}
