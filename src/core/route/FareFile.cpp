/*
 * Turns the bytes of a fare data file into stop records and back, and reports what is wrong with
 * such a file. Reading is tolerant: a record is taken piece by piece in file order, and a short
 * file gives a RecordState instead of an exception. inspect() repeats that over a whole file and
 * faults() puts its findings into words. Writing is strict: a name or record list too long for its
 * 16-bit count throws before any count is narrowed.
 */
#include "core/route/FareFile.h"

#include "core/platform/RtError.h"
#include "core/platform/ShiftJis.h"

#include <QtEndian>

#include <limits>

namespace farefile {
namespace {

qint16 int16At(const char *p)
{
    return qFromLittleEndian<qint16>(p);
}

void appendInt16(QByteArray &out, qint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

} // namespace

RecordState readStopRecord(fileio::ByteReader &in, StopRecord &out)
{
    // inspect() passes the same record on each turn, so without this a record that ends early
    // would keep the previous stop's values.
    out.clear();
    char lenBytes[2] = {0, 0};
    const qint64 gotLen = in.read(lenBytes, 2);
    // No byte at all means the file ended between two records; a lone length byte already counts
    // as a record cut short.
    if (gotLen == 0)
        return RecordState::Missing;
    if (gotLen < 2)
        return RecordState::Cut;
    const quint16 nameLen = qFromLittleEndian<quint16>(lenBytes);

    QByteArray name(nameLen, '\0');
    const qint64 gotName = in.read(name.data(), nameLen);
    // Without this the bytes not read would stay in the name as NUL characters. A cut through a
    // double-byte character leaves a lone lead byte, which decodes to U+FFFD.
    name.truncate(gotName);
    out.name = sjis::toUnicode(name);
    if (gotName < nameLen)
        return RecordState::Cut;

    // Zero-filled, so numbers past the end of the file read as 0. A number cut in half keeps its
    // low byte: a final 0x05 reads as 5.
    char fixed[2 + 2 * StopRecord::kColumns] = {};
    const qint64 gotFixed = in.read(fixed, sizeof fixed);
    out.ticketNumber = int16At(fixed);
    for (int k = 0; k < StopRecord::kColumns; ++k)
        out.columns[static_cast<size_t>(k)] = int16At(fixed + 2 + 2 * k);
    return gotFixed == static_cast<qint64>(sizeof fixed) ? RecordState::Whole : RecordState::Cut;
}

QByteArray encodeStopRecord(const StopRecord &record)
{
    const QByteArray name = sjis::fromUnicode(record.name);
    // The limit is on encoded bytes, not characters: 65536 bytes would be stored as length 0, and
    // the name would then be read as numbers.
    if (name.size() > kMaxNameBytes)
        throw RtError(RtError::Overflow);
    QByteArray out;
    out.reserve(kFixedRecordBytes + name.size());
    char len[2];
    qToLittleEndian(static_cast<quint16>(name.size()), len);
    out.append(len, 2);
    out.append(name);
    appendInt16(out, record.ticketNumber);
    for (qint16 v : record.columns)
        appendInt16(out, v);
    return out;
}

QByteArray encode(const QVector<StopRecord> &records)
{
    // Checked before the cast, because 32768 records would be stored as a count of -32768.
    if (records.size() > std::numeric_limits<qint16>::max())
        throw RtError(RtError::Overflow);
    QByteArray out;
    appendInt16(out, static_cast<qint16>(records.size()));
    for (const StopRecord &r : records)
        out.append(encodeStopRecord(r));
    return out;
}

Inspection inspect(fileio::ByteReader &in, int keepRecords)
{
    Inspection result;
    char countBytes[2] = {0, 0};
    if (in.read(countBytes, 2) < 2) {
        result.countCut = true;
        return result;
    }
    result.count = int16At(countBytes);
    StopRecord record;
    // A negative count makes no turn here, so everything after the two count bytes is added to
    // trailingBytes.
    for (int i = 0; i < result.count; ++i) {
        const RecordState state = readStopRecord(in, record);
        if (state != RecordState::Whole) {
            result.lastRecordCut = state == RecordState::Cut;
            return result;
        }
        ++result.wholeRecords;
        if (record.name.contains(QChar(QChar::ReplacementCharacter)))
            result.brokenNameRecords.append(result.wholeRecords);
        if (result.records.size() < keepRecords)
            result.records.append(record);
    }
    char scratch[4096];
    qint64 got;
    // Reached only when no counted record was missing or cut, so trailingBytes stays 0 for a short
    // file.
    while ((got = in.read(scratch, sizeof scratch)) > 0)
        result.trailingBytes += got;
    return result;
}

QStringList Inspection::faults() const
{
    QStringList out;
    if (countCut) {
        out << QStringLiteral("the file is shorter than its 2-byte record count");
        return out;
    }
    if (count < 0)
        out << QStringLiteral("the record count %1 is negative").arg(count);
    // The simulator's sections run from 1 to the stop count − 1: it refuses a
    // route of fewer than two stops at every route setting.
    if (count == 0)
        out << QStringLiteral("the file holds no stops: the simulator refuses a route without stops");
    if (count == 1)
        out << QStringLiteral("the file holds 1 stop: the simulator refuses a route of fewer than 2 stops");
    // With a count of 5 and a file that ends inside the fourth record, this says that only 3 are
    // present and that record 4 is cut off. A negative count never gets here.
    if (wholeRecords < count) {
        QString s = QStringLiteral("the count says %1 records but only %2 %3 present")
                        .arg(count)
                        .arg(wholeRecords)
                        .arg(wholeRecords == 1 ? QStringLiteral("is") : QStringLiteral("are"));
        if (lastRecordCut)
            s += QStringLiteral(" (record %1 is cut off at the end of the file)").arg(wholeRecords + 1);
        out << s;
    }
    for (int record : brokenNameRecords)
        out << QStringLiteral("record %1: the stop name is not valid Shift-JIS").arg(record);
    if (trailingBytes > 0)
        out << QStringLiteral("%1 bytes after the last record").arg(trailingBytes);
    if (count > RouteTable::kRows)
        out << QStringLiteral("%1 records, more than the %2 the route table holds").arg(count).arg(RouteTable::kRows);
    return out;
}

} // namespace farefile
