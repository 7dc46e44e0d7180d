#pragma once

#include "core/platform/FileIo.h"
#include "core/route/RouteTable.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

// The fare data file (<route>.hy3): a signed 16-bit record count N, then N
// stop records with nothing between them. A record is the name's byte count
// (unsigned 16-bit), the name in Shift-JIS, the ticket number (signed 16-bit)
// and 150 signed 16-bit data columns. Integers are little-endian; bytes after
// the N-th record are not read.
namespace farefile {

constexpr int kFixedRecordBytes = 2 + 2 + 2 * StopRecord::kColumns; // 304, plus the name
constexpr int kMaxNameBytes = 0xFFFF;

enum class RecordState {
    Whole,   // every byte of the record was there
    Cut,     // the file ended inside the record
    Missing, // the file ended before the record
};

// Reads one record. Bytes missing at the end of the file read as zeros and a
// name whose byte count runs past the end is cut at the end, so a short file
// gives empty names and zeros, never an error.
RecordState readStopRecord(fileio::ByteReader &in, StopRecord &out);

// The bytes of one record; throws RtError 6 when the name's Shift-JIS form is
// longer than the 65535 bytes its count can say.
QByteArray encodeStopRecord(const StopRecord &record);
// The bytes of a whole file; throws RtError 6 beyond 32767 records.
QByteArray encode(const QVector<StopRecord> &records);

// What a look at a whole file found.
struct Inspection
{
    bool countCut = false;          // shorter than the 2-byte count
    qint16 count = 0;               // the count as stored
    int wholeRecords = 0;           // records present in full, counting no further than the count
    bool lastRecordCut = false;     // the file ends inside record wholeRecords + 1
    qint64 trailingBytes = 0;       // bytes after the count's last record
    QVector<int> brokenNameRecords; // the records (from 1) whose names are not valid Shift-JIS
    QVector<StopRecord> records;    // the first records, as many as asked for

    // The faults, one sentence each; empty for a sound file.
    QStringList faults() const;
};

// Reads a whole file, keeping at most keepRecords records; nothing is
// allocated from the count.
Inspection inspect(fileio::ByteReader &in, int keepRecords);

} // namespace farefile
