#include "RouteCsv.h"

#include "core/platform/ShiftJis.h"
#include "core/route/FareFile.h"

#include <QStringDecoder>

#include <limits>

namespace routecsv {
namespace {

constexpr int kFieldsPerRow = 2 + StopRecord::kColumns;

struct Field
{
    QString text;
    int column; // the field's 1-based number in its line, for messages
    bool quoted;
};

// Splits one line into fields; throws CsvError on a broken quote.
QVector<Field> splitLine(const QString &line, int lineNo)
{
    QVector<Field> fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        Field f{QString(), int(fields.size()) + 1, false};
        qsizetype j = i;
        while (j < n && (line[j] == u' ' || line[j] == u'\t'))
            ++j;
        if (j < n && line[j] == u'"') {
            f.quoted = true;
            ++j;
            while (true) {
                if (j >= n)
                    throw CsvError(lineNo, f.column, QStringLiteral("the quoted field has no closing quote"));
                if (line[j] == u'"') {
                    if (j + 1 < n && line[j + 1] == u'"') {
                        f.text += u'"';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                f.text += line[j++];
            }
            while (j < n && (line[j] == u' ' || line[j] == u'\t'))
                ++j;
            if (j < n && line[j] != u',')
                throw CsvError(lineNo, f.column, QStringLiteral("text after the closing quote"));
        } else {
            const qsizetype comma = line.indexOf(u',', i);
            const qsizetype end = comma < 0 ? n : comma;
            f.text = line.mid(i, end - i).trimmed();
            j = end;
        }
        fields.append(f);
        if (j >= n)
            break;
        i = j + 1;    // past the comma
        if (i == n) { // a comma at the very end: one more, empty field
            fields.append(Field{QString(), int(fields.size()) + 1, false});
            break;
        }
    }
    return fields;
}

bool isInteger(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = (t.startsWith(u'-') || t.startsWith(u'+')) ? 1 : 0;
    if (i >= t.size())
        return false;
    for (; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9')
            return false;
    return true;
}

qint16 number(const Field &f, int lineNo)
{
    const QString t = f.text.trimmed();
    if (t.isEmpty())
        return 0;
    if (!isInteger(t))
        throw CsvError(lineNo, f.column, QStringLiteral("\"%1\" is not an integer").arg(t));
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        throw CsvError(lineNo, f.column, QStringLiteral("%1 is outside -32768..32767").arg(t));
    return static_cast<qint16>(v);
}

// The first character of name that code page 932 has no form for, or an empty string.
QString unencodable(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const qsizetype len = (name[i].isHighSurrogate() && i + 1 < name.size()) ? 2 : 1;
        const QString ch = name.mid(i, len);
        if (ch == QStringView(u"\uFFFD") || !sjis::canEncode(ch))
            return ch;
        i += len - 1;
    }
    return QString();
}

QString quoted(const QString &name)
{
    const bool needs = name.contains(u',') || name.contains(u'"') || name.contains(u'\n') || name.contains(u'\r') ||
                       name != name.trimmed();
    if (!needs)
        return name;
    QString out = name;
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

} // namespace

CsvError::CsvError(int line, int column, QString message)
    : m_line(line), m_column(column), m_message(std::move(message)), m_what(m_message.toUtf8())
{
}

QString decode(const QByteArray &bytes)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        return QString::fromUtf8(bytes.mid(bom.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return sjis::toUnicode(bytes);
}

QVector<StopRecord> parse(const QByteArray &bytes)
{
    const QStringList lines = decode(bytes).split(u'\n');
    QVector<StopRecord> stops;
    bool firstRow = true;
    for (qsizetype li = 0; li < lines.size(); ++li) {
        const int lineNo = int(li) + 1;
        QString line = lines[li];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QVector<Field> fields = splitLine(line, lineNo);
        const bool header =
            firstRow && fields.size() >= 2 && !fields[1].text.trimmed().isEmpty() && !isInteger(fields[1].text);
        firstRow = false;
        if (header)
            continue;
        if (fields.size() > kFieldsPerRow)
            throw CsvError(lineNo, kFieldsPerRow + 1,
                           QStringLiteral("more than %1 data columns").arg(StopRecord::kColumns));
        if (stops.size() >= kMaxStops)
            throw CsvError(lineNo, 0, QStringLiteral("more than %1 stops").arg(kMaxStops));

        StopRecord stop;
        stop.name = fields[0].text;
        const QString bad = unencodable(stop.name);
        if (!bad.isEmpty())
            throw CsvError(lineNo, 1,
                           QStringLiteral("code page 932 cannot hold the character \"%1\" (U+%2)")
                               .arg(bad)
                               .arg(bad.toUcs4().value(0), 4, 16, QLatin1Char('0')));
        if (sjis::fromUnicode(stop.name).size() > farefile::kMaxNameBytes)
            throw CsvError(lineNo, 1, QStringLiteral("the stop name is longer than 65535 bytes"));
        if (fields.size() > 1)
            stop.ticketNumber = number(fields[1], lineNo);
        for (qsizetype k = 2; k < fields.size(); ++k)
            stop.columns[static_cast<size_t>(k - 2)] = number(fields[k], lineNo);
        stops.append(stop);
    }
    return stops;
}

QByteArray write(const QVector<StopRecord> &stops)
{
    QString out = QStringLiteral("stop,ticket");
    for (int k = 1; k <= StopRecord::kColumns; ++k)
        out += u',' + QString::number(k);
    out += u'\n';
    for (const StopRecord &s : stops) {
        out += quoted(s.name);
        out += u',' + QString::number(s.ticketNumber);
        for (qint16 v : s.columns)
            out += u',' + QString::number(v);
        out += u'\n';
    }
    return out.toUtf8();
}

} // namespace routecsv
