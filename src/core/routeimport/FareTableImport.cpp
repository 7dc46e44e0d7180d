/*
 * Turns a fare triangle and a stop list into the records of a route. readTable checks the triangle
 * first and yields its sections in row order, so that a section's number is its index plus one.
 * importRoute then reads the stops, resolves each section name to that number and hands the stops
 * to routebuilder::build with a lookup that goes back into the triangle. The table has to be read
 * before the list, since the section names and the order of the stops are checked against it. A
 * fault ends the import with an InputError, while an unpaired half-width finding only adds a
 * warning.
 */
#include "core/routeimport/FareTableImport.h"

#include <QHash>

#include <algorithm>
#include <iterator>
#include <vector>

namespace faretable {
namespace {

QString col(int column)
{
    return QString::number(column);
}

// Trims what the reader leaves in place, so a cell of spaces counts as empty and names in the two
// files match despite padding.
QString fieldText(const csvtext::Field &f)
{
    return QString::fromUtf8(f.text).trimmed();
}

struct Section
{
    QString name;
    // Its size is the section's number less one: row 3 holds two fares, those from sections 1 and
    // 2.
    std::vector<int> faresFrom; // [k - 1]: the fare from section k
};

// Builds the triangle row by row. A section is appended only once its row is complete, so row, the
// count so far plus one, is both the section's number and the field index at which its fares must
// end.
std::vector<Section> readTable(const QByteArray &bytes, const QString &file)
{
    // The reader only views this text, so it is kept in a local that outlives the reader and its
    // fields.
    const QByteArray text = csvtext::decode(bytes, file).toUtf8();
    csvtext::RecordReader in(text, file);
    std::vector<Section> sections;
    QHash<QString, int> lineOf;
    while (in.next()) {
        const std::vector<csvtext::Field> &fields = in.fields();
        const int row = int(sections.size()) + 1;
        if (row > routebuilder::kFareCells)
            throw InputError(file, in.line(), QString(),
                             QStringLiteral("more than %1 fare sections: the board has %1 fare cells")
                                 .arg(routebuilder::kFareCells));
        Section s;
        s.name = fieldText(fields[0]);
        if (s.name.isEmpty())
            throw InputError(file, fields[0].line, col(1), QStringLiteral("the fare section has no name"));
        // Names must be unique, because importRoute finds a section by name and a second one would
        // replace the first in its hash.
        if (lineOf.contains(s.name))
            throw InputError(file, fields[0].line, col(1),
                             QStringLiteral("the fare section \"%1\" is named twice (line %2)")
                                 .arg(s.name)
                                 .arg(lineOf.value(s.name)));
        lineOf.insert(s.name, in.line());
        const QString fault = routebuilder::encodingFault(s.name);
        if (!fault.isEmpty())
            throw InputError(file, fields[0].line, col(1), fault);
        // Field 0 is the name, so field k holds the fare from section k. In row 3, fields 1 and 2
        // must be fares and anything from field 3 on must be blank.
        for (int k = 1; k < int(fields.size()); ++k) {
            const QString t = fieldText(fields[size_t(k)]);
            if (k >= row) {
                // Blank cells past the diagonal are let through, as spreadsheets pad short rows
                // with commas to the width of the longest.
                if (!t.isEmpty())
                    throw InputError(file, fields[size_t(k)].line, col(k + 1),
                                     QStringLiteral("a ragged triangle: row %1 (%2) holds more than the %3 fares from "
                                                    "the sections before it")
                                         .arg(row)
                                         .arg(s.name)
                                         .arg(row - 1));
                continue;
            }
            if (t.isEmpty())
                throw InputError(file, fields[size_t(k)].line, col(k + 1),
                                 QStringLiteral("a ragged triangle: row %1 (%2) has no fare from section %3 (%4)")
                                     .arg(row)
                                     .arg(s.name)
                                     .arg(k)
                                     .arg(sections[size_t(k - 1)].name));
            const std::optional<qint64> fare = csvtext::integer(t);
            // integer also accepts negative numbers and values far beyond a fare, so the range is
            // checked before the narrowing to int.
            if (!fare || *fare < 0 || *fare > routebuilder::kMaxFare)
                throw InputError(
                    file, fields[size_t(k)].line, col(k + 1),
                    QStringLiteral("\"%1\" is not a fare from 0 to %2").arg(t).arg(routebuilder::kMaxFare));
            s.faresFrom.push_back(int(*fare));
        }
        // The loop sees only fields that exist, so a row that ends early is caught here. Row 4
        // with a name and two fares has 2 where 3 belong, and the error points at column 4, the
        // first one missing.
        if (int(s.faresFrom.size()) < row - 1)
            throw InputError(file, in.line(), col(int(fields.size()) + 1),
                             QStringLiteral("a ragged triangle: row %1 (%2) has %3 fares, where the %4 from the "
                                            "sections before it belong")
                                 .arg(row)
                                 .arg(s.name)
                                 .arg(s.faresFrom.size())
                                 .arg(row - 1));
        sections.push_back(std::move(s));
    }
    if (sections.empty())
        throw InputError(file, 0, QString(), QStringLiteral("the table holds no fare sections"));
    return sections;
}

// The values index kColumnNames and position, and their order is also the field order of a list
// without a header row.
enum Column { StopName, SectionName, ReadingText, StepSound, Distance, ColumnCount };

const char16_t *const kColumnNames[ColumnCount] = {u"stop", u"section", u"reading", u"sound", u"distance"};

} // namespace

ImportedRoute importRoute(const QByteArray &tableBytes, const QString &tableFile, const QByteArray &stopsBytes,
                          const QString &stopsFile)
{
    const std::vector<Section> sections = readTable(tableBytes, tableFile);
    // Numbers start at 1, which leaves 0 free to mean an unknown name when a stop's section is
    // looked up.
    QHash<QString, int> sectionNumber;
    for (size_t i = 0; i < sections.size(); ++i)
        sectionNumber.insert(sections[i].name, int(i) + 1);

    const QByteArray text = csvtext::decode(stopsBytes, stopsFile).toUtf8();
    csvtext::RecordReader in(text, stopsFile);
    int position[ColumnCount] = {0, 1, 2, 3, 4}; // the field of each column
    std::vector<routebuilder::Stop> stops;
    std::vector<int> soundGiven; // whether the list gave the step sound, per stop
    ImportedRoute out;
    bool first = true;
    while (in.next()) {
        const std::vector<csvtext::Field> &fields = in.fields();
        if (first) {
            first = false;
            int named[ColumnCount] = {-1, -1, -1, -1, -1};
            bool header = true;
            // The row can be a header only if each field is a known column name, in any letter
            // case, that has not been used yet; the first other field ends the search. The header
            // section,stop,distance gives named the values {1, 0, -1, -1, 2}.
            for (size_t f = 0; f < fields.size() && header; ++f) {
                const QString name = fieldText(fields[f]).toLower();
                header = false;
                for (int c = 0; c < ColumnCount; ++c)
                    if (name == QStringView(kColumnNames[c]) && named[c] < 0) {
                        named[c] = int(f);
                        header = true;
                    }
            }
            // Without both required columns the default positions stay in force and the row is
            // read as a stop.
            if (header && named[StopName] >= 0 && named[SectionName] >= 0) {
                std::copy(std::begin(named), std::end(named), std::begin(position));
                continue;
            }
        }
        // Null both for a column the header leaves out and for a row too short to reach it, so the
        // two cases read as blank alike.
        auto field = [&](Column c) -> const csvtext::Field * {
            return position[c] >= 0 && position[c] < int(fields.size()) ? &fields[size_t(position[c])] : nullptr;
        };
        // Builds the error without throwing it, so that it can also supply the text of a warning
        // and the place of a stop.
        auto fail = [&](Column c, const QString &message) {
            const csvtext::Field *f = field(c);
            return InputError(stopsFile, f ? f->line : in.line(), col(position[c] + 1), message);
        };
        if (int(stops.size()) >= routebuilder::kMaxStops)
            throw InputError(stopsFile, in.line(), QString(),
                             QStringLiteral("more than %1 stops").arg(routebuilder::kMaxStops));
        routebuilder::Stop stop;
        stop.name = field(StopName) ? fieldText(*field(StopName)) : QString();
        if (stop.name.isEmpty())
            throw fail(StopName, QStringLiteral("the stop has no name"));
        if (const QString fault = routebuilder::encodingFault(stop.name); !fault.isEmpty())
            throw fail(StopName, fault);
        if (const QString half = routebuilder::unpairedHalfWidth(stop.name); !half.isEmpty())
            out.warnings << fail(StopName, QStringLiteral("warning: ") + half).text();
        const QString section = field(SectionName) ? fieldText(*field(SectionName)) : QString();
        stop.ticket = sectionNumber.value(section, 0);
        if (stop.ticket == 0)
            throw fail(SectionName, QStringLiteral("the table has no fare section \"%1\"").arg(section));
        // Equal numbers pass, since several stops may share a section, and sections may be
        // skipped. Tickets 1, 1, 3 are accepted; 1, 2, 1 fails at the third stop.
        if (!stops.empty() && stop.ticket < stops.back().ticket)
            throw fail(SectionName,
                       QStringLiteral("section \"%1\" comes before \"%2\" in the table: the stops must run "
                                      "through the sections in the table's order")
                           .arg(section, sections[size_t(stops.back().ticket - 1)].name));
        stop.reading = field(ReadingText) ? fieldText(*field(ReadingText)) : QString();
        if (const QString fault = routebuilder::announcementFault(stop.reading); !fault.isEmpty())
            throw fail(ReadingText, fault);
        // Both values are stored as qint16, so the range is checked before the cast. A blank cell
        // leaves the member as routebuilder::Stop initialises it.
        for (Column c : {StepSound, Distance}) {
            const QString t = field(c) ? fieldText(*field(c)) : QString();
            if (t.isEmpty())
                continue;
            const std::optional<qint64> v = csvtext::integer(t);
            if (!v || *v < -32768 || *v > 32767)
                throw fail(c, QStringLiteral("\"%1\" is not an integer from -32768 to 32767").arg(t));
            (c == StepSound ? stop.stepSound : stop.distance) = static_cast<qint16>(*v);
        }
        // places, soundGiven and stops grow together, one entry per accepted stop, so an index
        // means the same stop in each.
        out.places << fail(StopName, QString()).where();
        soundGiven.push_back(field(StepSound) && !fieldText(*field(StepSound)).isEmpty());
        stops.push_back(stop);
    }
    if (int(stops.size()) < routebuilder::kMinStops)
        throw InputError(
            stopsFile, 0, QString(),
            QStringLiteral("the list holds %1: a route needs at least %2")
                .arg(routebuilder::count(int(stops.size()), QStringLiteral("stop"), QStringLiteral("stops")))
                .arg(routebuilder::kMinStops));
    // Only the last stop has its blank step sound replaced; a value written in the list stays,
    // even a 0.
    if (!soundGiven.back())
        stops.back().stepSound = 3;

    // stop is an index from 0, ticket a section number from 1. For a stop in section 3 with the
    // fares {200, 150}, ticket 1 gives 200, ticket 2 gives 150 and ticket 3 gives nothing, since a
    // section has no fare from itself. The lambda refers to stops and sections, so both must stay
    // in place while it is in use.
    const routebuilder::FareLookup fare = [&](int ticket, int stop) -> std::optional<int> {
        const Section &to = sections[size_t(stops[size_t(stop)].ticket - 1)];
        if (ticket < 1 || ticket > int(to.faresFrom.size()))
            return std::nullopt;
        return to.faresFrom[size_t(ticket - 1)];
    };
    routebuilder::Built built = routebuilder::build(stops, fare);
    out.records = std::move(built.records);
    out.faresFound = built.faresFound;
    out.sections = int(sections.size());
    for (const routebuilder::Stop &s : stops) {
        out.readings << s.reading;
        if (!s.reading.isEmpty())
            ++out.readingsUsed;
    }
    return out;
}

} // namespace faretable
