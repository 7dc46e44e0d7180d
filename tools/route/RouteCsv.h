#pragma once

#include "core/route/RouteTable.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <exception>

// The CSV form of a route, one stop a line: stop name, ticket number, data
// column 1, …, data column 150. An optional header row is recognised by a
// second field that is not an integer; missing trailing columns are 0; fields
// may be quoted with double quotes ("" inside for a quote). Input is UTF-8
// (with or without a byte-order mark) or Shift-JIS, told apart by whether the
// bytes are valid UTF-8.
namespace routecsv {

constexpr int kMaxStops = RouteTable::kRows;

// A fault of the input, at a 1-based line and column (column 0: the whole line).
class CsvError : public std::exception
{
public:
    CsvError(int line, int column, QString message);
    int line() const { return m_line; }
    int column() const { return m_column; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_line;
    int m_column;
    QString m_message;
    QByteArray m_what;
};

// The text of the file's bytes.
QString decode(const QByteArray &bytes);

// The stops of a CSV file's bytes; throws CsvError.
QVector<StopRecord> parse(const QByteArray &bytes);

// The CSV of stops: UTF-8, a header row "stop,ticket,1,…,150", all 150
// columns, lines ended by LF; names quoted when they need it.
QByteArray write(const QVector<StopRecord> &stops);

} // namespace routecsv
