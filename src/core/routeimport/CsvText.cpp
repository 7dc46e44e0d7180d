/*
 * Decodes CSV input as UTF-8 or Shift-JIS, splits it into records, and reports bad input as an
 * InputError that names file, line and field. decode() settles on one encoding for the whole text,
 * while RecordReader works on undecoded bytes. It can do so because a comma, quote or line end
 * never occurs as a byte inside a multi-byte character of either encoding. Each next() replaces
 * the fields of the previous record, so their text must be used or copied before the next call.
 */
#include "core/routeimport/CsvText.h"

#include "core/platform/ShiftJis.h"

#include <QStringDecoder>

// text() reads the other four members, so m_what has to be initialised after them; members are
// initialised in the order of their declaration, not of this list.
InputError::InputError(QString file, int line, QString field, QString message)
    : m_file(std::move(file)), m_line(line), m_field(std::move(field)), m_message(std::move(message)),
      m_what(text().toUtf8())
{
}

QString InputError::where() const
{
    QString out = m_file;
    if (m_line > 0) {
        out += u':' + QString::number(m_line);
        if (!m_field.isEmpty())
            out += u':' + m_field;
    }
    return out;
}

QString InputError::text() const
{
    return where() + QStringLiteral(": ") + m_message;
}

namespace csvtext {
namespace {

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool isShiftJis(QByteArrayView bytes)
{
    // Code page 932 has no form of its own for U+FFFD: the converter gives it
    // for bytes it cannot read.
    return !sjis::toUnicode(bytes.toByteArray()).contains(QChar(QChar::ReplacementCharacter));
}

bool isBlank(QByteArrayView text)
{
    for (char c : text)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

} // namespace

bool isUtf8(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return true;
    // Stateless makes a sequence cut off at the end of the bytes an error instead of holding it
    // back for a later call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes); // the decoding happens here, in the conversion
    return !utf8.hasError();
}

std::optional<qint64> integer(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // Full-width signs and the Unicode minus are accepted beside the ASCII ones, so "－１２" gives
    // -12.
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+' || t[i] == u'\uFF0D' || t[i] == u'\u2212' || t[i] == u'\uFF0B')) {
        negative = t[i] != u'+' && t[i] != u'\uFF0B';
        ++i;
    }
    // Rejects empty text and a lone sign. The limit of 12 digits, leading zeros included, keeps
    // the sum below well within 64 bits.
    if (i >= t.size() || t.size() - i > 12)
        return std::nullopt;
    qint64 n = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'\uFF10' && c <= u'\uFF19')
            digit = c - u'\uFF10';
        else
            return std::nullopt;
        n = n * 10 + digit;
    }
    return negative ? -n : n;
}

QString decode(const QByteArray &bytes, const QString &file)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    const bool hasBom = bytes.startsWith(bom);
    const QByteArrayView body = QByteArrayView(bytes).sliced(hasBom ? bom.size() : 0);
    // Most of the work is needed only when this fails: the loop below then looks for the line to
    // blame, or finds that the text is Shift-JIS throughout.
    if (isUtf8(body))
        return QString::fromUtf8(body);

    enum class Encoding { Unknown, Utf8, ShiftJis };
    Encoding encoding = hasBom ? Encoding::Utf8 : Encoding::Unknown;
    int decidingLine = hasBom ? 1 : 0;
    int lineNo = 0;
    qsizetype start = 0;
    // The split at line feeds is sound before the encoding is known, since neither encoding uses
    // 0x0A inside a character. A final line without a line feed is still checked, because end then
    // becomes the body size.
    while (start <= body.size()) {
        qsizetype end = body.indexOf('\n', start);
        if (end < 0)
            end = body.size();
        const QByteArrayView line = body.sliced(start, end - start);
        ++lineNo;
        start = end + 1;
        // ASCII lines read the same in both encodings, so they decide nothing.
        if (isAscii(line))
            continue;
        const bool utf8 = isUtf8(line);
        // The first non-ASCII line sets the encoding that later lines must keep to. UTF-8 is tried
        // first, so a line valid in both counts as UTF-8.
        if (encoding == Encoding::Unknown) {
            encoding = utf8 ? Encoding::Utf8 : Encoding::ShiftJis;
            decidingLine = lineNo;
        }
        if (encoding == Encoding::Utf8 && !utf8) {
            if (hasBom)
                throw InputError(file, lineNo, QString(),
                                 QStringLiteral("invalid UTF-8 (the file begins with a UTF-8 byte-order mark)"));
            throw InputError(file, lineNo, QString(),
                             QStringLiteral("invalid UTF-8, while line %1 is UTF-8: the file mixes two encodings")
                                 .arg(decidingLine));
        }
        if (encoding == Encoding::ShiftJis) {
            if (utf8)
                throw InputError(file, lineNo, QString(),
                                 QStringLiteral("this line is UTF-8, while line %1 is Shift-JIS: the file mixes two "
                                                "encodings")
                                     .arg(decidingLine));
            if (!isShiftJis(line))
                throw InputError(
                    file, lineNo, QString(),
                    lineNo == decidingLine
                        ? QStringLiteral("the bytes are neither UTF-8 nor Shift-JIS")
                        : QStringLiteral("invalid Shift-JIS, while line %1 is Shift-JIS").arg(decidingLine));
        }
    }
    // Only Shift-JIS text gets here: with UTF-8 chosen, at least one line must have been invalid
    // and thrown.
    return sjis::toUnicode(body.toByteArray());
}

RecordReader::RecordReader(QByteArrayView text, QString file) : m_text(text), m_file(std::move(file))
{
    static const QByteArray bom("\xEF\xBB\xBF");
    if (m_text.startsWith(bom))
        m_pos = bom.size();
}

bool RecordReader::atLineEnd() const
{
    return m_pos < m_text.size() && (m_text[m_pos] == '\n' || m_text[m_pos] == '\r');
}

void RecordReader::passLineEnd()
{
    // CR LF is passed as one line end, so the line number rises once. The caller must have checked
    // atLineEnd(), as m_pos is used here without a bounds check.
    if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n')
        ++m_pos;
    ++m_pos;
    ++m_line;
}

Field RecordReader::readQuoted(int fieldNumber)
{
    Field f;
    f.line = m_line;
    f.quoted = true;
    ++m_pos; // the opening quote
    const qsizetype start = m_pos;
    QByteArray unescaped;
    bool escaped = false;
    while (true) {
        // Reported at the line of the opening quote, because m_line has by now run on to the end
        // of the text.
        if (m_pos >= m_text.size())
            throw InputError(m_file, f.line, QString::number(fieldNumber),
                             QStringLiteral("the quoted field has no closing quote"));
        const char c = m_text[m_pos];
        if (c == '"') {
            if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '"') {
                // The field is copied only from its first doubled quote on. For "a""b" the copy
                // starts as a, gains one quote, then b; a field without doubled quotes stays a
                // view of the input.
                if (!escaped) {
                    unescaped = m_text.sliced(start, m_pos - start).toByteArray();
                    escaped = true;
                }
                unescaped += '"';
                m_pos += 2;
                continue;
            }
            break;
        }
        // A CR before LF is not counted here, because the LF on the next turn is.
        if (c == '\n' || (c == '\r' && (m_pos + 1 >= m_text.size() || m_text[m_pos + 1] != '\n')))
            ++m_line;
        if (escaped)
            unescaped += c;
        ++m_pos;
    }
    if (escaped) {
        // f.text only points at its bytes, so the copy moves into m_unescaped first to outlive
        // this call.
        m_unescaped.push_back(std::move(unescaped));
        f.text = m_unescaped.back();
    } else {
        f.text = m_text.sliced(start, m_pos - start);
    }
    ++m_pos; // the closing quote
    while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
        ++m_pos;
    if (m_pos < m_text.size() && m_text[m_pos] != ',' && !atLineEnd())
        throw InputError(m_file, m_line, QString::number(fieldNumber), QStringLiteral("text after the closing quote"));
    return f;
}

bool RecordReader::next()
{
    while (true) {
        m_fields.clear();
        m_unescaped.clear();
        if (m_pos >= m_text.size())
            return false;
        m_recordLine = m_line;
        while (true) {
            // Tested before the field is read, so a record of exactly kMaxFields fields passes and
            // one more comma throws.
            if (int(m_fields.size()) >= kMaxFields)
                throw InputError(m_file, m_line, QString::number(kMaxFields + 1),
                                 QStringLiteral("more than %1 fields in one record").arg(kMaxFields));
            const int fieldNumber = int(m_fields.size()) + 1;
            // Looks ahead with p so that blanks before a quote are dropped, while an unquoted
            // field still starts at m_pos and keeps its blanks.
            qsizetype p = m_pos;
            while (p < m_text.size() && (m_text[p] == ' ' || m_text[p] == '\t'))
                ++p;
            if (p < m_text.size() && m_text[p] == '"') {
                m_pos = p;
                m_fields.push_back(readQuoted(fieldNumber));
            } else {
                const qsizetype start = m_pos;
                while (m_pos < m_text.size() && m_text[m_pos] != ',' && !atLineEnd())
                    ++m_pos;
                m_fields.push_back(Field{m_text.sliced(start, m_pos - start), m_line, false});
            }
            if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                ++m_pos;
                // The loop goes on even at the end of the text, so "a,b," gives three fields, the
                // last one empty.
                continue;
            }
            if (m_pos < m_text.size())
                passLineEnd();
            break;
        }
        // Blank lines are skipped, but a line holding only "" is a record with one empty field,
        // and a lone comma is a record with two.
        const bool blank = m_fields.size() == 1 && !m_fields[0].quoted && isBlank(m_fields[0].text);
        if (!blank)
            return true;
    }
}

} // namespace csvtext
