/*
 * Turns the bytes of a ticket plugin into a checked TicketPlugin or a list of errors. Reader works
 * in two passes: read splits the bytes into lines that fill m_sections with typed values checked
 * against the key table, then build turns those sections into info and elements. The second pass
 * runs only when the first found no error, so it can count on required keys being given and on
 * numbers being in range. Errors are gathered instead of ending the work at the first, and a
 * single one from either pass withholds the plugin.
 */
#include "core/ticket/TicketPlugin.h"

#include "core/ticket/TicketPluginKeys.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace ticket {
namespace {

using namespace keys;

// One value line. parseValue fills only the member that fits the key's kind: number for Int, flag
// for Bool, color or none for the colour kinds. Word and Text keys are used through text.
struct Value
{
    int line = 0;
    QString text; // the value as written (trimmed)
    qint64 number = 0;
    QColor color;
    // Set when a ColorOrNone key says "none"; color then stays an invalid QColor, so test this
    // first.
    bool none = false;
    bool flag = false;
};

// One section with its values by key. The getters take a fallback for keys the file left out, so
// the defaults of optional keys stand where build and its helpers ask for them.
struct Section
{
    SectionKind kind;
    QString name;
    int line = 0;
    // addValue leaves no empty list behind, so a key present here has at least one valid value;
    // has() relies on that.
    QHash<QString, QList<Value>> values;
    // Lets finishSection tell a missing key from one whose value was refused, which already has
    // its own error.
    QStringList written; // keys given, valid or not

    bool has(const QString &key) const { return values.contains(key); }
    const Value &one(const QString &key) const { return values[key].first(); }
    qint64 number(const QString &key, qint64 fallback) const { return has(key) ? one(key).number : fallback; }
    QColor color(const QString &key, const QColor &fallback) const { return has(key) ? one(key).color : fallback; }
    QString word(const QString &key, const QString &fallback) const { return has(key) ? one(key).text : fallback; }
    // A key that was left out has no line of its own, so an error about it points at the section
    // header.
    int lineOf(const QString &key) const { return has(key) ? one(key).line : line; }
};

// The match is exact, case included: "Text" is unknown. startSection reports the nullopt.
std::optional<SectionKind> sectionFromName(const QString &name)
{
    static const QHash<QString, SectionKind> names = {
        {QStringLiteral("plugin"), SectionKind::Plugin}, {QStringLiteral("print"), SectionKind::Print},
        {QStringLiteral("line"), SectionKind::Line},     {QStringLiteral("box"), SectionKind::Box},
        {QStringLiteral("text"), SectionKind::Text},     {QStringLiteral("barcode"), SectionKind::Barcode},
    };
    const auto it = names.constFind(name);
    if (it == names.constEnd())
        return std::nullopt;
    return *it;
}

// The plugin and print sections may occur once; the other kinds are drawn, may repeat and count
// towards kMaxElements.
bool isElement(SectionKind kind)
{
    return kind != SectionKind::Plugin && kind != SectionKind::Print;
}

// "gothic" has no test of its own: it shares the last return with any word not tested here, so a
// word added to the key table also needs a test here or it comes out as Gothic.
faces::Face faceFromWord(const QString &w)
{
    if (w == u"mincho")
        return faces::Face::Mincho;
    if (w == u"pgothic")
        return faces::Face::PGothic;
    if (w == u"seirinum")
        return faces::Face::TicketNumberFont;
    if (w == u"degit-a")
        return faces::Face::SegmentFontA;
    if (w == u"degit-b")
        return faces::Face::SegmentFontB;
    if (w == u"degit-c")
        return faces::Face::SegmentFontC;
    return faces::Face::Gothic;
}

// Serves one file: errors and sections are not reset between reads, so each parse needs a new
// Reader.
class Reader
{
public:
    explicit Reader(const QString &fileName) : m_file(fileName) {}

    PluginLoad read(const QByteArray &bytes);

private:
    // Adds an error until the list is full. With kMaxErrors at 50, the 50th error is followed by
    // the closing notice, so the list ends at 51 entries and later calls add nothing. Setting
    // m_stopped ends the line loop in read and keeps build from running.
    void error(int line, const QString &what)
    {
        if (m_errors.size() >= kMaxErrors) {
            m_stopped = true;
            return;
        }
        m_errors.append(QStringLiteral("%1:%2: %3").arg(m_file).arg(line).arg(what));
        if (m_errors.size() == kMaxErrors) {
            m_errors.append(QStringLiteral("%1:%2: too many errors, reading stopped").arg(m_file).arg(line));
            m_stopped = true;
        }
    }

    void readLine(int lineNo, const QByteArray &raw);
    void startSection(int lineNo, const QString &name);
    void addValue(int lineNo, const QString &key, const QString &value);
    void finishSection();
    bool parseValue(const KeySpec &spec, const QString &key, Value &v);
    void build(TicketPlugin &p);
    bool inTicket(const Section &s, const QRect &r, const TicketPlugin &p);
    void buildBarcode(const Section &s, TicketPlugin &p);

    QString m_file;
    QStringList m_errors;
    bool m_stopped = false;
    // Kept in file order, which becomes the drawing order. While m_inSection is true, the last
    // entry is the section being filled.
    QList<Section> m_sections;
    bool m_inSection = false; // false before the first section and after an unknown one
    // Becomes true even at an unknown header, so the keys below it are skipped quietly and not
    // reported as standing before the first section.
    bool m_anySection = false;
    int m_lastLine = 1;
};

void Reader::readLine(int lineNo, const QByteArray &rawLine)
{
    QByteArray raw = rawLine;
    // read splits at '\n' alone, so a CRLF file leaves a '\r' here, which would otherwise be
    // refused below as a control character.
    if (raw.endsWith('\r'))
        raw.chop(1);
    // The limit counts bytes before decoding: a character of three UTF-8 bytes counts as three.
    if (raw.size() > kMaxLineBytes) {
        error(lineNo, QStringLiteral("line is longer than %1 bytes").arg(kMaxLineBytes));
        return;
    }
    // Stateless makes a sequence cut off at the end of the line an error instead of holding it
    // back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(raw);
    if (decoder.hasError()) {
        error(lineNo, QStringLiteral("not UTF-8 text"));
        return;
    }
    // Runs before trimmed(), which would silently drop some control characters, such as a form
    // feed at the end. Comment lines are checked too; a tab is allowed.
    for (const QChar c : text) {
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F) {
            error(lineNo,
                  QStringLiteral("control character U+%1 in the line").arg(c.unicode(), 4, 16, QLatin1Char('0')));
            return;
        }
    }
    const QString line = text.trimmed();
    // '#' starts a comment only at the start of a line, so "color = #FF0000" keeps its value.
    if (line.isEmpty() || line.startsWith(u'#'))
        return;
    if (line.startsWith(u'[')) {
        if (!line.endsWith(u']')) {
            error(lineNo, QStringLiteral("a section header ends with ']'"));
            // Without this, the keys below the broken header would be added to the section before
            // it.
            m_inSection = false;
            return;
        }
        startSection(lineNo, line.mid(1, line.size() - 2).trimmed());
        return;
    }
    // Only the first '=' separates: "text = a=b" gives the key "text" and the value "a=b".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) {
        error(lineNo, QStringLiteral("expected '[section]' or 'key = value'"));
        return;
    }
    addValue(lineNo, line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
}

// Closes the open section, then opens a new one if its name and the limits allow. m_inSection
// turns true only at the end, so after a refused header addValue skips the keys without an error
// for each.
void Reader::startSection(int lineNo, const QString &name)
{
    finishSection();
    const auto kind = sectionFromName(name);
    m_inSection = false;
    m_anySection = true;
    if (!kind) {
        error(lineNo, QStringLiteral("unknown section [%1]").arg(name));
        return;
    }
    if (!isElement(*kind)) {
        for (const Section &s : std::as_const(m_sections))
            if (s.kind == *kind) {
                error(lineNo, QStringLiteral("second [%1] section (the first is on line %2)").arg(name).arg(s.line));
                return;
            }
    } else {
        // Counted before the new section is appended: with kMaxElements at 200, the 200th still
        // goes in and the 201st is refused.
        int elements = 0, barcodes = 0;
        for (const Section &s : std::as_const(m_sections)) {
            elements += isElement(s.kind) ? 1 : 0;
            barcodes += s.kind == SectionKind::Barcode ? 1 : 0;
        }
        if (elements >= kMaxElements) {
            error(lineNo, QStringLiteral("more than %1 lines, boxes, texts and barcodes").arg(kMaxElements));
            // Too many elements ends the reading altogether, while a barcode too many only has its
            // section skipped.
            m_stopped = true;
            return;
        }
        if (*kind == SectionKind::Barcode && barcodes >= kMaxBarcodes) {
            error(lineNo, QStringLiteral("more than %1 barcodes").arg(kMaxBarcodes));
            return;
        }
    }
    m_sections.append(Section{*kind, name, lineNo, {}, {}});
    m_inSection = true;
}

// Checks a key against the open section's specs and stores its value if parseValue accepts it.
void Reader::addValue(int lineNo, const QString &key, const QString &value)
{
    if (!m_anySection) {
        error(lineNo, QStringLiteral("key '%1' before the first section").arg(key));
        return;
    }
    if (!m_inSection)
        return; // inside a section already reported
    Section &s = m_sections.last();
    const KeySpec *spec = nullptr;
    for (const KeySpec &k : specsOf(s.kind))
        if (key == QString::fromUtf16(k.name))
            spec = &k;
    if (!spec) {
        // Both texts go into one arg call, so a '%1' or '%2' typed in the file's key is not taken
        // for a placeholder.
        error(lineNo, QStringLiteral("unknown key '%1' in [%2]").arg(key, s.name));
        return;
    }
    // Noted before the value is checked, so that a refused value does not also count as a missing
    // key.
    if (!s.written.contains(key))
        s.written.append(key);
    // This creates the entry if the key is new; the end of the method removes it again when its
    // first value is refused.
    QList<Value> &list = s.values[key];
    // The list holds accepted values only, so a refused line does not use up one of the repeats.
    if (list.size() >= spec->repeat) {
        if (spec->repeat == 1)
            error(
                lineNo,
                QStringLiteral("'%1' given twice in [%2] (first on line %3)").arg(key, s.name).arg(list.first().line));
        else
            error(lineNo, QStringLiteral("more than %1 '%2' lines").arg(spec->repeat).arg(key));
        return;
    }
    Value v;
    v.line = lineNo;
    v.text = value;
    if (parseValue(*spec, key, v))
        list.append(v);
    else if (list.isEmpty())
        s.values.remove(key);
}

// Checks v.text by the key's kind and fills the matching member. On false the error has been
// recorded and the caller must drop v.
bool Reader::parseValue(const KeySpec &spec, const QString &key, Value &v)
{
    // At most 11 digits always fit a qint64, so toLongLong cannot overflow and the range check
    // sees the true number: 99999999999 is reported as out of range, not as malformed.
    static const QRegularExpression intRe(QStringLiteral("^[+-]?[0-9]{1,11}$"));
    static const QRegularExpression colorRe(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QString &t = v.text;
    switch (spec.kind) {
    case Kind::Int:
        if (!intRe.match(t).hasMatch()) {
            error(v.line, QStringLiteral("'%1' must be a whole number, not '%2'").arg(key, t));
            return false;
        }
        v.number = t.toLongLong();
        // The spec's limits also guard the later casts from qint64 to int and qint32, which check
        // nothing themselves.
        if (v.number < spec.min || v.number > spec.max) {
            error(v.line,
                  QStringLiteral("'%1' must be %2 to %3, not %4").arg(key).arg(spec.min).arg(spec.max).arg(v.number));
            return false;
        }
        return true;
    case Kind::ColorOrNone:
        if (t == u"none") {
            v.none = true;
            return true;
        }
        // Anything but "none" must be a colour, so it shares the check below; only the error text
        // differs by kind.
        [[fallthrough]];
    case Kind::Color:
        if (!colorRe.match(t).hasMatch()) {
            error(v.line, QStringLiteral("'%1' must be a colour #RRGGBB%2, not '%3'")
                              .arg(key, spec.kind == Kind::ColorOrNone ? QStringLiteral(" or none") : QString(), t));
            return false;
        }
        v.color = QColor::fromString(t);
        return true;
    case Kind::Bool:
        if (t != u"yes" && t != u"no") {
            error(v.line, QStringLiteral("'%1' must be yes or no, not '%2'").arg(key, t));
            return false;
        }
        v.flag = t == u"yes";
        return true;
    case Kind::Word: {
        // The allowed words stand in one string separated by spaces, so no single word can contain
        // a space.
        const QStringList words = QString::fromUtf16(spec.words).split(u' ');
        if (!words.contains(t)) {
            error(v.line,
                  QStringLiteral("'%1' must be one of %2, not '%3'").arg(key, words.join(QStringLiteral(", ")), t));
            return false;
        }
        return true;
    }
    case Kind::Text:
        // Sizes count UTF-16 units, so a character outside the basic plane counts as two.
        if (t.size() < spec.min || t.size() > spec.max) {
            error(v.line, spec.min > 0 && t.size() < spec.min
                              ? QStringLiteral("'%1' must not be empty").arg(key)
                              : QStringLiteral("'%1' is longer than %2 characters").arg(key).arg(spec.max));
            return false;
        }
        return true;
    }
    return false;
}

// Reports the required keys the open section never gave. It runs at the next header and once more
// after the last line; clearing m_inSection keeps a section from being checked twice.
void Reader::finishSection()
{
    if (!m_inSection || m_sections.isEmpty())
        return;
    const Section &s = m_sections.last();
    for (const KeySpec &k : specsOf(s.kind)) {
        const QString key = QString::fromUtf16(k.name);
        if (k.required && !s.written.contains(key))
            error(s.line, QStringLiteral("[%1] needs '%2'").arg(s.name, key));
    }
    m_inSection = false;
}

// Runs both passes over the whole input. The size limit comes first, so an oversized input costs
// no copying or decoding.
PluginLoad Reader::read(const QByteArray &bytesIn)
{
    PluginLoad out;
    if (bytesIn.size() > kMaxFileBytes) {
        error(1, QStringLiteral("file is larger than %1 bytes").arg(kMaxFileBytes));
        out.errors = m_errors;
        return out;
    }
    QByteArray bytes = bytesIn;
    // A UTF-8 byte order mark would otherwise become part of the first line and hide its '[' or
    // '#'.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    int lineNo = 0;
    qsizetype start = 0;
    while (start < bytes.size() && !m_stopped) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        ++lineNo;
        if (end > start)
            readLine(lineNo, bytes.mid(start, end - start));
        start = end + 1;
    }
    // An empty file has read no line, yet the errors about missing sections need a line number of
    // at least 1.
    m_lastLine = qMax(1, lineNo);
    finishSection();

    auto plugin = std::make_shared<TicketPlugin>();
    // Values refused in the first pass would be replaced by fallbacks here and cause misleading
    // follow-up errors.
    if (!m_stopped && m_errors.isEmpty())
        build(*plugin);
    out.errors = m_errors;
    // build may have added errors of its own, so the list is tested again; a partly built plugin
    // is dropped here.
    if (out.errors.isEmpty())
        out.plugin = std::move(plugin);
    return out;
}

// Checks the right and bottom edges and reports a box that crosses them. It adds x and width
// because QRect::right() is one less: x = 700 with width 100 just fits a ticket 800 wide, x = 701
// does not.
bool Reader::inTicket(const Section &s, const QRect &r, const TicketPlugin &p)
{
    if (r.x() + r.width() <= p.info.width && r.y() + r.height() <= p.info.height)
        return true;
    error(s.line, QStringLiteral("[%1] at %2,%3 size %4 × %5 reaches beyond the ticket (%6 × %7)")
                      .arg(s.name)
                      .arg(r.x())
                      .arg(r.y())
                      .arg(r.width())
                      .arg(r.height())
                      .arg(p.info.width)
                      .arg(p.info.height));
    return false;
}

// The box given by a section's x, y, width and height; missing keys give a box of 1 × 1 at the
// origin.
QRect placeOf(const Section &s)
{
    return QRect(static_cast<int>(s.number(QStringLiteral("x"), 0)), static_cast<int>(s.number(QStringLiteral("y"), 0)),
                 static_cast<int>(s.number(QStringLiteral("width"), 1)),
                 static_cast<int>(s.number(QStringLiteral("height"), 1)));
}

// Fills p from the sections and checks what no single line can show: counts, ranges and places
// that depend on other keys. It mostly goes on after an error, so elements may be appended that
// are already reported; read then discards p.
void Reader::build(TicketPlugin &p)
{
    // These point into m_sections, so nothing may be appended to that list while build runs.
    const Section *plugin = nullptr;
    const Section *print = nullptr;
    for (const Section &s : std::as_const(m_sections)) {
        if (s.kind == SectionKind::Plugin)
            plugin = &s;
        if (s.kind == SectionKind::Print)
            print = &s;
    }
    if (!plugin)
        error(m_lastLine, QStringLiteral("no [plugin] section"));
    if (!print)
        error(m_lastLine, QStringLiteral("no [print] section"));
    if (!plugin || !print)
        return;

    PluginInfo &info = p.info;
    info.width = static_cast<qint32>(plugin->number(QStringLiteral("width"), 0));
    info.height = static_cast<qint32>(plugin->number(QStringLiteral("height"), 0));
    p.background = plugin->color(QStringLiteral("background"), QColor(Qt::white));
    for (const Value &v : plugin->values.value(QStringLiteral("comment")))
        p.comment.append(v.text);
    for (const Value &v : plugin->values.value(QStringLiteral("company")))
        p.companies.append(v.text);

    // Print keys that were left out become 0; the checks below ask has() where a missing key must
    // be told from a written 0.
    const auto n = [&](const char16_t *key) { return static_cast<qint32>(print->number(QString::fromUtf16(key), 0)); };
    info.datePrint = n(u"date");
    info.timePrint = n(u"time");
    info.routePrint = n(u"route");
    info.stopNamePrint = n(u"stop-name");
    info.barcodePrint = n(u"barcode");
    info.barcodeCount = n(u"barcodes");
    info.maxRoute = n(u"max-route");
    info.barcodeRouteMethod = n(u"barcode-route-method");
    info.stopRangeFirst = n(u"stop-first");
    info.stopRangeLast = n(u"stop-last");
    info.companySwitch = n(u"company-switch");

    int barcodeSections = 0;
    for (const Section &s : std::as_const(m_sections))
        barcodeSections += s.kind == SectionKind::Barcode ? 1 : 0;
    // These keys depend on the value of another one, which the required flag in the key table
    // cannot express.
    if (info.barcodePrint == 1) {
        for (const char16_t *key : {u"barcodes", u"barcode-route-method", u"max-route", u"stop-first", u"stop-last"})
            if (!print->has(QString::fromUtf16(key)))
                error(print->line, QStringLiteral("[print] needs '%1' when barcode = 1").arg(QString::fromUtf16(key)));
        // Compared only if the key was given, since its absence has just been reported. For
        // example, barcodes = 2 with three [barcode] sections is an error.
        if (print->has(QStringLiteral("barcodes")) && info.barcodeCount != barcodeSections)
            error(print->lineOf(QStringLiteral("barcodes")),
                  QStringLiteral("barcodes = %1 but the file has %2 [barcode] sections")
                      .arg(info.barcodeCount)
                      .arg(barcodeSections));
        if (info.stopRangeFirst > info.stopRangeLast)
            error(print->lineOf(QStringLiteral("stop-last")), QStringLiteral("stop-last (%1) is below stop-first (%2)")
                                                                  .arg(info.stopRangeLast)
                                                                  .arg(info.stopRangeFirst));
    }
    // company-switch and the company names must agree both ways: a switch of 1 or more needs a
    // name, and names need such a switch.
    if (info.companySwitch >= 1 && p.companies.isEmpty())
        error(print->lineOf(QStringLiteral("company-switch")),
              QStringLiteral("company-switch = %1 needs at least one 'company' in [plugin]").arg(info.companySwitch));
    if (info.companySwitch < 1 && !p.companies.isEmpty())
        error(plugin->lineOf(QStringLiteral("company")),
              QStringLiteral("'company' given but company-switch is below 1"));

    // Runs after info is filled, because the place checks need the ticket's width and height.
    // Elements are appended in section order, so later ones are painted over earlier ones.
    for (const Section &s : std::as_const(m_sections)) {
        const QColor color = s.color(QStringLiteral("color"), QColor(Qt::black));
        switch (s.kind) {
        case SectionKind::Plugin:
        case SectionKind::Print:
            break;
        case SectionKind::Line: {
            LineElement e;
            e.line = QLine(static_cast<int>(s.number(QStringLiteral("x1"), 0)),
                           static_cast<int>(s.number(QStringLiteral("y1"), 0)),
                           static_cast<int>(s.number(QStringLiteral("x2"), 0)),
                           static_cast<int>(s.number(QStringLiteral("y2"), 0)));
            // Both ends are compared, as a line may run in either direction. An end exactly at the
            // width or height passes.
            if (qMax(e.line.x1(), e.line.x2()) > info.width || qMax(e.line.y1(), e.line.y2()) > info.height)
                error(s.line,
                      QStringLiteral("[line] reaches beyond the ticket (%1 × %2)").arg(info.width).arg(info.height));
            e.color = color;
            e.lineWidth = static_cast<int>(s.number(QStringLiteral("line-width"), 1));
            const QString style = s.word(QStringLiteral("style"), QStringLiteral("solid"));
            e.style = style == u"dash" ? Qt::DashLine : style == u"dot" ? Qt::DotLine : Qt::SolidLine;
            p.elements.append(e);
            break;
        }
        case SectionKind::Box: {
            BoxElement e;
            e.rect = placeOf(s);
            inTicket(s, e.rect, p);
            e.color = color;
            e.lineWidth = static_cast<int>(s.number(QStringLiteral("line-width"), 1));
            // e.fill stays empty both for a missing key and for "none"; only a real colour sets
            // it.
            if (s.has(QStringLiteral("fill")) && !s.one(QStringLiteral("fill")).none)
                e.fill = s.one(QStringLiteral("fill")).color;
            p.elements.append(e);
            break;
        }
        case SectionKind::Text: {
            TextElement e;
            e.rect = placeOf(s);
            inTicket(s, e.rect, p);
            // parseTemplate fills e.text and returns the reason when it cannot; an empty string
            // means success.
            if (const QString why = parseTemplate(s.one(QStringLiteral("text")).text, e.text); !why.isEmpty())
                error(s.lineOf(QStringLiteral("text")), why);
            e.pixelSize = static_cast<int>(s.number(QStringLiteral("size"), 12));
            e.face = faceFromWord(s.word(QStringLiteral("face"), QStringLiteral("gothic")));
            e.bold = s.word(QStringLiteral("weight"), QStringLiteral("normal")) == u"bold";
            const QString align = s.word(QStringLiteral("align"), QStringLiteral("left"));
            const QString valign = s.word(QStringLiteral("valign"), QStringLiteral("middle"));
            // One horizontal and one vertical flag are combined; left and middle are what remains
            // when no other word matches.
            e.align = (align == u"center"  ? Qt::AlignHCenter
                       : align == u"right" ? Qt::AlignRight
                                           : Qt::AlignLeft) |
                      (valign == u"top"      ? Qt::AlignTop
                       : valign == u"bottom" ? Qt::AlignBottom
                                             : Qt::AlignVCenter);
            e.color = color;
            e.shrink = s.word(QStringLiteral("fit"), QStringLiteral("clip")) == u"shrink";
            p.elements.append(e);
            break;
        }
        case SectionKind::Barcode:
            if (info.barcodePrint != 1)
                error(s.line, QStringLiteral("[barcode] needs barcode = 1 in [print]"));
            buildBarcode(s, p);
            break;
        }
    }
}

// Builds one barcode and tries the encoding while loading, so that data that cannot be encoded or
// does not fit is reported with its line. The steps depend on each other: the template must parse
// before its fields are checked, and the fields must be fixed before a sample can stand for the
// width.
void Reader::buildBarcode(const Section &s, TicketPlugin &p)
{
    BarcodeElement e;
    e.rect = placeOf(s);
    const bool placed = inTicket(s, e.rect, p);
    // The result is dereferenced unchecked, so every word the key table allows for symbology must
    // be known to symbologyFromName.
    e.symbology = *symbologyFromName(s.word(QStringLiteral("symbology"), QStringLiteral("nw7")));
    e.color = s.color(QStringLiteral("color"), QColor(Qt::black));
    e.background = s.color(QStringLiteral("background"), QColor(Qt::white));
    e.module = static_cast<int>(s.number(QStringLiteral("module"), 0));
    e.checkDigit = s.has(QStringLiteral("check-digit")) && s.one(QStringLiteral("check-digit")).flag;
    const int dataLine = s.lineOf(QStringLiteral("data"));
    const QString name = symbologyName(e.symbology);
    if (e.checkDigit && !symbologyHasOptionalCheck(e.symbology))
        error(s.lineOf(QStringLiteral("check-digit")),
              QStringLiteral("%1 always carries its own check character; check-digit is for nw7, code39 and itf")
                  .arg(name));

    if (const QString why = parseTemplate(s.one(QStringLiteral("data")).text, e.data); !why.isEmpty()) {
        error(dataLine, why);
        return;
    }
    if (const auto field = firstUnfixedField(e.data)) {
        error(dataLine, QStringLiteral("barcode data takes only placeholders of fixed digits; %1 is not one "
                                       "(give numbers a width, as {route:3})")
                            .arg(*field));
        return;
    }
    const QString shape = probe(e.data);
    // Must come before toLatin1, which replaces characters outside Latin-1 and would let different
    // data be encoded without an error.
    for (const QChar c : shape)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7F) {
            error(dataLine, QStringLiteral("%1 cannot encode '%2'").arg(name, QString(c)));
            return;
        }
    const BarcodeModules modules = encodeBarcode(e.symbology, shape.toLatin1(), e.checkDigit);
    if (!modules.ok()) {
        error(dataLine, modules.error);
        return;
    }
    // The quiet zone is needed on both sides, hence twice.
    const int total = static_cast<int>(modules.bars.size()) + 2 * kQuietModules;
    // With total = 120 and module = 2 the barcode needs 240 pixels, so a box 230 wide is refused;
    // with module = 0 the same box passes, as one pixel per module is enough. A box already
    // reported as outside the ticket is not measured again.
    if (placed && e.module > 0 && total * e.module > e.rect.width())
        error(s.line, QStringLiteral("barcode needs %1 pixels (%2 modules of %3) but its box is %4 wide")
                          .arg(total * e.module)
                          .arg(total)
                          .arg(e.module)
                          .arg(e.rect.width()));
    else if (placed && e.module == 0 && total > e.rect.width())
        error(s.line, QStringLiteral(
                          "barcode needs at least %1 pixels (%1 modules with the quiet zones) but its box is %2 wide")
                          .arg(total)
                          .arg(e.rect.width()));
    p.elements.append(e);
}

} // namespace

PluginLoad parseTicketPlugin(const QByteArray &bytes, const QString &fileName)
{
    return Reader(fileName).read(bytes);
}

} // namespace ticket
