/*
 * Turns ticket texts with brace placeholders into lists of pieces and fills them with the values
 * of a drawing. parseTemplate splits a text into literal and field pieces; expand walks them in
 * order, formats each value and stops at the character limit. firstUnfixedField and probe read the
 * same pieces without any values, working out digit counts from field and width alone, so a
 * barcode's shape can be known before a drawing.
 */
#include "core/ticket/TicketTemplate.h"

#include <QRegularExpression>

namespace ticket {
namespace {

struct FieldName
{
    const char16_t *name;
    Field field;
};
// Serves both directions: parseTemplate looks up the field by name, nameOf the name by field.
// Names are compared whole and with case, so "company" and "companyno" cannot be confused.
constexpr FieldName kFields[] = {
    {u"stop", Field::StopName},   {u"date", Field::Date},
    {u"year", Field::Year},       {u"month", Field::Month},
    {u"day", Field::Day},         {u"time", Field::Time},
    {u"hour", Field::Hour},       {u"minute", Field::Minute},
    {u"second", Field::Second},   {u"route", Field::Route},
    {u"ticket", Field::Ticket},   {u"row", Field::Row},
    {u"company", Field::Company}, {u"companyno", Field::CompanyNo},
};

QString nameOf(Field field)
{
    for (const FieldName &f : kFields)
        if (f.field == field)
            return QString::fromUtf16(f.name);
    return QString();
}

// Digits of a date or time field, or -1 when that field has no fixed count.
int fixedDigits(Field field)
{
    switch (field) {
    case Field::Year:
        return 4;
    case Field::Month:
    case Field::Day:
    case Field::Hour:
    case Field::Minute:
    case Field::Second:
        return 2;
    // Date and time as whole texts land here because they are printed as passed in. Number fields
    // do too, since their count depends on the width in the piece.
    default:
        return -1;
    }
}

struct DateParts
{
    int year = 0, month = 0, day = 0;
};

// Both "03-05-2024" and "2024/3/5" give year 2024, month 3, day 5. Only the shape is checked, not
// the calendar: a month of 13 is passed on, still two digits long.
DateParts dateParts(const QString &date)
{
    static const QRegularExpression mdy(QStringLiteral("^([0-9]{1,2})-([0-9]{1,2})-([0-9]{4})$"));
    static const QRegularExpression ymd(QStringLiteral("^([0-9]{4})/([0-9]{1,2})/([0-9]{1,2})$"));
    DateParts p;
    const QString t = date.trimmed();
    if (const auto m = mdy.match(t); m.hasMatch()) {
        p.month = m.captured(1).toInt();
        p.day = m.captured(2).toInt();
        p.year = m.captured(3).toInt();
    } else if (const auto n = ymd.match(t); n.hasMatch()) {
        p.year = n.captured(1).toInt();
        p.month = n.captured(2).toInt();
        p.day = n.captured(3).toInt();
    }
    return p;
}

struct TimeParts
{
    int hour = 0, minute = 0, second = 0;
};

// "9:05:07" gives 9, 5 and 7, which expand pads back to two digits. A text of another shape leaves
// all three at zero.
TimeParts timeParts(const QString &time)
{
    static const QRegularExpression hms(QStringLiteral("^([0-9]{1,2}):([0-9]{1,2}):([0-9]{1,2})$"));
    TimeParts p;
    if (const auto m = hms.match(time.trimmed()); m.hasMatch()) {
        p.hour = m.captured(1).toInt();
        p.minute = m.captured(2).toInt();
        p.second = m.captured(3).toInt();
    }
    return p;
}

// Pads with zeros but never shortens: 5 at width 2 gives "05", while 123 would stay "123". Callers
// must pass a value that fits the width.
QString digits(qint64 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString number(qint64 value, int width)
{
    if (width <= 0)
        return QString::number(value);
    // A printed field keeps its width: no sign, only the lowest digits.
    qint64 modulus = 1;
    // The modulus is 10 to the power of width. At width 3 it is 1000, so 1234 prints as "234" and
    // 7 as "007"; at the widest, 10, it no longer fits 32 bits, hence the qint64.
    for (int i = 0; i < width; ++i)
        modulus *= 10;
    return digits(value < 0 ? 0 : value % modulus, width);
}

} // namespace

bool isNumberField(Field field)
{
    return field == Field::Route || field == Field::Ticket || field == Field::Row || field == Field::CompanyNo;
}

QString fieldText(Field field, int width)
{
    return width > 0 ? QStringLiteral("{%1:%2}").arg(nameOf(field)).arg(width)
                     : QStringLiteral("{%1}").arg(nameOf(field));
}

// out is filled along the way, so after an error it still holds the pieces finished before it.
// Callers must check the returned text before using out.
QString parseTemplate(const QString &text, Template &out)
{
    out.clear();
    QString literal;
    // Stores the literal gathered so far as one piece. It runs before each field and once at the
    // end, which keeps the pieces in text order; empty literals are not stored.
    const auto flush = [&] {
        if (!literal.isEmpty())
            out.append(Piece{literal, std::nullopt, 0});
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'}') {
            if (i + 1 < text.size() && text[i + 1] == u'}') {
                literal += c;
                ++i;
                continue;
            }
            return QStringLiteral("'}' without '{' (write '}}' for a brace)");
        }
        if (c != u'{') {
            literal += c;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'{') {
            literal += c;
            ++i;
            continue;
        }
        // In "A{route:3}" the opening brace is at 1 and the closing one at 9, so inner is
        // "route:3". The search takes the nearest closing brace, so "}}" has no special meaning
        // inside a placeholder.
        const qsizetype close = text.indexOf(u'}', i + 1);
        if (close < 0)
            return QStringLiteral("'{' without '}' (write '{{' for a brace)");
        const QString inner = text.mid(i + 1, close - i - 1);
        const qsizetype colon = inner.indexOf(u':');
        const QString name = colon < 0 ? inner : inner.left(colon);
        std::optional<Field> field;
        for (const FieldName &f : kFields)
            if (name == QString::fromUtf16(f.name))
                field = f.field;
        if (!field)
            return QStringLiteral("unknown placeholder {%1}").arg(inner);
        int width = 0;
        if (colon >= 0) {
            const QString w = inner.mid(colon + 1);
            // Allowing one or two digits rules out signs, blanks and an empty width before toInt
            // runs. "{route:03}" then counts as width 3, while "{route:0}" and "{route:11}" fail
            // the range check.
            static const QRegularExpression widthRe(QStringLiteral("^[0-9]{1,2}$"));
            if (!isNumberField(*field))
                return QStringLiteral("placeholder {%1} takes no width").arg(name);
            if (!widthRe.match(w).hasMatch() || w.toInt() < 1 || w.toInt() > kMaxFieldWidth)
                return QStringLiteral("width of {%1} must be 1 to %2").arg(inner).arg(kMaxFieldWidth);
            width = w.toInt();
        }
        flush();
        out.append(Piece{QString(), field, width});
        // Leaves i on the closing brace; the loop's own increment steps past it.
        i = close;
    }
    flush();
    return QString();
}

std::optional<QString> firstUnfixedField(const Template &t)
{
    for (const Piece &p : t) {
        if (!p.field)
            continue;
        // "{route}" is unfixed because 7 and 123 differ in length; "{route:3}" is fixed.
        if (fixedDigits(*p.field) > 0 || (isNumberField(*p.field) && p.width > 0))
            continue;
        return fieldText(*p.field, p.width);
    }
    return std::nullopt;
}

QString expand(const Template &t, const DrawValues &v, const QStringList &companies, qsizetype maxChars, bool *cut)
{
    maxChars = qMax<qsizetype>(0, maxChars);
    const bool hasCompany = v.company >= 0 && v.company < companies.size();
    DateParts d;
    TimeParts tm;
    bool dateRead = false, timeRead = false;
    QString out;
    bool full = false;
    // Appends what room is left for; a value is never copied whole first.
    const auto add = [&](QStringView text) {
        // With a limit of 5 and "abc" already in out, room is 2, so "defg" adds "de" and sets
        // full. A text that fits exactly does not set it, so a cut is reported only when
        // characters were really dropped.
        const qsizetype room = maxChars - out.size();
        if (text.size() <= room) {
            out += text;
            return;
        }
        qsizetype n = room;
        // A high surrogate at the end would lose its partner, so it is dropped too and the result
        // is one character shorter than the limit.
        if (n > 0 && text[n - 1].isHighSurrogate())
            --n;
        out += text.left(n);
        full = true;
    };
    for (const Piece &p : t) {
        if (full)
            break;
        if (!p.field) {
            add(p.literal);
            continue;
        }
        const Field f = *p.field;
        // The date text is parsed at most once per call, and only if a part of it is used. The
        // range test relies on Year, Month and Day standing together in the enum.
        if (fixedDigits(f) > 0 && f >= Field::Year && f <= Field::Day && !dateRead) {
            d = dateParts(v.date);
            dateRead = true;
        }
        // Route and the fields after it also compare greater than Hour; the fixedDigits test is
        // what keeps them out.
        if (fixedDigits(f) > 0 && f >= Field::Hour && !timeRead) {
            tm = timeParts(v.time);
            timeRead = true;
        }
        switch (f) {
        case Field::StopName:
            add(v.stopName);
            break;
        case Field::Date:
            add(v.date);
            break;
        case Field::Time:
            add(v.time);
            break;
        case Field::Year:
            add(digits(d.year, 4));
            break;
        case Field::Month:
            add(digits(d.month, 2));
            break;
        case Field::Day:
            add(digits(d.day, 2));
            break;
        case Field::Hour:
            add(digits(tm.hour, 2));
            break;
        case Field::Minute:
            add(digits(tm.minute, 2));
            break;
        case Field::Second:
            add(digits(tm.second, 2));
            break;
        case Field::Route:
            add(number(v.route, p.width));
            break;
        case Field::Ticket:
            add(number(v.ticket, p.width));
            break;
        case Field::Row:
            add(number(v.row, p.width));
            break;
        case Field::Company:
            add(hasCompany ? companies[v.company] : QString());
            break;
        case Field::CompanyNo:
            // The stored index starts at 0 and the printed number at 1, so index 0 at width 3
            // gives "001". An index outside the list prints as 0.
            add(number(hasCompany ? v.company + 1 : 0, p.width));
            break;
        }
    }
    if (cut)
        *cut = full;
    return out;
}

// "AB{route:3}{month}" gives "AB00000". An unfixed field adds a single zero, so the length is
// exact only when firstUnfixedField finds nothing.
QString probe(const Template &t)
{
    QString out;
    for (const Piece &p : t) {
        if (!p.field)
            out += p.literal;
        else if (const int n = fixedDigits(*p.field); n > 0)
            out += QString(n, u'0');
        else
            out += QString(qMax(1, p.width), u'0');
    }
    return out;
}

} // namespace ticket
