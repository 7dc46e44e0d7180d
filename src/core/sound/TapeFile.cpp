#include "core/sound/TapeFile.h"

#include "core/platform/RtError.h"
#include "core/platform/ShiftJis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

constexpr qint64 kMaxTapeBytes = 1 << 20;

qint32 countLines(const QByteArray &b)
{
    qint32 lines = 0;
    const qsizetype n = b.size();
    qsizetype p = 0;
    bool open = false; // characters since the last line end
    while (p < n) {
        const char c = b[p++];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && p < n && b[p] == '\n')
                ++p;
            ++lines;
            open = false;
        } else {
            open = true;
        }
    }
    return lines + (open ? 1 : 0);
}

// Reads the fields of the records, byte by byte: in Shift-JIS no second byte
// of a double-byte character is a quote, a comma, a space or a line end.
class FieldReader
{
public:
    enum class End { Comma, Line, File };

    explicit FieldReader(const QByteArray &b) : m_b(b) {}

    bool atEnd() const { return m_p >= m_b.size(); }

    // Passes over spaces, tabs and blank lines (before a record, or before a
    // field of a record that ran on past its line end).
    void skipToData()
    {
        while (!atEnd() && (at() == ' ' || at() == '\t' || at() == '\r' || at() == '\n'))
            ++m_p;
    }

    QByteArray field(End &end)
    {
        while (!atEnd() && (at() == ' ' || at() == '\t'))
            ++m_p;
        m_fieldStart = m_p;
        QByteArray value;
        if (!atEnd() && at() == '"') {
            const qsizetype start = ++m_p;
            while (!atEnd() && at() != '"')
                ++m_p;
            value = m_b.mid(start, m_p - start);
            if (!atEnd())
                ++m_p;
            while (!atEnd() && at() != ',' && !atLineEnd()) // after the closing quote: up to the delimiter
                ++m_p;
        } else {
            const qsizetype start = m_p;
            while (!atEnd() && at() != ',' && !atLineEnd())
                ++m_p;
            value = m_b.mid(start, m_p - start);
        }
        if (atEnd()) {
            end = End::File;
        } else if (at() == ',') {
            ++m_p;
            end = End::Comma;
        } else {
            if (at() == '\r' && m_p + 1 < m_b.size() && m_b[m_p + 1] == '\n')
                ++m_p;
            ++m_p;
            end = End::Line;
        }
        return value;
    }

    // The line (from 1) where the last field read begins.
    qint32 line() const
    {
        qint32 line = 1;
        for (qsizetype p = 0; p < m_fieldStart; ++p)
            if (m_b[p] == '\n' || (m_b[p] == '\r' && (p + 1 >= m_b.size() || m_b[p + 1] != '\n')))
                ++line;
        return line;
    }

private:
    char at() const { return m_b[m_p]; }
    bool atLineEnd() const { return at() == '\r' || at() == '\n'; }

    const QByteArray &m_b;
    qsizetype m_p = 0;
    qsizetype m_fieldStart = 0;
};

// A flag as a signed 16-bit number: empty is 0, a fraction is rounded to
// even, anything not a number is a type mismatch, a value beyond the range
// an overflow.
int toInt16(const QByteArray &field, qint16 &out)
{
    const QByteArray s = field.trimmed();
    if (s.isEmpty()) {
        out = 0;
        return 0;
    }
    qsizetype i = 0;
    if (s[i] == '+' || s[i] == '-')
        ++i;
    int digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    if (digits > 0 && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const qsizetype expStart = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9')
            ++j;
        if (j > expStart)
            i = j;
    }
    if (digits == 0 || i != s.size())
        return RtError::TypeMismatch;
    bool ok = false;
    const double v = std::nearbyint(s.toDouble(&ok)); // the default rounding: half to even
    if (!ok || !std::isfinite(v) || v < -32768.0 || v > 32767.0)
        return RtError::Overflow;
    out = static_cast<qint16>(v);
    return 0;
}

QString describe(int error)
{
    return RtError::standardDescription(error);
}

} // namespace

TapeRead parseTapeFile(const QByteArray &bytes, const QString &name)
{
    TapeRead r;
    r.lineCount = countLines(bytes);
    r.entries.resize(r.lineCount);
    FieldReader in(bytes);
    qint32 record = 0;
    auto fail = [&](int error, const QString &what) {
        r.result = TapeRead::Result::Failed;
        r.failedRecord = record;
        r.error = error;
        r.message = name + QLatin1Char(':') + QString::number(in.line()) + QStringLiteral(": ") + what +
                    QStringLiteral(" (") + describe(error) + QLatin1Char(')');
        return r;
    };
    for (;;) {
        in.skipToData();
        if (in.atEnd())
            break;
        ++record;
        if (record > r.lineCount)
            return fail(RtError::SubscriptOutOfRange, QStringLiteral("more records than lines"));
        TapeEntry &e = r.entries[record - 1];
        FieldReader::End end;
        e.text = sjis::toUnicode(in.field(end));
        for (qint16 *flag : {&e.stepFlag, &e.soundFlag}) {
            if (end == FieldReader::End::Line)
                in.skipToData(); // the record runs on into the next line
            if (end == FieldReader::End::File || in.atEnd())
                return fail(RtError::InputPastEndOfFile, QStringLiteral("record %1 is missing a field").arg(record));
            const QByteArray f = in.field(end);
            if (const int error = toInt16(f, *flag))
                return fail(error, QStringLiteral("record %1: the flag \"%2\" is not a signed 16-bit number")
                                       .arg(record)
                                       .arg(sjis::toUnicode(f)));
        }
    }
    r.result = TapeRead::Result::Loaded;
    return r;
}

QByteArray encodeTapeFile(const QList<TapeEntry> &entries)
{
    QByteArray out;
    for (const TapeEntry &e : entries) {
        out += '"' + sjis::fromUnicode(e.text) + "\",";
        out += QByteArray::number(e.stepFlag) + ',' + QByteArray::number(e.soundFlag) + "\r\n";
    }
    return out;
}

TapeRead readTapeFile(const QString &path)
{
    TapeRead r;
    const QFileInfo fi(path);
    QFile f(path);
    if (!fi.isFile() || fi.size() > kMaxTapeBytes || !f.open(QIODevice::ReadOnly)) {
        r.message =
            path + QStringLiteral(": ") +
            (fi.isFile() ? QStringLiteral("cannot be read") : RtError::standardDescription(RtError::FileNotFound));
        r.error = fi.isFile() ? int(RtError::PathFileAccessError) : int(RtError::FileNotFound);
        return r;
    }
    const QByteArray bytes = f.read(kMaxTapeBytes + 1);
    if (bytes.size() > kMaxTapeBytes || f.error() != QFile::NoError) {
        r.message = path + QStringLiteral(": cannot be read");
        r.error = RtError::DeviceIoError;
        return r;
    }
    return parseTapeFile(bytes, path);
}

QString findTapeFile(const QString &folder, const QString &route)
{
    QString dir = folder;
    if (dir.endsWith(QLatin1Char('\\'))) {
        dir.chop(1);
        dir += QLatin1Char('/');
    }
    const QString name = route + QStringLiteral("tp.csv");
    const QString exact = dir + name;
    if (QFileInfo::exists(exact))
        return exact;
    // The options dialog writes the pattern as "*****Tp.csv": on a file system
    // that tells letter case apart, "12Tp.csv" is the same file for the user.
    const QFileInfo wanted(exact);
    const QDir parent = wanted.dir();
    const QStringList found = parent.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &entry : found)
        if (entry.compare(wanted.fileName(), Qt::CaseInsensitive) == 0)
            return dir.isEmpty() ? entry : parent.filePath(entry);
    return exact;
}
