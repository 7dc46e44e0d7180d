#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <deque>
#include <exception>
#include <optional>
#include <vector>

// A fault of an input file, at a place a user can go to: the file, the line
// (from 1; 0 for the file as a whole) and the field, given as a column number
// ("4") or a column name ("zone_id"), empty for the whole line.
class InputError : public std::exception
{
public:
    InputError(QString file, int line, QString field, QString message);

    const QString &file() const { return m_file; }
    int line() const { return m_line; }
    const QString &field() const { return m_field; }
    const QString &message() const { return m_message; }

    // "file:line:field", "file:line" or "file", as far as each is known.
    QString where() const;
    // where(): message
    QString text() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_file;
    int m_line;
    QString m_field;
    QString m_message;
    QByteArray m_what;
};

namespace csvtext {

// The text of a CSV file written by hand or by a spreadsheet: UTF-8, with or
// without a byte-order mark, or Shift-JIS (code page 932). Whole-file UTF-8 is
// taken as UTF-8; otherwise the first line that is not plain ASCII decides,
// and a later line in the other encoding (or in neither) is an error naming
// that line, so a file pasted together from two sources never turns into
// silent mojibake. file goes into the messages.
QString decode(const QByteArray &bytes, const QString &file);

// True when the bytes are valid UTF-8.
bool isUtf8(QByteArrayView bytes);

// The integer text spells, in ASCII or full-width digits with an optional
// sign, spaces around it allowed; nothing when it is no integer or beyond
// ±999,999,999,999.
std::optional<qint64> integer(const QString &text);

// One field of a record, as it stands in the text (quotes removed, "" read as
// one quote, nothing trimmed).
struct Field
{
    QByteArrayView text;
    int line = 0; // where the field begins
    bool quoted = false;
};

// Reads the records of CSV text (UTF-8, or any encoding in which a comma, a
// quote and the line ends are the ASCII bytes) one at a time. Fields are
// separated by commas and records by LF, CR LF or CR. A field in double
// quotes may hold commas, line breaks and "" for a quote; spaces and tabs
// before its opening quote and after its closing one are passed over. Blank
// lines are passed over. The text must outlive the reader.
class RecordReader
{
public:
    // Beyond this a record is refused, whatever its format allows: it keeps a
    // hostile line of commas from turning into millions of fields.
    static constexpr int kMaxFields = 1024;

    RecordReader(QByteArrayView text, QString file);

    // Reads the next record; false at the end of the text. Throws InputError
    // for a quote left open, text after a closing quote and too many fields.
    bool next();

    // The line where the current record begins.
    int line() const { return m_recordLine; }
    const std::vector<Field> &fields() const { return m_fields; }
    const QString &file() const { return m_file; }

private:
    bool atLineEnd() const;
    void passLineEnd();
    Field readQuoted(int fieldNumber);

    QByteArrayView m_text;
    QString m_file;
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_recordLine = 0;
    std::vector<Field> m_fields;
    std::deque<QByteArray> m_unescaped; // the quoted fields that held "", for the current record
};

} // namespace csvtext
