#pragma once

// What the route-import targets share: the check of the fare file an import
// writes.

#include "FuzzSupport.h"

#include "core/platform/ShiftJis.h"
#include "core/route/FareFile.h"

#include <QByteArray>
#include <QString>

// The fare file of records passes check and reads back as the records, each
// name as its Shift-JIS form reads (the Windows best fit writes a wave dash as
// the full-width tilde, which reads back as such).
inline void checkWrittenFareFile(const QVector<StopRecord> &records)
{
    const QByteArray hy3 = farefile::encode(records);
    fileio::BufferReader in(hy3);
    const farefile::Inspection look = farefile::inspect(in, RouteTable::kRows);
    FUZZ_CHECK(look.faults().isEmpty() && look.records.size() == records.size());
    for (qsizetype i = 0; i < look.records.size(); ++i) {
        StopRecord written = records[i];
        written.name = sjis::toUnicode(sjis::fromUnicode(written.name));
        FUZZ_CHECK(look.records[i] == written);
    }
    FUZZ_CHECK(farefile::encode(look.records) == hy3);
}
