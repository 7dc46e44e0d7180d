#pragma once

#include "core/platform/FileIo.h"
#include "core/route/RouteTable.h"

#include <QString>
#include <QVariant>
#include <QVector>

// The module that holds the route table and the route cursor for the whole
// run, and reads fare data files into them.
namespace routedata {

// The program-wide route table (rows 1..301) and cursor.
RouteTable &routeTable();
RouteCursor &cursor();

// Stores one cell: column 1 is the stop name (as text), column 2 the ticket
// number, columns 3..152 data columns 1..150 (as signed 16-bit numbers). A row
// outside 1..301 or a column outside 1..152 stores nothing and throws RtError 9;
// a number outside the 16-bit range throws 6, a text that is no number 13.
void setCell(int row, int column, const QVariant &value);

// Empties every row 1..301: empty name, ticket number 0, every column 0.
void clearTable();

// Reads a fare file in the separate steps the route setting places its checks
// between: open, read the count (stored at once into cursor().count), read the
// records, close, transfer them into the table. Every failure is an RtError
// with the standard number of the operating system's error.
class FareFileReader
{
public:
    // Opens path for reading only and closes it again; a missing file throws
    // 53 and is never created.
    static void testExists(const QString &path);

    void open(const QString &path);
    // Reads the count N into cursor().count and returns it; a file shorter
    // than two bytes reads as 0.
    qint16 readCount();
    // Reads the N records. Records beyond the end of a file shorter than its
    // count read as empty names and zeros. No more than 302 records are kept
    // whatever N says: the store of row 302 fails anyway.
    void readRecords();
    void close() noexcept;
    // Empties the table and stores the records read into rows 1..N; with more
    // than 301 records rows 1..301 are stored and row 302 throws RtError 9.
    void transfer();

    bool isOpen() const { return m_file.isOpen(); }
    qint16 count() const { return m_count; }
    const QVector<StopRecord> &records() const { return m_records; }

    static constexpr int kMaxKeptRecords = RouteTable::kRows + 1;

private:
    fileio::InputFile m_file;
    bool m_countRead = false;
    qint16 m_count = 0;
    QVector<StopRecord> m_records;
};

// Every step in one call: open, count, records, close, transfer. The file is
// closed on failure too.
void readFareFile(const QString &path);

} // namespace routedata
