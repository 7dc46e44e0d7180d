#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The texts of a ticket plugin's text fields and barcodes: literal text with
// placeholders in braces ("{stop}", "{route:3}") that take the values of one
// drawing. "{{" and "}}" stand for literal braces.
namespace ticket {

enum class Field {
    StopName, // {stop}: the stop name
    Date,     // {date}: the date text as the program passes it
    Year,     // {year}: four digits, read from the date text
    Month,    // {month}: two digits
    Day,      // {day}: two digits
    Time,     // {time}: the time text as passed (hh:mm:ss)
    Hour,     // {hour}, {minute}, {second}: two digits each, read from the time text
    Minute,
    Second,
    Route,     // {route}: the route number
    Ticket,    // {ticket}: the ticket number of the stop
    Row,       // {row}: the stop's row in the route
    Company,   // {company}: the chosen company's name ("" when none)
    CompanyNo, // {companyno}: the chosen company's number from 1 (0 when none)
};

// A number field may carry a width ("{route:3}"): exactly that many digits.
bool isNumberField(Field field);
// The widest width a number field may ask for.
constexpr int kMaxFieldWidth = 10;

struct Piece
{
    QString literal;            // the text, when field is empty
    std::optional<Field> field; // the placeholder
    int width = 0;              // digits of a number field; 0 = as many as needed
};
using Template = QList<Piece>;

// The values of one drawing of a ticket.
struct DrawValues
{
    QString stopName;
    QString date; // "mm-dd-yyyy" or "yyyy/mm/dd" (other texts leave year, month and day at zero)
    QString time; // "hh:mm:ss"
    qint32 route = 0;
    qint16 ticket = 0;
    qint16 row = 0;
    qint16 company = -1; // index into the plugin's company names, -1 none
};

// Parses text into out; returns "" or what is wrong with it.
QString parseTemplate(const QString &text, Template &out);

// Whether every placeholder gives a fixed count of digits (what a barcode needs),
// else the first placeholder that does not, in its written form.
std::optional<QString> firstUnfixedField(const Template &t);

// The most characters one element's expanded text keeps: more than a line of
// the widest ticket shows at the smallest size. A plugin's placeholders can
// otherwise make any amount of text ({stop} a thousand times over a name of
// 32767 characters).
constexpr qsizetype kMaxElementChars = 256;

// The template with the drawing's values put in, cut after maxChars
// characters (never inside a surrogate pair); *cut, when given, tells whether
// anything was left out. Nothing past the cut is ever made.
QString expand(const Template &t, const DrawValues &values, const QStringList &companies,
               qsizetype maxChars = kMaxElementChars, bool *cut = nullptr);

// The template with every fixed-digit placeholder written as zeros: the shape
// of every barcode the template can make.
QString probe(const Template &t);

// The placeholder's written form ("{route:3}").
QString fieldText(Field field, int width);

} // namespace ticket
