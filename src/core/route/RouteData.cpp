#include "core/route/RouteData.h"

#include "core/platform/RtError.h"
#include "core/platform/ValueConversion.h"
#include "core/route/FareFile.h"

#include <QtEndian>

#include <array>
#include <cstring>
#include <memory>

namespace routedata {
namespace {

RouteTable g_table;
RouteCursor g_cursor;

qint16 toInt16(const QVariant &value)
{
    return conversion::toInteger<qint16>(value);
}

// The cell store of the transfer, for values that already have the cell's
// type: the same checks as setCell without a QVariant for each of the
// 45 000 cells of a full route.
StopRecord &storedRow(int row, int column)
{
    StopRecord &record = g_table(row);
    if (column < 1 || column > StopRecord::kColumns + 2)
        throw RtError(RtError::SubscriptOutOfRange);
    return record;
}

void storeName(int row, const QString &name)
{
    storedRow(row, 1).name = name;
}

void storeNumber(int row, int column, qint16 value)
{
    StopRecord &record = storedRow(row, column);
    if (column == 2)
        record.ticketNumber = value;
    else
        record.data(column - 2) = value;
}

// Reads the records in large pieces: a record takes three small reads, and a
// read of the operating system for each would cost more than the rest of the
// work. Bytes after the last record may be fetched but are never looked at.
class BufferedReader final : public fileio::ByteReader
{
public:
    explicit BufferedReader(fileio::ByteReader &in) : m_in(in) {}
    qint64 read(char *dst, qint64 n) override
    {
        qint64 done = 0;
        while (done < n) {
            if (m_pos == m_end) {
                m_pos = 0;
                m_end = m_in.read(m_buffer.data(), static_cast<qint64>(m_buffer.size()));
                if (m_end <= 0) {
                    m_end = 0;
                    break;
                }
            }
            const qint64 take = qMin(n - done, m_end - m_pos);
            std::memcpy(dst + done, m_buffer.data() + m_pos, static_cast<size_t>(take));
            m_pos += take;
            done += take;
        }
        return done;
    }

private:
    fileio::ByteReader &m_in;
    std::array<char, 64 * 1024> m_buffer;
    qint64 m_pos = 0;
    qint64 m_end = 0;
};

} // namespace

RouteTable &routeTable()
{
    return g_table;
}
RouteCursor &cursor()
{
    return g_cursor;
}

void setCell(int row, int column, const QVariant &value)
{
    StopRecord &record = g_table(row);
    if (column < 1 || column > StopRecord::kColumns + 2)
        throw RtError(RtError::SubscriptOutOfRange);
    if (column == 1)
        record.name = value.toString();
    else if (column == 2)
        record.ticketNumber = toInt16(value);
    else
        record.data(column - 2) = toInt16(value);
}

void clearTable()
{
    g_table.clear();
}

void FareFileReader::testExists(const QString &path)
{
    fileio::testReadable(path);
}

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
    m_count = m_file.read(bytes, 2) == 2 ? qFromLittleEndian<qint16>(bytes) : 0;
    m_countRead = true;
    g_cursor.count = m_count;
    return m_count;
}

void FareFileReader::readRecords()
{
    if (!m_file.isOpen() || !m_countRead)
        throw RtError(RtError::BadFileNameOrNumber);
    m_records.clear();
    const int wanted = qBound(0, static_cast<int>(m_count), kMaxKeptRecords);
    m_records.resize(wanted);
    auto in = std::make_unique<BufferedReader>(m_file);
    for (int i = 0; i < wanted; ++i) {
        // Once the file has ended every further record reads as empty.
        if (farefile::readStopRecord(*in, m_records[i]) != farefile::RecordState::Whole)
            break;
    }
}

void FareFileReader::close() noexcept
{
    m_file.close();
}

void FareFileReader::transfer()
{
    clearTable();
    for (int i = 0; i < m_records.size(); ++i) {
        const int row = i + 1;
        const StopRecord &r = m_records[i];
        storeName(row, r.name);
        storeNumber(row, 2, r.ticketNumber);
        for (int c = 3; c <= StopRecord::kColumns + 2; ++c)
            storeNumber(row, c, r.data(c - 2));
    }
}

void readFareFile(const QString &path)
{
    FareFileReader reader;
    reader.open(path);
    reader.readCount();
    reader.readRecords();
    reader.close();
    reader.transfer();
}

} // namespace routedata
