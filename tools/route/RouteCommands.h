#pragma once

#include <QStringList>

// The commands of kestrova-route that make a route from other sources. Each
// takes the arguments after the command's name and returns the exit code:
// routetool::kUsage, with nothing printed, when the arguments do not fit.
namespace routetool {

// tape ROUTE.csv OUT.csv: the announcement file of a route CSV.
int writeTape(const QStringList &args);

// import-gtfs FEED OUTDIR --route ROUTE [--trip TRIP | --direction 0|1] [--number N] [--allow-missing-fares]
int importGtfs(const QStringList &args);

// import-table TABLE.csv STOPS.csv OUT.hy3 [--csv ROUTE.csv] [--tape TAPE.csv]
int importTable(const QStringList &args);

} // namespace routetool
