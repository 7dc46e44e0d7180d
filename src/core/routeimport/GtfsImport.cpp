/*
 * Turns one trip of a GTFS feed into stop records with ticket numbers, fares, readings and
 * distances. importRoute reads the tables in a fixed order because each narrows the next: the
 * route gives its trips, the trips sort the rows of stop_times.txt, and the stops found there
 * select rows of stops.txt and, through their zones, of fare_rules.txt. Ids stay raw bytes joined
 * through hashes and indexes; text is converted for output and messages. Faults leave as an
 * InputError, so collected values keep the line they came from. The finished stops and a fare
 * lookup go to routebuilder::build.
 */
#include "core/routeimport/GtfsImport.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace gtfs {
namespace {

// What a hostile table can make the reader keep is bounded by these counts,
// far above the feed of any one operator.
constexpr qint64 kMaxRoutes = 100'000;
constexpr qint64 kMaxTrips = 2'000'000;
constexpr qint64 kMaxStops = 1'000'000;
constexpr qint64 kMaxStopTimes = 50'000'000;
constexpr qint64 kMaxFareRecords = 4'000'000;
constexpr qint64 kMaxTranslations = 4'000'000;

// A key for a hash lookup that copies nothing: valid while the view is.
QByteArray lookupKey(QByteArrayView v)
{
    // The result does not own its bytes, so it may serve for contains, constFind or value but must
    // not be stored. Each insert below makes its own copy with toByteArray.
    return QByteArray::fromRawData(v.data(), v.size());
}

std::unique_ptr<Table> openTable(FeedSource &feed, const QString &name, qint64 maxRecords, bool required)
{
    std::optional<QByteArray> bytes = feed.read(name);
    if (!bytes) {
        if (required)
            throw InputError(feed.displayName(name), 0, QString(), QStringLiteral("the feed has no %1").arg(name));
        return nullptr;
    }
    return std::make_unique<Table>(std::move(*bytes), feed.displayName(name), maxRecords);
}

std::optional<qint64> wholeNumber(QByteArrayView v)
{
    // Twelve digits reach at most 999,999,999,999, so the sum below cannot overflow a qint64.
    // Signs and spaces are refused, and leading zeros count towards the twelve.
    if (v.isEmpty() || v.size() > 12)
        return std::nullopt;
    qint64 n = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// A decimal number as GTFS writes one: digits with an optional sign and fraction.
std::optional<double> decimal(QByteArrayView v)
{
    qsizetype i = 0;
    if (i < v.size() && (v[i] == '+' || v[i] == '-'))
        ++i;
    int digits = 0;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9')
        ++i, ++digits;
    if (i < v.size() && v[i] == '.') {
        ++i;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9')
            ++i, ++digits;
    }
    // At least one digit must stand on either side of the point, so "5." and ".5" pass while "-"
    // and "." fail. Stopping short of the end means a foreign character, as in "12km", where i is
    // 2 and the size is 4.
    if (digits == 0 || i != v.size() || digits > 30)
        return std::nullopt;
    bool ok = false;
    const double d = v.toByteArray().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// For messages and output only: invalid UTF-8 turns into replacement characters here, so two
// different ids could look alike. Comparisons use the raw bytes.
QString show(QByteArrayView v)
{
    return QString::fromUtf8(v);
}

// A trip that may become the route. stopCount counts every row of the trip, also those past the
// limit that are not kept, so it can exceed the number of its StopTime entries.
struct TripCandidate
{
    QByteArray id;
    int line = 0;
    int stopCount = 0;
};

// One kept row of stop_times.txt. The index stop refers to stopIds, which all candidate trips
// share, and equally to stops, which has the same size. An absent distance is kept apart from a
// distance of 0.
struct StopTime
{
    int stop = 0; // index into the trip's stop ids
    qint64 sequence = 0;
    std::optional<double> distance;
    int line = 0;
};

// What stops.txt says of one wanted stop. found stays false until its row is met, which also lets
// later rows with the same id be ignored.
struct StopInfo
{
    bool found = false;
    QString name;
    QByteArray zone;
    QByteArray parent;
    int line = 0;
};

// A translation kept as raw bytes with its line, because readingOf checks the encoding only of the
// readings it picks.
struct Reading
{
    QByteArray text;
    int line = 0;
};

// A fare for one pair of zones. forThisRoute records that the row named the route, which gives it
// precedence over a row with a blank route_id.
struct FareRule
{
    QByteArray fareId;
    int line = 0;
    bool forThisRoute = false;
};

// The price stays as text until priceOf needs it, so an unusable price stops the import only when
// the trip asks for that fare.
struct FareAttribute
{
    QByteArray price;
    int line = 0;
};

// Trip ids of trips.txt: the index of a trip of the chosen route that can be
// imported, or one of these.
constexpr int kOtherRoute = -1;
// Also given to trips of the route that were passed over for a trip named in the options. Keeping
// them apart from kOtherRoute stops the route's own trips from making its stops look like transfer
// stops.
constexpr int kSameRouteOtherDirection = -2;

} // namespace

QString routeNumber(const QString &shortName)
{
    // Digits are joined across whatever stands between them, so "12-3" gives 123. Full-width
    // digits are mapped by their offset from U+FF10.
    QString digits;
    for (QChar c : shortName) {
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c >= u'\uFF10' && c <= u'\uFF19')
            digits += QChar(u'0' + (c.unicode() - 0xFF10));
    }
    // Zeros go before the length is tested, so "000123" gives 123 and is not refused for its six
    // digits. The last digit stays, so "00" gives 0.
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    return digits.size() > 5 ? QString() : digits;
}

ImportedRoute importRoute(FeedSource &feed, const ImportOptions &options)
{
    ImportedRoute out;
    // Names are compared as UTF-8 bytes, so case and spacing must match the feed exactly.
    const QByteArray wantedRoute = options.route.toUtf8();

    // ---- the route
    QByteArray routeId;
    {
        auto routes = openTable(feed, QStringLiteral("routes.txt"), kMaxRoutes, true);
        const int idCol = routes->require("route_id");
        const int shortCol = routes->column("route_short_name");
        struct Named
        {
            QByteArray id;
            QString shortName;
            int line;
        };
        std::vector<Named> byShortName;
        bool byId = false;
        while (routes->next()) {
            const QByteArrayView id = routes->field(idCol);
            // A route_id match beats any short name, even one met earlier: for "12", a row with
            // the short name 12 is dropped once a row with the id 12 turns up. The first row with
            // the id counts.
            if (id == wantedRoute && !byId) {
                byId = true;
                routeId = id.toByteArray();
                out.routeShortName = routes->text(shortCol);
                out.routeLine = routes->line();
            } else if (!byId && routes->field(shortCol) == wantedRoute && !id.isEmpty()) {
                byShortName.push_back({id.toByteArray(), routes->text(shortCol), routes->line()});
            }
        }
        if (!byId) {
            if (byShortName.empty())
                throw InputError(
                    routes->file(), 0, QString(),
                    QStringLiteral("no route has the route_id or route_short_name \"%1\"").arg(options.route));
            if (byShortName.size() > 1) {
                QStringList ids;
                for (const Named &n : byShortName)
                    ids << show(n.id);
                // The error points at the second match, the row that makes the short name
                // ambiguous, and lists the ids to choose from.
                throw InputError(routes->file(), byShortName[1].line, QStringLiteral("route_short_name"),
                                 QStringLiteral("\"%1\" is the short name of %2 routes (route_id %3): name one by its "
                                                "route_id")
                                     .arg(options.route)
                                     .arg(byShortName.size())
                                     .arg(ids.join(QStringLiteral(", "))));
            }
            routeId = byShortName[0].id;
            out.routeShortName = byShortName[0].shortName;
            out.routeLine = byShortName[0].line;
        }
        out.routeId = show(routeId);
    }

    // ---- its trips
    QHash<QByteArray, int> tripKind; // trip_id: an index into candidates, kOtherRoute or kSameRouteOtherDirection
    // The position of a trip here is its kind in tripKind and its position in stopTimes, so the
    // order must not change once trips.txt has been read.
    std::vector<TripCandidate> candidates;
    QString tripsFile;
    {
        auto trips = openTable(feed, QStringLiteral("trips.txt"), kMaxTrips, true);
        tripsFile = trips->file();
        const int routeCol = trips->require("route_id");
        const int tripCol = trips->require("trip_id");
        const int directionCol = trips->column("direction_id");
        const QByteArray wantedTrip = options.trip.toUtf8();
        bool namedFound = false;
        while (trips->next()) {
            const QByteArrayView id = trips->field(tripCol);
            // The first row of a trip_id counts and later ones are ignored, so each trip has
            // exactly one kind.
            if (id.isEmpty() || tripKind.contains(lookupKey(id)))
                continue;
            const bool ours = trips->field(routeCol) == routeId;
            const bool named = !wantedTrip.isEmpty() && id == wantedTrip;
            if (named) {
                // Noted before the route is compared, so that a trip of another route gets its own
                // message and not "no trip has the trip_id".
                namedFound = true;
                if (!ours)
                    throw trips->error(routeCol, QStringLiteral("the trip %1 is a trip of route %2, not of route %3")
                                                     .arg(options.trip, show(trips->field(routeCol)), out.routeId));
            }
            int kind = kOtherRoute;
            if (ours) {
                // A negative direction accepts every trip. Otherwise the field must read exactly 0
                // or 1 as asked, and a blank direction_id matches neither.
                const bool direction =
                    options.direction < 0 || trips->field(directionCol) == QByteArray::number(options.direction);
                // A trip named in the options is taken whatever its direction; the direction
                // counts only when none is named.
                const bool wanted = wantedTrip.isEmpty() ? direction : named;
                kind = wanted ? int(candidates.size()) : kSameRouteOtherDirection;
                if (wanted)
                    candidates.push_back({id.toByteArray(), trips->line(), 0});
            }
            // Trips of other routes are stored as well, because their rows in stop_times.txt
            // decide which stops are transfer stops.
            tripKind.insert(id.toByteArray(), kind);
        }
        if (!wantedTrip.isEmpty() && !namedFound)
            throw InputError(tripsFile, 0, QString(),
                             QStringLiteral("no trip has the trip_id \"%1\"").arg(options.trip));
        if (candidates.empty())
            throw InputError(tripsFile, 0, QString(),
                             options.direction < 0 ? QStringLiteral("route %1 has no trips").arg(out.routeId)
                                                   : QStringLiteral("route %1 has no trips with direction_id %2")
                                                         .arg(out.routeId)
                                                         .arg(options.direction));
    }

    // ---- the stops of the candidate trips, and the stops other routes serve
    QHash<QByteArray, int> stopIndex; // stop_id of a candidate trip's stop: index into stopIds
    std::vector<QByteArray> stopIds;
    std::vector<std::vector<StopTime>> stopTimes(candidates.size());
    // Filled from the whole of stop_times.txt and needed complete before stops.txt is read, where
    // it yields the parent stations other routes serve.
    QSet<QByteArray> otherRouteStops;
    QString stopTimesFile;
    {
        auto times = openTable(feed, QStringLiteral("stop_times.txt"), kMaxStopTimes, true);
        stopTimesFile = times->file();
        const int tripCol = times->require("trip_id");
        const int stopCol = times->require("stop_id");
        const int sequenceCol = times->require("stop_sequence");
        const int distanceCol = times->column("shape_dist_traveled");
        while (times->next()) {
            const QByteArrayView stop = times->field(stopCol);
            // A trip_id unknown to trips.txt falls back to kSameRouteOtherDirection, so its rows
            // are skipped and do not count as service by another route.
            const int kind = tripKind.value(lookupKey(times->field(tripCol)), kSameRouteOtherDirection);
            if (kind == kOtherRoute) {
                if (!stop.isEmpty() && !otherRouteStops.contains(lookupKey(stop)))
                    otherRouteStops.insert(stop.toByteArray());
                continue;
            }
            if (kind < 0)
                continue;
            TripCandidate &trip = candidates[size_t(kind)];
            // Only the first stops past the limit are kept: enough to tell
            // that a trip has too many.
            if (++trip.stopCount > routebuilder::kMaxStops + 1)
                continue;
            if (stop.isEmpty())
                throw times->error(stopCol, QStringLiteral("the stop_id is empty"));
            StopTime st;
            const std::optional<qint64> sequence = wholeNumber(times->field(sequenceCol));
            if (!sequence)
                throw times->error(sequenceCol,
                                   QStringLiteral("\"%1\" is not a whole number").arg(show(times->field(sequenceCol))));
            st.sequence = *sequence;
            // A blank distance is allowed and stays absent. One that is present must be a decimal
            // number of at least 0.
            if (!times->field(distanceCol).isEmpty()) {
                st.distance = decimal(times->field(distanceCol));
                if (!st.distance || *st.distance < 0)
                    throw times->error(
                        distanceCol,
                        QStringLiteral("\"%1\" is not a distance in metres").arg(show(times->field(distanceCol))));
            }
            st.line = times->line();
            // Each stop_id gets the next free index when first met, so a stop served by several
            // candidate trips, or twice by one, has a single entry in stopIds.
            auto it = stopIndex.constFind(lookupKey(stop));
            if (it == stopIndex.constEnd()) {
                it = stopIndex.insert(stop.toByteArray(), int(stopIds.size()));
                stopIds.push_back(stop.toByteArray());
            }
            st.stop = it.value();
            stopTimes[size_t(kind)].push_back(st);
        }
    }
    // The trip with the most rows wins. The comparison is strict, so on a tie the trip that comes
    // first in trips.txt is kept.
    size_t chosen = 0;
    for (size_t t = 1; t < candidates.size(); ++t)
        if (candidates[t].stopCount > candidates[chosen].stopCount)
            chosen = t;
    const TripCandidate &trip = candidates[chosen];
    out.tripId = show(trip.id);
    std::vector<StopTime> &times = stopTimes[chosen];
    // This must run before the sort: times still has the order of the file and ends at the first
    // row past the limit, so back() gives the line to blame.
    if (trip.stopCount > routebuilder::kMaxStops)
        throw InputError(stopTimesFile, times.back().line, QStringLiteral("trip_id"),
                         QStringLiteral("trip %1 has %2 stops, more than the %3 a route holds")
                             .arg(out.tripId)
                             .arg(trip.stopCount)
                             .arg(routebuilder::kMaxStops));
    // With no rows at all times is empty and front() must not be touched, so the error points at
    // the trip's row in trips.txt instead.
    if (trip.stopCount < routebuilder::kMinStops)
        throw InputError(
            trip.stopCount == 0 ? tripsFile : stopTimesFile, trip.stopCount == 0 ? trip.line : times.front().line,
            QStringLiteral("trip_id"),
            QStringLiteral("trip %1 has %2: a route needs at least %3")
                .arg(out.tripId, routebuilder::count(trip.stopCount, QStringLiteral("stop"), QStringLiteral("stops")))
                .arg(routebuilder::kMinStops));
    // The rows of a trip may stand in any order in the file. Only the order of the sequence
    // numbers matters, so 5, 10, 20 is as good as 1, 2, 3.
    std::stable_sort(times.begin(), times.end(),
                     [](const StopTime &a, const StopTime &b) { return a.sequence < b.sequence; });
    // After the sort equal numbers are neighbours, so comparing each row with the one before finds
    // every repeat. A repeat is refused because it leaves the running order open.
    for (size_t i = 1; i < times.size(); ++i)
        if (times[i].sequence == times[i - 1].sequence)
            throw InputError(stopTimesFile, std::max(times[i].line, times[i - 1].line), QStringLiteral("stop_sequence"),
                             QStringLiteral("trip %1 has stop_sequence %2 twice (lines %3 and %4)")
                                 .arg(out.tripId)
                                 .arg(times[i].sequence)
                                 .arg(std::min(times[i].line, times[i - 1].line))
                                 .arg(std::max(times[i].line, times[i - 1].line)));

    // ---- the stops themselves
    std::vector<StopInfo> stops(stopIds.size());
    QSet<QByteArray> otherRouteParents;
    QString stopsFile;
    {
        auto table = openTable(feed, QStringLiteral("stops.txt"), kMaxStops, true);
        stopsFile = table->file();
        const int idCol = table->require("stop_id");
        const int nameCol = table->require("stop_name");
        const int zoneCol = table->column("zone_id");
        const int parentCol = table->column("parent_station");
        while (table->next()) {
            const QByteArrayView id = table->field(idCol);
            const QByteArrayView parent = table->field(parentCol);
            // Runs before the test for wanted stops, because a platform used only by other routes
            // still marks its parent station as a place to transfer.
            if (!parent.isEmpty() && otherRouteStops.contains(lookupKey(id)))
                otherRouteParents.insert(parent.toByteArray());
            // stopIndex covers the stops of all candidate trips, so the name checks below apply to
            // those of trips not chosen too.
            const auto it = stopIndex.constFind(lookupKey(id));
            if (it == stopIndex.constEnd() || stops[size_t(it.value())].found)
                continue;
            StopInfo &s = stops[size_t(it.value())];
            s.found = true;
            s.line = table->line();
            s.name = table->text(nameCol);
            if (s.name.isEmpty())
                throw table->error(nameCol, QStringLiteral("stop %1 has no name").arg(show(id)));
            const QString fault = routebuilder::encodingFault(s.name);
            if (!fault.isEmpty())
                throw table->error(nameCol, fault);
            const QString half = routebuilder::unpairedHalfWidth(s.name);
            // The error object is built but not thrown: it only supplies the file, line and field
            // for the warning text.
            if (!half.isEmpty())
                out.warnings << table->error(nameCol, QStringLiteral("warning: ") + half).text();
            s.zone = table->field(zoneCol).toByteArray();
            s.parent = parent.toByteArray();
        }
    }
    // Only the chosen trip needs all its stops present. Stops of the other candidates may be
    // absent from stops.txt.
    for (const StopTime &st : times)
        if (!stops[size_t(st.stop)].found)
            throw InputError(stopTimesFile, st.line, QStringLiteral("stop_id"),
                             QStringLiteral("stops.txt has no stop %1").arg(show(stopIds[size_t(st.stop)])));

    // ---- zones in the order the trip reaches them
    QHash<QByteArray, int> zoneTicket;
    std::vector<QByteArray> zoneOfTicket(1); // [ticket]; ticket 0 unused
    // Parallel to times: tickets[i] belongs to times[i], so times must keep its order from here
    // on.
    std::vector<int> tickets;
    for (const StopTime &st : times) {
        const StopInfo &s = stops[size_t(st.stop)];
        if (s.zone.isEmpty())
            throw InputError(stopsFile, s.line, QStringLiteral("zone_id"),
                             QStringLiteral("stop %1 (%2) has no zone_id: the fares go by zone")
                                 .arg(show(stopIds[size_t(st.stop)]), s.name));
        auto it = zoneTicket.constFind(s.zone);
        if (it == zoneTicket.constEnd()) {
            // The size includes the unused entry 0, so it equals the next ticket number. With 50
            // zones known it is 51, and a new zone would have no fare cell.
            if (int(zoneOfTicket.size()) > routebuilder::kFareCells)
                throw InputError(stopsFile, s.line, QStringLiteral("zone_id"),
                                 QStringLiteral("trip %1 reaches a %2st zone here (zone_id %3): the board has %4 fare "
                                                "cells")
                                     .arg(out.tripId)
                                     .arg(routebuilder::kFareCells + 1)
                                     .arg(show(s.zone))
                                     .arg(routebuilder::kFareCells));
            it = zoneTicket.insert(s.zone, int(zoneOfTicket.size()));
            zoneOfTicket.push_back(s.zone);
        }
        tickets.push_back(it.value());
    }
    out.zones = int(zoneOfTicket.size()) - 1;

    // ---- zone fares: for this route, else for any route, from the origin to the destination zone
    QHash<QByteArray, FareAttribute> attributes;
    QString attributesFile = feed.displayName(QStringLiteral("fare_attributes.txt"));
    if (auto table = openTable(feed, QStringLiteral("fare_attributes.txt"), kMaxFareRecords, false)) {
        attributesFile = table->file();
        const int idCol = table->require("fare_id");
        const int priceCol = table->require("price");
        while (table->next()) {
            const QByteArrayView id = table->field(idCol);
            if (!id.isEmpty() && !attributes.contains(lookupKey(id)))
                attributes.insert(id.toByteArray(), {table->field(priceCol).toByteArray(), table->line()});
        }
    }
    QHash<QByteArray, FareRule> rules; // origin zone, a NUL, destination zone
    // Set before the table is opened because the table is optional: without it no fare is found,
    // and the message about a missing fare still has to name the file.
    QString rulesFile = feed.displayName(QStringLiteral("fare_rules.txt"));
    if (auto table = openTable(feed, QStringLiteral("fare_rules.txt"), kMaxFareRecords, false)) {
        rulesFile = table->file();
        const int fareCol = table->require("fare_id");
        const int routeCol = table->column("route_id");
        const int originCol = table->column("origin_id");
        const int destinationCol = table->column("destination_id");
        const int containsCol = table->column("contains_id");
        while (table->next()) {
            const QByteArrayView route = table->field(routeCol);
            // A fare by the zones a ride passes through has no place on the board.
            if (!table->field(containsCol).isEmpty() || (!route.isEmpty() && route != routeId))
                continue;
            const QByteArrayView origin = table->field(originCol);
            const QByteArrayView destination = table->field(destinationCol);
            // Rules outside the trip's zones are dropped to keep the hash small. A rule with a
            // blank origin or destination goes too, since every stop without a zone has already
            // thrown and the empty zone has no ticket.
            if (!zoneTicket.contains(lookupKey(origin)) || !zoneTicket.contains(lookupKey(destination)))
                continue;
            // The NUL keeps the two ids apart: without it the zones 1 and 23 would give the same
            // key as 12 and 3.
            const QByteArray pair = origin.toByteArray() + '\0' + destination.toByteArray();
            const bool forThisRoute = !route.isEmpty();
            const auto it = rules.constFind(pair);
            // A rule that names the route replaces one for any route, whichever comes first in the
            // file. Between two rules of the same kind the earlier row stays.
            if (it == rules.constEnd() || (forThisRoute && !it->forThisRoute))
                rules.insert(pair, {table->field(fareCol).toByteArray(), table->line(), forThisRoute});
        }
    }
    // Called only for fares that build asks for, so a rule pointing at an unknown fare_id does no
    // harm while its pair of zones goes unused.
    auto priceOf = [&](const FareRule &rule) {
        const auto it = attributes.constFind(rule.fareId);
        if (it == attributes.constEnd())
            throw InputError(rulesFile, rule.line, QStringLiteral("fare_id"),
                             QStringLiteral("fare_attributes.txt has no fare %1").arg(show(rule.fareId)));
        const std::optional<double> price = decimal(it->price);
        // The value must fit a signed 16-bit cell and be whole: "210" and "210.00" both give 210,
        // while "210.5" is refused. Checking the range first keeps the conversion to int exact.
        if (!price || *price < 0 || *price > routebuilder::kMaxFare || *price != std::floor(*price))
            throw InputError(attributesFile, it->line, QStringLiteral("price"),
                             QStringLiteral("\"%1\" is not a whole number of yen from 0 to %2")
                                 .arg(show(it->price))
                                 .arg(routebuilder::kMaxFare));
        return int(*price);
    };
    // The ticket stands for the origin zone, and the stop's own ticket for the destination zone.
    // The lambda refers to local variables of importRoute, so it must not outlive this call.
    const routebuilder::FareLookup fare = [&](int ticket, int stop) -> std::optional<int> {
        const QByteArray pair = zoneOfTicket[size_t(ticket)] + '\0' + zoneOfTicket[size_t(tickets[size_t(stop)])];
        const auto it = rules.constFind(pair);
        if (it == rules.constEnd())
            return std::nullopt;
        return priceOf(*it);
    };

    // ---- readings of the names: by the stop's id, by its parent station's, or by the name itself
    QHash<QByteArray, Reading> byRecord;
    QHash<QString, Reading> byName;
    QString translationsFile;
    if (auto table = openTable(feed, QStringLiteral("translations.txt"), kMaxTranslations, false)) {
        translationsFile = table->file();
        QSet<QByteArray> ids;
        QSet<QString> names;
        // Only ids and names of the chosen trip are collected, so the hashes stay as small as the
        // trip however large translations.txt is.
        for (const StopTime &st : times) {
            ids.insert(stopIds[size_t(st.stop)]);
            if (!stops[size_t(st.stop)].parent.isEmpty())
                ids.insert(stops[size_t(st.stop)].parent);
            names.insert(stops[size_t(st.stop)].name);
        }
        // The header decides the edition. A table with neither table_name nor trans_id is read as
        // the newer form, whose columns are then required.
        const bool older = table->column("table_name") < 0 && table->column("trans_id") >= 0;
        if (older) {
            // The first edition of GTFS-JP: the Japanese text itself is the key.
            const int keyCol = table->require("trans_id");
            const int languageCol = table->require("lang");
            const int translationCol = table->require("translation");
            while (table->next()) {
                if (table->field(languageCol).compare("ja-Hrkt", Qt::CaseInsensitive) != 0)
                    continue;
                const QString key = table->text(keyCol);
                if (names.contains(key) && !byName.contains(key))
                    byName.insert(key, {table->field(translationCol).toByteArray(), table->line()});
            }
        } else {
            const int tableCol = table->require("table_name");
            const int fieldCol = table->require("field_name");
            const int languageCol = table->require("language");
            const int translationCol = table->require("translation");
            const int recordCol = table->column("record_id");
            const int valueCol = table->column("field_value");
            while (table->next()) {
                if (table->field(tableCol) != "stops" || table->field(fieldCol) != "stop_name" ||
                    table->field(languageCol).compare("ja-Hrkt", Qt::CaseInsensitive) != 0)
                    continue;
                const Reading r{table->field(translationCol).toByteArray(), table->line()};
                const QByteArrayView record = table->field(recordCol);
                // record_id takes precedence within a row: field_value is looked at only when it
                // is blank. In either hash the first matching row wins.
                if (!record.isEmpty()) {
                    if (ids.contains(lookupKey(record)) && !byRecord.contains(lookupKey(record)))
                        byRecord.insert(record.toByteArray(), r);
                } else if (!table->field(valueCol).isEmpty()) {
                    const QString value = table->text(valueCol);
                    if (names.contains(value) && !byName.contains(value))
                        byName.insert(value, r);
                }
            }
        }
    }
    // The most specific reading wins: the stop's own record, then its parent station's, then one
    // by name. A match with empty text ends the search too, and the stop then counts as having no
    // reading.
    auto readingOf = [&](const QByteArray &id, const StopInfo &s) {
        const Reading *r = nullptr;
        if (auto it = byRecord.constFind(id); it != byRecord.constEnd())
            r = &*it;
        else if (auto p = byRecord.constFind(s.parent); !s.parent.isEmpty() && p != byRecord.constEnd())
            r = &*p;
        else if (auto n = byName.constFind(s.name); n != byName.constEnd())
            r = &*n;
        if (!r)
            return QString();
        // fromUtf8 would quietly replace bad bytes, so the encoding is tested before the
        // conversion.
        if (!csvtext::isUtf8(r->text))
            throw InputError(translationsFile, r->line, QStringLiteral("translation"), QStringLiteral("invalid UTF-8"));
        const QString text = QString::fromUtf8(r->text).trimmed();
        const QString fault = routebuilder::announcementFault(text);
        if (!fault.isEmpty())
            throw InputError(translationsFile, r->line, QStringLiteral("translation"), fault);
        return text;
    };

    // ---- the route
    std::vector<routebuilder::Stop> route;
    // Distances in the feed need not begin at 0, so the first stop's value is subtracted. If that
    // stop has none, the others are taken as they stand.
    const std::optional<double> start = times.front().distance;
    for (size_t i = 0; i < times.size(); ++i) {
        const StopTime &st = times[i];
        const StopInfo &s = stops[size_t(st.stop)];
        const QByteArray &id = stopIds[size_t(st.stop)];
        routebuilder::Stop stop;
        stop.name = s.name;
        stop.reading = readingOf(id, s);
        if (!stop.reading.isEmpty())
            ++out.readingsUsed;
        stop.ticket = tickets[i];
        // A stop counts as a transfer when another route serves the stop itself or another stop
        // under the same parent station.
        const bool transfer =
            otherRouteStops.contains(id) || (!s.parent.isEmpty() && otherRouteParents.contains(s.parent));
        // The last stop gets 3 even where it is also a transfer stop.
        stop.stepSound = i + 1 == times.size() ? 3 : transfer ? 2 : 1;
        if (st.distance) {
            // Rounded to the nearest 100 m: with a start of 250 m, a stop at 1,840 m gives 15.9
            // and so 16. A stop without a distance keeps the default 0.
            const double hundreds = std::round((*st.distance - start.value_or(0)) / 100.0);
            // The range is tested while the value is still a double, because converting one that
            // does not fit a qint16 is undefined.
            if (hundreds < -32768 || hundreds > 32767)
                throw InputError(
                    stopTimesFile, st.line, QStringLiteral("shape_dist_traveled"),
                    QStringLiteral("%1 m is beyond the 3,276.7 km a data column can hold").arg(*st.distance));
            stop.distance = static_cast<qint16>(hundreds);
        }
        route.push_back(stop);
        out.readings << stop.reading;
        // An error with no message serves only to format the place of the name. Together with
        // route and readings, places grows by one entry per stop, so the same index fits all
        // three.
        out.places << InputError(stopsFile, s.line, QStringLiteral("stop_name"), QString()).where();
    }
    routebuilder::Built built = routebuilder::build(route, fare);
    // The first gap throws unless missing fares are allowed, in which case each one is reported
    // and its cell stays 0. Stops are numbered from 1 in the message, hence m.stop + 1.
    for (const routebuilder::MissingFare &m : built.missing) {
        const StopTime &st = times[size_t(m.stop)];
        const QString what = QStringLiteral("%1 has no fare from zone %2 to zone %3 (route %4 or any route): the fare "
                                            "from ticket %5 to stop %6 %7")
                                 .arg(QFileInfo(rulesFile).fileName(), show(zoneOfTicket[size_t(m.ticket)]),
                                      show(zoneOfTicket[size_t(tickets[size_t(m.stop)])]), out.routeId)
                                 .arg(m.ticket)
                                 .arg(m.stop + 1)
                                 .arg(route[size_t(m.stop)].name);
        const InputError where(stopTimesFile, st.line, QStringLiteral("stop_id"), what);
        if (!options.allowMissingFares)
            throw where;
        out.missingFares << where.text();
    }
    out.records = std::move(built.records);
    out.faresFound = built.faresFound;
    return out;
}

} // namespace gtfs
