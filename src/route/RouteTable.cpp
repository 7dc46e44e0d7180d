/*
 * Holds the stops of a route as a fixed set of rows, each with a name, a number and numeric
 * columns. Rows and columns count from 1, and an index outside the range throws
 * SubscriptOutOfRange.
 */
#include "route/RouteTable.h"

#include "platform/RtError.h"

#include <algorithm>

qint16 StopRecord::Data(int column) const
{
    if (column < 1 || column > kColumns)
        throw RtError(RtError::SubscriptOutOfRange);
    return Columns[static_cast<size_t>(column - 1)];
}

// Returns a reference, so callers assign through it: Data(1) = 5 writes Columns[0].
qint16 &StopRecord::Data(int column)
{
    if (column < 1 || column > kColumns)
        throw RtError(RtError::SubscriptOutOfRange);
    return Columns[static_cast<size_t>(column - 1)];
}

void StopRecord::clear()
{
    Chimei.clear();
    SeiriNum = 0;
    Columns.fill(0);
}

bool StopRecord::isEmpty() const
{
    return Chimei.isEmpty() && SeiriNum == 0 &&
           std::all_of(Columns.begin(), Columns.end(), [](qint16 v) { return v == 0; });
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

// Blanks each row in place; the number of rows stays the same.
void RouteTable::clear()
{
    for (StopRecord &r : m_rows)
        r.clear();
}
