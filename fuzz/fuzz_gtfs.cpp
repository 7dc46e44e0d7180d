// GTFS-JP feeds as kestrova-route import-gtfs reads them: the tables from
// memory (or an input that is a zip archive, through libzip), then every
// promise of a route that passed the import.
#include "RouteImportFuzz.h"

#include "core/routeimport/GtfsImport.h"
#include "core/sound/TapeFile.h"

#include <memory>

// An InputError is a proper refusal of a bad feed and ends the run with 0, provided it names its
// source and has a message. Any other exception escapes and counts as a finding, as does a broken
// check on an accepted route.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    std::unique_ptr<gtfs::FeedSource> feed;
    QString route = QStringLiteral("R"); // or as the part "@@ route" says
    try {
        // Zip archives begin with these two letters; all other input is split into named parts.
        if (bytes.startsWith("PK")) {
            feed = gtfs::openZipBytes(bytes, QStringLiteral("feed.zip"));
        } else {
            auto memory = std::make_unique<gtfs::MemoryFeed>(QStringLiteral("feed"));
            for (const auto &[name, table] : inputParts(bytes)) {
                // This part chooses the route and never becomes a table. If it occurs twice, the
                // last one wins.
                if (name == QStringLiteral("route"))
                    route = QString::fromUtf8(table).trimmed();
                else
                    memory->set(name, table);
            }
            feed = std::move(memory);
        }
    } catch (const InputError &e) {
        // Only the archive branch may refuse here; an InputError while filling the memory feed
        // would carry another name and fail this check.
        FUZZ_CHECK(e.file() == QStringLiteral("feed.zip") && !e.message().isEmpty());
        return 0;
    }
    gtfs::ImportOptions options;
    options.route = route;
    // The input's length picks the option, so the same input always repeats the same run: 101
    // bytes allow missing fares, 100 do not.
    options.allowMissingFares = size % 2 == 1;
    gtfs::ImportedRoute imported;
    try {
        imported = gtfs::importRoute(*feed, options);
    } catch (const InputError &e) {
        // The prefix fits both sources, "feed.zip" and the memory feed's "feed".
        FUZZ_CHECK(e.file().startsWith(QStringLiteral("feed")) && !e.message().isEmpty() && e.line() >= 0);
        return 0;
    }
    const int n = int(imported.records.size());
    FUZZ_CHECK(n >= routebuilder::kMinStops && n <= routebuilder::kMaxStops);
    FUZZ_CHECK(imported.readings.size() == n && imported.places.size() == n);
    FUZZ_CHECK(imported.zones >= 1 && imported.zones <= routebuilder::kFareCells);
    FUZZ_CHECK(options.allowMissingFares || imported.missingFares.isEmpty());
    for (const StopRecord &r : imported.records) {
        FUZZ_CHECK(r.ticketNumber >= 1 && r.ticketNumber <= imported.zones);
        FUZZ_CHECK(routebuilder::encodingFault(r.name).isEmpty() && !r.name.isEmpty());
        // Cells beyond the last zone must stay zero: with 3 zones, the check starts at cell 4.
        for (int k = imported.zones + 1; k <= routebuilder::kFareCells; ++k)
            FUZZ_CHECK(r.data(k) == 0);
    }
    FUZZ_CHECK(imported.records.front().data(imported.records.front().ticketNumber) == -1);
    FUZZ_CHECK(imported.records.back().data(routebuilder::kStepSoundColumn) == 3);

    // What the tool writes passes check and reads back.
    checkWrittenFareFile(imported.records);
    QStringList names;
    for (const StopRecord &r : imported.records)
        names << r.name;
    const QList<TapeEntry> entries = routebuilder::announcements(names, imported.readings);
    // One text that cannot be announced skips the tape check for the whole list, since the entries
    // are encoded together.
    bool tapeable = true;
    for (const TapeEntry &e : entries)
        tapeable = tapeable && routebuilder::announcementFault(e.text).isEmpty();
    if (tapeable) {
        const TapeRead tape = parseTapeFile(encodeTapeFile(entries), QStringLiteral("tp.csv"));
        FUZZ_CHECK(tape.result == TapeRead::Result::Loaded && tape.entries.size() == entries.size());
        // The expected text takes the same trip through Shift-JIS, because characters without an
        // exact counterpart come back changed.
        for (qsizetype i = 0; i < entries.size(); ++i)
            FUZZ_CHECK(tape.entries[i].text == sjis::toUnicode(sjis::fromUnicode(entries[i].text)));
    }
    return 0;
}
