#pragma once

// What the route-import targets share: their inputs of several files, and the
// check of the fare file an import writes.

#include "FuzzSupport.h"

#include "core/platform/ShiftJis.h"
#include "core/route/FareFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// The inputs of the route-import targets hold several files: each begins with
// a line "@@ <name>" and runs to the next such line, so that the fuzzer
// mutates the tables themselves rather than an archive's checksums.
inline QList<std::pair<QString, QByteArray>> feedParts(const QByteArray &input)
{
    QList<std::pair<QString, QByteArray>> parts;
    qsizetype pos = 0;
    while (pos < input.size()) {
        qsizetype lineEnd = input.indexOf('\n', pos);
        if (lineEnd < 0)
            lineEnd = input.size();
        if (input.mid(pos, 3) == "@@ ") {
            parts.append({QString::fromUtf8(input.mid(pos + 3, lineEnd - pos - 3)).trimmed(), QByteArray()});
        } else if (!parts.isEmpty()) {
            parts.last().second += input.mid(pos, lineEnd + 1 - pos);
        }
        pos = lineEnd + 1;
    }
    return parts;
}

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
