/*
 * Turns a cell's value into the characters it shows and draws them as segment glyphs over a row of
 * unlit "8"s. workingText applies the zero rule, fill and shift, shownText cuts the result to the
 * cell, and drawnFace or drawDigits paints it. Baselines, fonts, shaped characters and unlit rows
 * are kept in static hashes between calls; these have no lock, so the drawing calls must not run
 * on several threads at once.
 */
#include "core/board/SevenSegmentFace.h"

#include "core/platform/Color.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace sevenseg {
SizeRow sizeRow(qint16 digitSize)
{
    static const SizeRow kRows[4] = {
        {195, 300, 18.0},
        {255, 390, 24.0},
        {285, 435, 27.0},
        {165, 225, 14.0},
    };
    return kRows[sizeRowIndex(digitSize)];
}

int sizeRowIndex(qint16 digitSize)
{
    return digitSize >= 1 && digitSize <= 3 ? digitSize : 0;
}

faces::Face faceForStyle(qint16 faceStyle)
{
    if (faceStyle == 1)
        return faces::Face::SegmentFontB;
    if (faceStyle == 2)
        return faces::Face::SegmentFontC;
    return faces::Face::SegmentFontA;
}

PlatformRule platformRule()
{
    return {0, true};
}

namespace {

// Bool is not in the list, so readNumber rejects it and valueText prints it as "True" or "False",
// even when a zero fill is set.
bool isNumericType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

// Reads "  -12.5e3 " and the like; anything else is not a number.
bool parseNumber(const QString &text, double *out)
{
    // The form is checked by hand before the conversion, so words such as "inf" or "nan" and
    // grouped digits such as "1,000" are refused. out is written only on success.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    qsizetype i = 0;
    if (t[i] == u'+' || t[i] == u'-')
        ++i;
    qsizetype digits = 0;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9')
        ++i, ++digits;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9')
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        qsizetype expDigits = 0;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9')
            ++i, ++expDigits;
        if (expDigits == 0)
            return false;
    }
    if (i != t.size())
        return false;
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return false;
    if (out)
        *out = d;
    return true;
}

// A replaced value stays a number, so workingText still pads it: with fillZero 3 it shows "000",
// while the empty text from applyZeroRule stays blank.
QVariant integerZero()
{
    return QVariant::fromValue<qint16>(0);
}

bool equalsNumber(const QVariant &v, double n)
{
    double d = 0;
    return readNumber(v, &d) && d == n;
}

} // namespace

bool readNumber(const QVariant &value, double *out)
{
    if (isNumericType(value)) {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return false;
        if (out)
            *out = d;
        return true;
    }
    if (isText(value))
        return parseNumber(value.toString(), out);
    return false;
}

bool isEmptyValue(const QVariant &value)
{
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
        return true;
    return isText(value) && value.toString().isEmpty();
}

QString valueText(const QVariant &value)
{
    if (isEmptyValue(value))
        return QString();
    switch (value.typeId()) {
    case QMetaType::Float:
    case QMetaType::Double:
        return QLocale::c().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

// Compares by number, so 0, 0.0 and the text " 0 " all count as zero. Mode 0 blanks zero and
// empty, mode 1 shows 0 for both, mode 2 turns -1 into 0 and blanks a real 0, and mode 3 shows 0
// for -1, 0 and empty.
QVariant applyZeroRule(const QVariant &value, qint16 zeroMode)
{
    const bool zero = equalsNumber(value, 0.0);
    const bool minusOne = equalsNumber(value, -1.0);
    const bool empty = isEmptyValue(value);
    switch (zeroMode) {
    case 0:
        return zero || empty ? QVariant(QString()) : value;
    case 1:
        return zero || empty ? integerZero() : value;
    case 2:
        if (minusOne)
            return integerZero();
        return zero ? QVariant(QString()) : value;
    case 3:
        return minusOne || zero || empty ? integerZero() : value;
    default:
        return value;
    }
}

// The fill counts digits only and the sign comes on top: -2.5 with fillZero 3 rounds to -3 and
// gives "-003". A value such as -0.4 rounds to -0.0, which is not below 0, so it gets no sign.
QString fillZeroText(double number, int fillZero)
{
    const double r = std::round(number); // halves away from zero
    const bool negative = r < 0;
    const double magnitude = std::fabs(r);
    // qint64 ends near 9.22e18 and casting a larger double to it is undefined, so bigger
    // magnitudes are formatted straight from the double.
    QString digits =
        magnitude < 9.0e18 ? QString::number(static_cast<qint64>(magnitude)) : QLocale::c().toString(magnitude, 'f', 0);
    if (digits.size() < fillZero)
        digits.prepend(QString(fillZero - digits.size(), u'0'));
    return negative ? QStringLiteral("-") + digits : digits;
}

// The zero rule must run before the fill: in mode 0 a zero has by then become empty text, which
// readNumber refuses, so it stays blank instead of turning into "000". Value 7 with mode 1,
// fillZero 3 and shift 1 gives "007 ", which shownText cuts to "07 " for 3 digits.
QString workingText(const QVariant &value, qint16 zeroMode, qint16 fillZero, qint16 shift)
{
    const QVariant copy = applyZeroRule(value, zeroMode);
    QString text;
    double number = 0;
    if (fillZero > 0 && readNumber(copy, &number))
        text = fillZeroText(number, fillZero);
    else
        text = valueText(copy);
    if (shift >= 1)
        text.append(QString(shift, u' '));
    return text;
}

QString shownText(const QString &working, int digitCount)
{
    if (digitCount <= 0)
        return QString();
    return working.size() > digitCount ? working.right(digitCount) : working;
}

QList<QChar> litPositions(const QString &shown, int digitCount)
{
    QList<QChar> out(qMax(0, digitCount), u' ');
    // Right alignment: "12" in 4 positions starts at 4 - 2 = 2. A text longer than the cell makes
    // this negative, and the test in the loop drops its leading characters.
    const qsizetype first = out.size() - shown.size();
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (first + i >= 0)
            out[first + i] = shown[i];
    return out;
}

int baselineY(faces::Face face, qint16 digitSize, bool bold)
{
    static QHash<int, int> cache;
    const int row = sizeRowIndex(digitSize);
    // Bit 0 holds the weight, bits 1 and 2 the row (0 to 3), and the face starts at bit 4, so the
    // parts never overlap.
    const int key = (static_cast<int>(face) << 4) | (row << 1) | (bold ? 1 : 0);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const QFontMetrics m(faces::segmentFont(face, row, bold));
    const QRect ink = m.tightBoundingRect(QStringLiteral("8"));
    const int height = sizeRow(digitSize).heightPx();
    // The text line's top is at y = −1; the leading between it and the
    // glyphs' top puts the ink of "8" in the middle of the cell.
    const int lineTop = -1;
    // For a cell 20 pixels high and an "8" of 14 pixels with its ink top at -14, inkTop is 3 and
    // the baseline comes out at 3 + 14 = 17; lineTop and the ascent cancel out.
    const int inkTop = (height - ink.height()) / 2;
    const int leading = inkTop - lineTop - (m.ascent() + ink.top());
    const int baseline = lineTop + leading + m.ascent();
    cache.insert(key, baseline);
    return baseline;
}

namespace {

// One character of a segment face, shaped once: its glyphs placed with the
// baseline at y = 0. Shaping is most of the cost of drawing a cell, and a cell
// only ever shows a dozen different characters.
struct ShapedChar
{
    QList<QGlyphRun> runs;
};

// Shapes a character on first use and returns a reference into the hash. A later insertion may
// move the entries, so the caller must finish with it before asking for another character, as
// FacePainter::draw does.
const ShapedChar &shaped(const QFont &font, faces::Face face, int sizeRow, bool bold, int spacing, QChar c)
{
    static QHash<quint64, ShapedChar> cache;
    const quint64 key = (quint64(c.unicode()) << 32) | (quint64(static_cast<int>(face) & 0xFF) << 24) |
                        (quint64(sizeRow & 0xF) << 20) | (quint64(bold ? 1 : 0) << 19) | quint64(spacing & 0x7FFFF);
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QTextLayout layout(QString(c), font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    ShapedChar out;
    // The layout's line starts at y = 0 with its baseline at the line's ascent.
    for (QGlyphRun run : layout.glyphRuns()) {
        QList<QPointF> positions = run.positions();
        for (QPointF &pt : positions)
            pt.ry() -= line.ascent();
        run.setPositions(positions);
        out.runs.append(run);
    }
    return *cache.insert(key, out);
}

} // namespace

namespace {

// The painter and glyphs of a face: what drawing a row of characters needs.
class FacePainter
{
public:
    // Members are initialised in declaration order, and baselineY is given m_face, so m_face must
    // stay declared above m_baseline. The painter holds the image until this object is destroyed,
    // and a QImage takes one painter at a time, so two FacePainters on one face must not overlap.
    FacePainter(QImage &face, const Look &look)
        : m_face(faceForStyle(look.faceStyle)), m_row(sizeRowIndex(look.digitSize)), m_bold(look.bold),
          m_spacing(look.extraSpacing), m_baseline(baselineY(m_face, look.digitSize, look.bold)), m_painter(&face)
    {
        m_painter.setRenderHint(QPainter::TextAntialiasing, true);
        // The fonts of the looks met so far, resolved once.
        static QHash<quint64, QFont> fonts;
        const quint64 key = (quint64(static_cast<int>(m_face) & 0xFF) << 40) | (quint64(m_row & 0xF) << 36) |
                            (quint64(m_bold ? 1 : 0) << 32) | quint32(m_spacing);
        auto it = fonts.constFind(key);
        if (it == fonts.constEnd()) {
            QFont font = faces::segmentFont(m_face, m_row, look.bold);
            font.setLetterSpacing(QFont::AbsoluteSpacing, look.extraSpacing);
            it = fonts.insert(key, font);
        }
        m_font = *it;
        m_painter.setFont(m_font);
    }
    void setColor(qint32 color) { m_painter.setPen(colors::toQColor(color)); }
    void draw(int x, QChar c)
    {
        for (const QGlyphRun &run : shaped(m_font, m_face, m_row, m_bold, m_spacing, c).runs)
            m_painter.drawGlyphRun(QPointF(x, m_baseline), run);
    }

private:
    faces::Face m_face;
    int m_row;
    bool m_bold;
    int m_spacing;
    int m_baseline;
    QFont m_font;
    QPainter m_painter;
};

void drawUnlitRow(QImage &face, const Look &look)
{
    FacePainter p(face, look);
    p.setColor(look.unlitColor);
    const int pitch = sizeRow(look.digitSize).digitWidthPx();
    for (int i = 0; i < look.digitCount; ++i)
        p.draw(i * pitch, u'8');
}

void drawShown(QImage &face, const Look &look, const QString &shown)
{
    FacePainter p(face, look);
    p.setColor(look.litColor);
    const int pitch = sizeRow(look.digitSize).digitWidthPx();
    // Counts back from the right edge: on a face 52 wide with pitch 13, "12" starts at 52 - 26 =
    // 26. The text is not cut here; shownText does that beforehand.
    const int x0 = face.width() - static_cast<int>(shown.size()) * pitch;
    for (qsizetype i = 0; i < shown.size(); ++i)
        p.draw(x0 + static_cast<int>(i) * pitch, shown[i] == u' ' ? QChar(u'!') : shown[i]);
}

} // namespace

void drawDigits(QImage &face, const Look &look, const QString &shown)
{
    if (look.digitCount <= 0 || face.isNull())
        return;
    drawUnlitRow(face, look);
    drawShown(face, look, shown);
}

QImage drawnFace(QSize size, qint32 backColor, const Look &look, const QString &shown)
{
    if (size.isEmpty())
        return QImage();
    // The background with its row of unlit "8"s is the same for every value
    // of a look: drawn once, then only the shown characters go over it.
    static QHash<QByteArray, QImage> unlitRows;
    // Everything that affects the unlit row goes into the key. litColor stays out, since lit
    // characters never enter the kept image. Integers of one width leave no padding bytes that
    // could make equal looks differ.
    const qint32 fields[] = {size.width(),   size.height(),  backColor,         look.unlitColor,  look.digitCount,
                             look.digitSize, look.faceStyle, look.extraSpacing, look.bold ? 1 : 0};
    const QByteArray key(reinterpret_cast<const char *>(fields), sizeof fields);
    auto it = unlitRows.constFind(key);
    if (it == unlitRows.constEnd()) {
        QImage row(size, QImage::Format_RGB32);
        row.fill(colors::toQColor(backColor));
        if (look.digitCount > 0)
            drawUnlitRow(row, look);
        // Caps the memory kept. Clearing comes before the insertion, so that the iterator taken
        // next stays valid.
        if (unlitRows.size() >= 64)
            unlitRows.clear();
        it = unlitRows.insert(key, row);
    }
    // A deep copy, so painting the shown characters leaves the kept row untouched.
    QImage face = it->copy();
    if (look.digitCount > 0)
        drawShown(face, look, shown);
    return face;
}

} // namespace sevenseg
