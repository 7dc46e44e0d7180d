/*
 * Makes the files of a route out of a route CSV, a GTFS feed or a fare table with its stops. A
 * command checks its arguments, parses the sources, builds its outputs in memory and hands them
 * together to writeOutputs(), so a fault in the input leaves existing files as they were. Input
 * faults arrive as InputError, whose text becomes the message, and end in kFault. Helpers that
 * return false have printed their own message, so the commands then only return. Success is
 * reported on stdout after writing.
 */
#include "RouteCommands.h"

#include "RouteCsv.h"
#include "ToolSupport.h"

#include "core/route/FareFile.h"
#include "core/routeimport/FareTableImport.h"
#include "core/routeimport/GtfsImport.h"

#include <QDir>
#include <QFileInfo>

namespace routetool {
namespace {

QStringList namesOf(const QVector<StopRecord> &records)
{
    QStringList names;
    for (const StopRecord &r : records)
        names << r.name;
    return names;
}

void printWarnings(const QStringList &warnings)
{
    for (const QString &w : warnings)
        print(stderr, QStringLiteral("kestrova-route: ") + w + u'\n');
}

// Options of the form "--name value" and "--flag" after the positional
// arguments; false when one is unknown, given twice or lacks its value.
bool readOptions(const QStringList &args, int positional, const QStringList &withValue, const QStringList &flags,
                 QStringList &fixed, QHash<QString, QString> &options)
{
    // Options and positional arguments may be mixed in any order; only the number of the latter is
    // checked at the end. A word with a single dash, such as - or -x, counts as positional.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (!a.startsWith(QStringLiteral("--"))) {
            fixed << a;
            continue;
        }
        if (options.contains(a))
            return false;
        if (flags.contains(a)) {
            options.insert(a, QString());
        } else if (withValue.contains(a) && i + 1 < args.size()) {
            // The next word is taken whatever it looks like, so --route --5 gives the value --5;
            // ++i keeps the loop from reading it again.
            options.insert(a, args[++i]);
        } else {
            return false;
        }
    }
    return fixed.size() == positional;
}

// A route number as the control panel takes one: 1 to 5 digits, without the leading zeros.
QString routeNumberOption(const QString &text)
{
    // An empty result tells the caller that the text was refused: 123456 is too long and 12a is no
    // number.
    if (text.isEmpty() || text.size() > 5)
        return QString();
    // Compared with 0 and 9 directly, since QChar::isDigit() would also pass digits of other
    // scripts, such as full-width ones.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return QString();
    return gtfs::routeNumber(text);
}

} // namespace

int writeTape(const QStringList &args)
{
    if (args.size() != 2)
        return kUsage;
    QByteArray bytes;
    if (!readInput(args[0], bytes))
        return kFault;
    routecsv::Route route;
    try {
        route = routecsv::parse(bytes, args[0]);
    } catch (const InputError &e) {
        return fail(e.text());
    }
    QByteArray tape;
    if (!announcementFile(namesOf(route.stops), route.readings, route.places, tape))
        return kFault;
    if (!writeOutputs({{args[1], tape}}))
        return kFault;
    int readings = 0;
    for (const QString &r : route.readings)
        readings += r.isEmpty() ? 0 : 1;
    // One announcement fewer than stops, as the first stop gets none: a CSV of 5 stops reports 4.
    print(stdout, QStringLiteral("%1: %2, %3 used\n")
                      .arg(args[1],
                           routebuilder::count(int(route.stops.size()) - 1, QStringLiteral("announcement"),
                                               QStringLiteral("announcements")),
                           routebuilder::count(readings, QStringLiteral("reading"), QStringLiteral("readings"))));
    return kOk;
}

// The number that names the files comes from --number when given, otherwise from the feed's short
// name. The option is checked before the feed is opened, so a wrong one fails at once; the short
// name can be checked only after the import.
int importGtfs(const QStringList &args)
{
    QStringList fixed;
    QHash<QString, QString> options;
    if (!readOptions(args, 2,
                     {QStringLiteral("--route"), QStringLiteral("--trip"), QStringLiteral("--direction"),
                      QStringLiteral("--number")},
                     {QStringLiteral("--allow-missing-fares")}, fixed, options))
        return kUsage;
    gtfs::ImportOptions o;
    o.route = options.value(QStringLiteral("--route"));
    o.trip = options.value(QStringLiteral("--trip"));
    o.allowMissingFares = options.contains(QStringLiteral("--allow-missing-fares"));
    // --trip and --direction exclude each other. A missing --route and an empty one look the same
    // here, since value() returns an empty string for both.
    if (o.route.isEmpty() ||
        (options.contains(QStringLiteral("--trip")) && options.contains(QStringLiteral("--direction"))))
        return kUsage;
    if (options.contains(QStringLiteral("--direction"))) {
        const QString d = options.value(QStringLiteral("--direction"));
        // Only these two spellings pass, so toInt() cannot fail; 01 or 2 is a usage fault.
        if (d != QStringLiteral("0") && d != QStringLiteral("1"))
            return kUsage;
        o.direction = d.toInt();
    }
    QString number;
    if (options.contains(QStringLiteral("--number"))) {
        number = routeNumberOption(options.value(QStringLiteral("--number")));
        if (number.isEmpty())
            return fail(QStringLiteral("--number takes a route number of 1 to 5 digits, not \"%1\"")
                            .arg(options.value(QStringLiteral("--number"))));
    }
    const QString &feedPath = fixed[0];
    const QString &outDir = fixed[1];

    gtfs::ImportedRoute route;
    QString routesFile;
    try {
        std::unique_ptr<gtfs::FeedSource> feed = gtfs::openFeed(feedPath);
        route = gtfs::importRoute(*feed, o);
        // Fetched while the feed is open: feed is destroyed at the end of the try block, and the
        // message about the short name needs this afterwards.
        routesFile = feed->displayName(QStringLiteral("routes.txt"));
    } catch (const InputError &e) {
        return fail(e.text());
    }
    if (number.isEmpty()) {
        number = gtfs::routeNumber(route.routeShortName);
        if (number.isEmpty())
            return fail(InputError(routesFile, route.routeLine, QStringLiteral("route_short_name"),
                                   QStringLiteral("the short name \"%1\" of route %2 gives no route number of 1 to 5 "
                                                  "digits: name the files with --number N")
                                       .arg(route.routeShortName, route.routeId))
                            .text());
    }
    const QFileInfo dir(outDir);
    if (!dir.exists() && !QDir().mkpath(outDir))
        return fail(QStringLiteral("%1: cannot make the folder").arg(outDir));
    // A new QFileInfo is made because dir may still hold what it learned before mkpath(). A path
    // that exists as a plain file skips mkpath() and is refused here.
    if (!QFileInfo(outDir).isDir())
        return fail(QStringLiteral("%1: not a folder").arg(outDir));

    const QStringList names = namesOf(route.records);
    QByteArray tape;
    if (!announcementFile(names, route.readings, route.places, tape))
        return kFault;
    const QDir out(outDir);
    const QString hy3 = out.filePath(number + QStringLiteral(".hy3"));
    // With number 12 these are 12.hy3, 12tp.csv and 12.csv. One call for the three means that a
    // target that cannot be replaced, such as a pipe, stops the command before the first is
    // written.
    if (!writeOutputs(
            {{hy3, farefile::encode(route.records)},
             {out.filePath(number + QStringLiteral("tp.csv")), tape},
             {out.filePath(number + QStringLiteral(".csv")), routecsv::write(route.records, route.readings)}}))
        return kFault;

    printWarnings(route.warnings);
    if (!route.missingFares.isEmpty()) {
        print(stdout, QStringLiteral("missing fares, written as 0:\n"));
        for (const QString &m : route.missingFares)
            print(stdout, QStringLiteral("  ") + m + u'\n');
    }
    print(stdout,
          QStringLiteral("%1: route %2 (route_id %3), trip %4: %5, %6, %7 found, %8 used\n")
              .arg(hy3, number, route.routeId, route.tripId,
                   routebuilder::count(int(route.records.size()), QStringLiteral("stop"), QStringLiteral("stops")),
                   routebuilder::count(route.zones, QStringLiteral("zone"), QStringLiteral("zones")),
                   routebuilder::count(route.faresFound, QStringLiteral("fare"), QStringLiteral("fares")),
                   routebuilder::count(route.readingsUsed, QStringLiteral("reading"), QStringLiteral("readings"))));
    return kOk;
}

// Only the fare file is mandatory; the CSV and the announcement file are made on request from the
// same imported route.
int importTable(const QStringList &args)
{
    QStringList fixed;
    QHash<QString, QString> options;
    if (!readOptions(args, 3, {QStringLiteral("--csv"), QStringLiteral("--tape")}, {}, fixed, options))
        return kUsage;
    QByteArray table, stops;
    if (!readInput(fixed[0], table) || !readInput(fixed[1], stops))
        return kFault;
    faretable::ImportedRoute route;
    try {
        route = faretable::importRoute(table, fixed[0], stops, fixed[1]);
    } catch (const InputError &e) {
        return fail(e.text());
    }
    // Gathered first and written at the end: a name that cannot be announced returns from the
    // --tape branch before the fare file is touched.
    QList<Output> outputs{{fixed[2], farefile::encode(route.records)}};
    if (options.contains(QStringLiteral("--csv")))
        outputs.append({options.value(QStringLiteral("--csv")), routecsv::write(route.records, route.readings)});
    if (options.contains(QStringLiteral("--tape"))) {
        QByteArray tape;
        if (!announcementFile(namesOf(route.records), route.readings, route.places, tape))
            return kFault;
        outputs.append({options.value(QStringLiteral("--tape")), tape});
    }
    if (!writeOutputs(outputs))
        return kFault;
    printWarnings(route.warnings);
    print(stdout,
          QStringLiteral("%1: %2, %3, %4 found, %5 used\n")
              .arg(fixed[2],
                   routebuilder::count(int(route.records.size()), QStringLiteral("stop"), QStringLiteral("stops")),
                   routebuilder::count(route.sections, QStringLiteral("fare section"), QStringLiteral("fare sections")),
                   routebuilder::count(route.faresFound, QStringLiteral("fare"), QStringLiteral("fares")),
                   routebuilder::count(route.readingsUsed, QStringLiteral("reading"), QStringLiteral("readings"))));
    return kOk;
}

} // namespace routetool
