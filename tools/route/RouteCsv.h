#pragma once

#include "core/route/RouteTable.h"
#include "core/routeimport/CsvText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// The CSV form of a route, one stop a record: stop name, ticket number, data
// column 1, …, data column 150. A first row whose second field is not an
// integer, or that holds the name "stop", is a header: it names the columns
// (stop, ticket, reading, 1…150), which may then stand in any order and be
// left out. Without one the columns
// are stop, ticket, 1…150 in that order. Missing columns are 0; fields may be
// quoted with double quotes ("" inside for a quote), and a quoted field may
// hold a line break. Numbers may be written with full-width digits. Input is
// UTF-8 (with or without a byte-order mark) or Shift-JIS.
namespace routecsv {

constexpr int kMaxStops = RouteTable::kRows;

struct Route
{
    QVector<StopRecord> stops;
    QStringList readings; // one per stop: the reading column, empty where there is none
    QStringList places;   // one per stop: where its name stands, "file:line:column"
    QStringList warnings; // "file:line:column: warning: …"
};

// The stops of a CSV file's bytes; throws InputError naming file, line and
// column. A file of fewer than 2 stops, or one whose rows hold nothing but
// names (a file separated by tabs or semicolons reads that way), is refused.
Route parse(const QByteArray &bytes, const QString &file);

// The CSV of stops: UTF-8, a header row "stop,ticket,1,…,150" (with a reading
// column after the name when readings are given), all 150 columns, lines
// ended by LF; names quoted when they need it.
QByteArray write(const QVector<StopRecord> &stops, const QStringList &readings = {});

} // namespace routecsv
