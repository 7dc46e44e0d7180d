#pragma once

#include "core/routeimport/GtfsFeed.h"
#include "core/routeimport/RouteBuilder.h"

#include <QString>
#include <QStringList>

// One trip of a GTFS-JP feed made into a route: its stops in order, the
// ticket number of each stop from its fare zone, every fare from the zone
// fares, the readings of the names, the step sound and the distance.
namespace gtfs {

struct ImportOptions
{
    QString route;      // a route_id, or else a route_short_name
    QString trip;       // a trip_id; empty: the trip of the route with the most stops
    int direction = -1; // 0 or 1 to choose among the trips of that direction_id only
    bool allowMissingFares = false;
};

struct ImportedRoute : routebuilder::ImportedStops
{
    QString routeId;
    QString routeShortName;
    int routeLine = 0; // the route's line in routes.txt
    QString tripId;
    int zones = 0;
    QStringList missingFares; // with allowMissingFares: each fare written as 0
};

// Imports a trip; throws InputError naming the table, line and field of the
// first fault.
ImportedRoute importRoute(FeedSource &feed, const ImportOptions &options);

// The route number that names the files: the digits of the route's short
// name ("12", "12系統", "循環３" give 12, 12 and 3) without leading zeros, or
// an empty string when it has none or more than five.
QString routeNumber(const QString &shortName);

} // namespace gtfs
