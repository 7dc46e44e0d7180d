#pragma once

#include "core/routeimport/CsvText.h"
#include "core/routeimport/RouteBuilder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// A route from a triangular fare table (三角運賃表) and a list of its stops.
//
// The table, as operators print it: one row per fare section in running
// order, the section's name first, then the fares from every earlier section
// to this one (row 1 a name alone, row 2 one fare, row n n − 1 fares). The
// stop list: one stop a row in running order, with the stop's name, its fare
// section and optionally its reading, its step sound (column 51) and its
// distance in units of 100 m (column 52); a first row naming these columns
// (stop, section, reading, sound, distance) lets them stand in any order.
// Both are CSV files in UTF-8 or Shift-JIS. The ticket number of a stop is the
// number of its fare section.
namespace faretable {

struct ImportedRoute : routebuilder::ImportedStops
{
    int sections = 0;
};

// Throws InputError naming the file, line and column of the first fault.
ImportedRoute importRoute(const QByteArray &table, const QString &tableFile, const QByteArray &stops,
                          const QString &stopsFile);

} // namespace faretable
