/*
 * Holds the stop records of a route in fixed arrays and turns the 1-based row and column numbers
 * of the callers into 0-based array positions. Both accessors check the number before subtracting
 * 1, so row 301 reaches m_rows[300] while 0 and 302 throw. The non-const forms return references,
 * through which callers write straight into the table.
 */
#include "core/route/RouteTable.h"

#include "core/platform/RtError.h"

#include <algorithm>

qint16 StopRecord::data(int column) const
{
    if (column < 1 || column > kColumns)
        throw RtError(RtError::SubscriptOutOfRange);
    return columns[static_cast<size_t>(column - 1)];
}

qint16 &StopRecord::data(int column)
{
    if (column < 1 || column > kColumns)
        throw RtError(RtError::SubscriptOutOfRange);
    return columns[static_cast<size_t>(column - 1)];
}

void StopRecord::clear()
{
    name.clear();
    ticketNumber = 0;
    columns.fill(0);
}

bool StopRecord::isEmpty() const
{
    return name.isEmpty() && ticketNumber == 0 &&
           std::all_of(columns.begin(), columns.end(), [](qint16 v) { return v == 0; });
}

StopRecord &RouteTable::operator()(int row)
{
    if (row < 1 || row > kRows)
        throw RtError(RtError::SubscriptOutOfRange);
    return m_rows[static_cast<size_t>(row - 1)];
}

const StopRecord &RouteTable::operator()(int row) const
{
    if (row < 1 || row > kRows)
        throw RtError(RtError::SubscriptOutOfRange);
    return m_rows[static_cast<size_t>(row - 1)];
}

void RouteTable::clear()
{
    for (StopRecord &r : m_rows)
        r.clear();
}
