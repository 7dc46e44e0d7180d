/*
 * Reads a route from CSV and writes one in the same form. parse() decodes the bytes, settles from
 * the first row whether there is a header, then turns each data record into a StopRecord with its
 * reading and place. Inside, a column is a number: -2 for the reading, -1 for the stop name, 0 for
 * the ticket and 1 to 150 for the data columns. The first fault throws InputError and ends the
 * parse, while half-width faults of a name are only collected as warnings. write() quotes a name
 * wherever reading it back bare would change it.
 */
#include "RouteCsv.h"

#include "core/routeimport/RouteBuilder.h"

#include <limits>

namespace routecsv {
namespace {

// Name, ticket and 150 data columns: 152 fields without a header, where no reading column can
// occur.
constexpr int kFieldsPerRow = 2 + StopRecord::kColumns;

// What a column of the file holds.
constexpr int kStopColumn = -1;
constexpr int kTicketColumn = 0;
constexpr int kReadingColumn = -2;
// 1..150: that data column

QString fieldText(const csvtext::Field &f)
{
    const QString text = QString::fromUtf8(f.text);
    // Quoted text is the user's to the letter; around bare text a space is an accident.
    return f.quoted ? text : text.trimmed();
}

// Blank means 0, so a field may be left empty. The range is checked in 64 bits before the cast,
// since 40000 would not fit qint16; the column, counted from 1, serves only the messages.
qint16 number(const QString &text, const QString &file, int line, int column)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    const std::optional<qint64> v = csvtext::integer(t);
    if (!v)
        throw InputError(file, line, QString::number(column), QStringLiteral("\"%1\" is not an integer").arg(t));
    if (*v < std::numeric_limits<qint16>::min() || *v > std::numeric_limits<qint16>::max())
        throw InputError(file, line, QString::number(column), QStringLiteral("%1 is outside -32768..32767").arg(t));
    return static_cast<qint16>(*v);
}

// The meaning of each column a header names; throws InputError on a name it
// does not know or one it meets twice.
QVector<int> readHeader(const std::vector<csvtext::Field> &fields, const QString &file)
{
    QVector<int> meaning;
    // Indexes run from reading 0, stop 1 and ticket 2 to data column 150 at 152, hence kColumns +
    // 3 entries. A value of 0 means not named yet, which works because the stored columns count
    // from 1.
    QVector<int> columnOf(StopRecord::kColumns + 3, 0); // by meaning + 2: the column that named it
    for (size_t c = 0; c < fields.size(); ++c) {
        const QString name = fieldText(fields[c]).trimmed().toLower();
        int m;
        // A data column's name has to start with a digit as well, so a signed one such as +5 is
        // unknown.
        const std::optional<qint64> k = csvtext::integer(name);
        if (name == QStringLiteral("stop"))
            m = kStopColumn;
        else if (name == QStringLiteral("ticket"))
            m = kTicketColumn;
        else if (name == QStringLiteral("reading"))
            m = kReadingColumn;
        else if (k && *k >= 1 && *k <= StopRecord::kColumns && name.front().isDigit())
            m = int(*k);
        else
            throw InputError(file, fields[c].line, QString::number(c + 1),
                             name.isEmpty()
                                 ? QStringLiteral("the header leaves this column without a name: the columns are "
                                                  "stop, ticket, reading and 1…150")
                                 : QStringLiteral("unknown column name \"%1\": the columns are stop, ticket, reading "
                                                  "and 1…150")
                                       .arg(fieldText(fields[c])));
        int &seen = columnOf[m + 2];
        if (seen > 0)
            throw InputError(file, fields[c].line, QString::number(c + 1),
                             QStringLiteral("the column \"%1\" is named twice (columns %2 and %3)")
                                 .arg(fieldText(fields[c]))
                                 .arg(seen)
                                 .arg(c + 1));
        seen = int(c) + 1;
        meaning.append(m);
    }
    if (columnOf[kStopColumn + 2] == 0)
        throw InputError(file, fields[0].line, QString(), QStringLiteral("the header names no stop column"));
    return meaning;
}

// A record of one field whose text splits at tabs or semicolons into a name
// and a number: a file of another separator, which would read as names alone.
void refuseOtherSeparator(const std::vector<csvtext::Field> &fields, const QString &file, int line)
{
    // Only a lone, unquoted field is suspect. Ekimae;12;150 has an integer as its second part and
    // is refused, while the names Ekimae and East;West pass.
    if (fields.size() != 1 || fields[0].quoted)
        return;
    const QString text = QString::fromUtf8(fields[0].text);
    for (QChar sep : {QChar(u'\t'), QChar(u';')}) {
        const QStringList parts = text.split(sep);
        if (parts.size() >= 2 && csvtext::integer(parts[1]))
            throw InputError(file, line, QString(),
                             QStringLiteral("the fields are separated by %1: a route CSV separates them by commas "
                                            "(stop,ticket,1,…,150)")
                                 .arg(sep == u'\t' ? QStringLiteral("tabs") : QStringLiteral("semicolons")));
    }
}

QString quoted(const QString &name)
{
    // Surrounding space needs quotes as much as a comma does, since fieldText() trims bare text.
    // Inner quotes are doubled: A"B is written as "A""B".
    const bool needs = name.contains(u',') || name.contains(u'"') || name.contains(u'\n') || name.contains(u'\r') ||
                       name != name.trimmed();
    if (!needs)
        return name;
    QString out = name;
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

} // namespace

Route parse(const QByteArray &bytes, const QString &file)
{
    // Brought to UTF-8 whatever the input encoding, as fieldText() decodes the fields from UTF-8.
    const QByteArray text = csvtext::decode(bytes, file).toUtf8();
    csvtext::RecordReader in(text, file);
    Route out;
    QVector<int> meaning; // empty: no header, the columns in their order
    bool firstRow = true;
    bool anyNumber = false;
    int firstLine = 0;
    while (in.next()) {
        const std::vector<csvtext::Field> &fields = in.fields();
        if (firstRow) {
            firstRow = false;
            // A header whose second column is a data column ("reading,51,stop,…")
            // still names the stop column.
            bool header =
                fields.size() >= 2 && !fieldText(fields[1]).isEmpty() && !csvtext::integer(fieldText(fields[1]));
            // The name stop in any place also makes a header, which catches stop,1,2, whose second
            // field is an integer. A data row such as Ekimae,12,150 meets neither test.
            for (const csvtext::Field &f : fields)
                header = header || fieldText(f).trimmed().toLower() == QStringLiteral("stop");
            if (header) {
                meaning = readHeader(fields, file);
                continue;
            }
        }
        refuseOtherSeparator(fields, file, in.line());
        // Index 152 is the first field too many, reported as column 153.
        if (meaning.isEmpty() && fields.size() > kFieldsPerRow)
            throw InputError(file, fields[kFieldsPerRow].line, QString::number(kFieldsPerRow + 1),
                             QStringLiteral("more than %1 data columns").arg(StopRecord::kColumns));
        // Rows may be shorter than the header; columns they lack keep the defaults of a new
        // StopRecord.
        if (!meaning.isEmpty() && fields.size() > size_t(meaning.size()))
            throw InputError(file, fields[size_t(meaning.size())].line, QString::number(meaning.size() + 1),
                             QStringLiteral("more fields than the header names (%1)").arg(meaning.size()));
        if (out.stops.size() >= kMaxStops)
            throw InputError(file, in.line(), QString(), QStringLiteral("more than %1 stops").arg(kMaxStops));
        // The line of the first data record, kept for faults that concern the whole file.
        if (firstLine == 0)
            firstLine = in.line();

        StopRecord stop;
        QString reading;
        // The InputError is built only for its where() text and not thrown. Column 1 stands in
        // until the stop column is met, which a short row may never reach.
        QString place = InputError(file, in.line(), QStringLiteral("1"), QString()).where();
        for (size_t c = 0; c < fields.size(); ++c) {
            // Without a header, field 0 is the name, field 1 gives 0 for the ticket and field 2
            // gives data column 1.
            const int m = meaning.isEmpty() ? (c == 0 ? kStopColumn : int(c) - 1) : meaning[qsizetype(c)];
            const QString value = fieldText(fields[c]);
            const int line = fields[c].line;
            const QString where = QString::number(c + 1);
            if (m == kStopColumn) {
                stop.name = value;
                place = InputError(file, line, where, QString()).where();
                if (const QString fault = routebuilder::encodingFault(value); !fault.isEmpty())
                    throw InputError(file, line, where, fault);
                if (const QString half = routebuilder::unpairedHalfWidth(value); !half.isEmpty())
                    out.warnings << InputError(file, line, where, QStringLiteral("warning: ") + half).text();
            } else if (m == kReadingColumn) {
                reading = value.trimmed();
                // Refused here, while line and column are known; announcementFile() counts on this
                // and blames later faults on the name.
                if (const QString fault = routebuilder::announcementFault(reading); !fault.isEmpty())
                    throw InputError(file, line, where, fault);
            } else {
                const qint16 v = number(value, file, line, int(c) + 1);
                // Any non-blank value counts, a written 0 included, so a route with all its fares
                // at 0 still passes.
                anyNumber = anyNumber || !value.trimmed().isEmpty();
                (m == kTicketColumn ? stop.ticketNumber : stop.data(m)) = v;
            }
        }
        // The three lists grow in step, so index i means the same stop in each; announcementFile()
        // relies on this for its places.
        out.stops.append(stop);
        out.readings.append(reading);
        out.places.append(place);
    }
    if (out.stops.isEmpty())
        throw InputError(file, 0, QString(), QStringLiteral("the file holds no stops"));
    // Catches what refuseOtherSeparator() lets through: rows that held nothing but names and
    // readings.
    if (!anyNumber)
        throw InputError(file, firstLine, QString(),
                         QStringLiteral("no row has a ticket number or a fare: a route CSV holds the fields "
                                        "stop,ticket,1,…,150 separated by commas"));
    if (out.stops.size() < routebuilder::kMinStops)
        throw InputError(file, firstLine, QString(),
                         QStringLiteral("the file holds 1 stop: the simulator refuses a route of fewer than 2 stops"));
    return out;
}

// Header and rows have to list the columns in the same order, with the reading second when there
// is one.
QByteArray write(const QVector<StopRecord> &stops, const QStringList &readings)
{
    const bool withReadings = !readings.isEmpty();
    QString out = withReadings ? QStringLiteral("stop,reading,ticket") : QStringLiteral("stop,ticket");
    for (int k = 1; k <= StopRecord::kColumns; ++k)
        out += u',' + QString::number(k);
    out += u'\n';
    for (qsizetype i = 0; i < stops.size(); ++i) {
        const StopRecord &s = stops[i];
        out += quoted(s.name);
        // value() gives an empty reading when the list is shorter than stops.
        if (withReadings)
            out += u',' + quoted(readings.value(i));
        out += u',' + QString::number(s.ticketNumber);
        for (qint16 v : s.columns)
            out += u',' + QString::number(v);
        out += u'\n';
    }
    return out.toUtf8();
}

} // namespace routecsv
