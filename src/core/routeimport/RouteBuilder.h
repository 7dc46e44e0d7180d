#pragma once

#include "core/route/RouteTable.h"
#include "core/sound/TapeFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

// What the importers of feeds and fare tables share: the stops in running
// order with their ticket numbers become stop records with every fare cell
// filled, and the names with their readings become announcements.
namespace routebuilder {

constexpr int kFareCells = 50;       // fare cells 1..50, one per ticket number
constexpr int kStepSoundColumn = 51; // 1 an ordinary stop, 2 a transfer stop, 3 the last stop
constexpr int kDistanceColumn = 52;  // the distance from the first stop, in units of 100 m
constexpr int kMaxFare = 32767;      // a data column is a signed 16-bit number
constexpr int kMinStops = 2;         // the simulator's sections run 1 to the stop count − 1
constexpr int kMaxStops = RouteTable::kRows;

struct Stop
{
    QString name;
    QString reading; // the kana reading of the name, empty for none
    int ticket = 0;  // 1..kFareCells
    qint16 stepSound = 1;
    qint16 distance = 0;
};

// The fare from ticket number ticket to the stop at index stop (from 0), or
// nothing when the source has none.
using FareLookup = std::function<std::optional<int>(int ticket, int stop)>;

struct MissingFare
{
    int ticket;
    int stop; // index from 0
};

struct Built
{
    QVector<StopRecord> records;
    int faresFound = 0;               // cells filled from the source
    std::vector<MissingFare> missing; // cells the source had no fare for; written as 0
};

// What an importer made of its source.
struct ImportedStops
{
    QVector<StopRecord> records;
    QStringList readings; // one per stop, empty where the source gives none
    QStringList places;   // one per stop: where its name stands, "file:line:field"
    int faresFound = 0;
    int readingsUsed = 0;
    QStringList warnings; // "file:line:field: warning: …", for names the board shows badly
};

// The records of stops. Cell k at stop i is 0 before ticket k is first
// issued, −1 at the stops where it is taken (from its first stop while the
// route stays in that ticket's zone), and after that the fare from ticket k to
// stop i. Columns 51 and 52 are the step sound and the distance.
Built build(const std::vector<Stop> &stops, const FareLookup &fare);

// The announcements of a route: for each stop after the first "次は、<name>です。"
// with the reading in place of the name where there is one, step flag 1,
// sound flag 1.
QList<TapeEntry> announcements(const QStringList &names, const QStringList &readings);

// Why text cannot stand in an announcement file (Shift-JIS, one announcement a
// line, the text ending at its closing quote), or an empty string when it can.
QString announcementFault(const QString &text);

// Why code page 932 cannot hold name, or an empty string when it can.
QString encodingFault(const QString &name);

// A warning when name has a half-width character left unpaired before a
// full-width one: the board cuts a name into two-byte cells, so such a
// character shows as half a glyph and the next one is cut across. Empty when
// every cell is whole.
QString unpairedHalfWidth(const QString &name);

// "1 stop", "2 stops".
QString count(int n, const QString &singular, const QString &plural);

} // namespace routebuilder
