// Fare data files (<route>.hy3) as the route setting reads them, step by step,
// and as the route tool inspects them.
#include "FuzzSupport.h"

#include "core/platform/RtError.h"
#include "core/route/FareFile.h"
#include "core/route/RouteData.h"

#include <algorithm>

namespace {

void checkTableHolds(const QVector<StopRecord> &records)
{
    const RouteTable &table = routedata::routeTable();
    const int stored = std::min<int>(static_cast<int>(records.size()), RouteTable::kRows);
    for (int row = 1; row <= RouteTable::kRows; ++row) {
        if (row <= stored)
            FUZZ_CHECK(table(row) == records[row - 1]);
        else
            FUZZ_CHECK(table(row).isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static MemoryFile file("fuzz.hy3");
    file.set(data, size);

    // The route setting: existence test, count, checks, records, transfer.
    // Reading a file in memory must never fail: an RtError escaping here is a finding.
    routedata::FareFileReader::testExists(file.path());
    routedata::FareFileReader reader;
    reader.open(file.path());
    const qint16 count = reader.readCount();
    FUZZ_CHECK(routedata::cursor().count == count);
    FUZZ_CHECK(count == 0 || size >= 2);

    const QByteArray bytes = fuzzBytes(data, size);
    fileio::BufferReader in(bytes);
    const farefile::Inspection look = farefile::inspect(in, routedata::FareFileReader::kMaxKeptRecords);
    FUZZ_CHECK(look.count == count);
    FUZZ_CHECK(look.countCut == (size < 2));
    (void)look.faults();

    // The route setting stops before the records for a count below 2; the
    // reader itself must cope with any count.
    {
        reader.readRecords();
        reader.close();
        const QVector<StopRecord> &records = reader.records();
        FUZZ_CHECK(records.size() == std::clamp<int>(count, 0, routedata::FareFileReader::kMaxKeptRecords));
        // What the whole records say, both readers agree on.
        const int whole = std::min<int>(look.wholeRecords, static_cast<int>(records.size()));
        for (int i = 0; i < whole; ++i)
            FUZZ_CHECK(records[i] == look.records[i]);
        // After the end of the file only empty records.
        for (int i = look.wholeRecords + 1; i < records.size(); ++i)
            FUZZ_CHECK(records[i].isEmpty());

        try {
            reader.transfer();
            FUZZ_CHECK(count <= RouteTable::kRows);
        } catch (const RtError &e) {
            FUZZ_CHECK(e.number() == RtError::SubscriptOutOfRange);
            FUZZ_CHECK(count > RouteTable::kRows);
        }
        checkTableHolds(records);
    }
    reader.close();

    // Writing what was read and reading it again gives the same stops, as the
    // route tool's export and import rely on.
    if (look.faults().isEmpty() && look.wholeRecords <= RouteTable::kRows) {
        const QByteArray again = farefile::encode(look.records);
        fileio::BufferReader in2(again);
        const farefile::Inspection back = farefile::inspect(in2, RouteTable::kRows);
        FUZZ_CHECK(back.faults().isEmpty());
        FUZZ_CHECK(back.records == look.records);
    }
    return 0;
}
