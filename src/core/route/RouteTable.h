#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// One stop of a route: its name, the ticket number issued there and 150 data
// columns, of which columns 1 to 50 are the fares of fare cells 1 to 50.
struct StopRecord
{
    static constexpr int kColumns = 150;

    QString name;                           // the stop name
    qint16 ticketNumber = 0;                // the ticket number a passenger boarding here receives
    std::array<qint16, kColumns> columns{}; // columns[k - 1] is data column k

    // Data column k, 1..150; any other k throws RtError 9.
    qint16 data(int column) const;
    qint16 &data(int column);

    // Empty name, every number 0.
    void clear();
    bool isEmpty() const;

    friend bool operator==(const StopRecord &, const StopRecord &) = default;
};

// The 301 rows of the selected route, numbered 1 to 301.
class RouteTable
{
public:
    static constexpr int kRows = 301;

    // Row 1..301; any other row throws RtError 9.
    StopRecord &operator()(int row);
    const StopRecord &operator()(int row) const;

    void clear();

private:
    std::array<StopRecord, kRows> m_rows;
};

// Where the route stands: Index is the 0-based index of the current row (the
// row number is Index + 1), Count the record count of the last fare file read.
struct RouteCursor
{
    qint16 index = 0;
    qint16 count = 0;
};
