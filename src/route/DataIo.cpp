/*
 * Reads a fare file into the one route table and cursor that the whole program shares. A reader
 * collects the records in its own memory, and transfer then copies them into the table cell by
 * cell. The order is open, readCount, readRecords, transfer; closing may come before transfer,
 * which no longer needs the file.
 */
#include "route/DataIo.h"

#include "platform/RtError.h"
#include "platform/VbConvert.h"
#include "route/FareFile.h"

#include <QtEndian>


namespace DataIo {
namespace {

RouteTable g_table;
RouteCursor g_cursor;

qint16 toInt16(const QVariant &value) { return vbconvert::toInteger<qint16>(value); }

} // namespace

RouteTable &routeTable() { return g_table; }
RouteCursor &cursor() { return g_cursor; }

void SetCellData(int row, int column, const QVariant &value)
{
    // The row is checked by the table's own operator, before the column is looked at.
    StopRecord &record = g_table(row);
    if (column < 1 || column > StopRecord::kColumns + 2)
        throw RtError(RtError::SubscriptOutOfRange);
    if (column == 1)
        record.Chimei = value.toString();
    else if (column == 2)
        record.SeiriNum = toInt16(value);
    else
        record.Data(column - 2) = toInt16(value);
}

void ClearCellData() { g_table.clear(); }

void FareFileReader::testExists(const QString &path) { fileio::testReadable(path); }

void FareFileReader::open(const QString &path)
{
    close();
    m_file.open(path);
    m_countRead = false;
    m_count = 0;
    m_records.clear();
}

qint16 FareFileReader::readCount()
{
    if (!m_file.isOpen())
        throw RtError(RtError::BadFileNameOrNumber);
    char bytes[2] = {0, 0};
    // The count is a signed little-endian 16-bit number: bytes 2C 01 give 300. A file too short to
    // hold it counts as 0.
    m_count = m_file.read(bytes, 2) == 2 ? qFromLittleEndian<qint16>(bytes) : 0;
    m_countRead = true;
    g_cursor.Count = m_count;
    return m_count;
}

void FareFileReader::readRecords()
{
    if (!m_file.isOpen() || !m_countRead)
        throw RtError(RtError::BadFileNameOrNumber);
    m_records.clear();
    // A negative count gives no records, and a large one stops at kMaxKeptRecords.
    const int wanted = qBound(0, static_cast<int>(m_count), kMaxKeptRecords);
    m_records.resize(wanted);
    for (int i = 0; i < wanted; ++i) {
        // Once the file has ended every further record reads as empty.
        if (farefile::readStopRecord(m_file, m_records[i]) != farefile::RecordState::Whole)
            break;
    }
}

void FareFileReader::close() noexcept { m_file.close(); }

void FareFileReader::transfer()
{
    // Clearing first keeps rows of a longer earlier route from remaining below the new ones.
    ClearCellData();
    for (int i = 0; i < m_records.size(); ++i) {
        const int row = i + 1;
        const StopRecord &r = m_records[i];
        SetCellData(row, 1, r.Chimei);
        SetCellData(row, 2, r.SeiriNum);
        for (int c = 3; c <= StopRecord::kColumns + 2; ++c)
            SetCellData(row, c, r.Data(c - 2));
    }
}

void ReadFareFile(const QString &path)
{
    FareFileReader reader;
    reader.open(path);
    reader.readCount();
    reader.readRecords();
    reader.close();
    // The table is first touched here, so an error while opening or reading leaves its earlier
    // contents in place.
    reader.transfer();
}

} // namespace DataIo
