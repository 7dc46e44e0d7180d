/*
 * Turns a value into the text of a digit display and paints it. workingText() applies the zero
 * rule, then zero filling, then the shift; shownText() cuts the result to the display's width, and
 * drawDigits() paints it right-aligned over a row of unlit eights. Both sizes and fonts are picked
 * through sizeRowIndex(), so measuring and painting agree on the row.
 */
#include "board/DegitFace.h"

#include "platform/Color.h"

#include <QFontMetrics>
#include <QHash>
#include <QLocale>
#include <QPainter>

#include <cmath>

namespace degit {

SizeRow sizeRow(qint16 degitSize)
{
    static const SizeRow kRows[4] = {
        {195, 300, 18.0},
        {255, 390, 24.0},
        {285, 435, 27.0},
        {165, 225, 14.0},
    };
    return kRows[sizeRowIndex(degitSize)];
}

// Sizes 1 to 3 are their own row and everything else, negatives included, falls back to row 0, so
// the result always fits the four-row table: 3 gives 3, 7 gives 0.
int sizeRowIndex(qint16 degitSize) { return degitSize >= 1 && degitSize <= 3 ? degitSize : 0; }

faces::Face faceForStyle(qint16 degitStyle)
{
    if (degitStyle == 1)
        return faces::Face::DegitFontB;
    if (degitStyle == 2)
        return faces::Face::DegitFontC;
    return faces::Face::DegitFontA;
}

PlatformRule platformRule() { return {0, true}; }

namespace {

// Bool is left out, so False does not count as zero in the zero rules and is shown as a word.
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

bool isText(const QVariant &v) { return v.typeId() == QMetaType::QString; }

// Reads "  -12.5e3 " and the like; anything else is not a number.
bool parseNumber(const QString &text, double *out)
{
    // The scan settles the accepted form before QLocale converts the text, so "nan", "inf" and
    // "1,000" are refused here.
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
    // Digits on both sides of the point count together: "5." and ".5" go on, "-" and "." do not.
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
    // A well-formed number can still be too large for a double, as "1e999" is.
    if (!ok || !std::isfinite(d))
        return false;
    if (out)
        *out = d;
    return true;
}

QVariant integerZero() { return QVariant::fromValue<qint16>(0); }

// The comparison is exact and made before any rounding: 0.4 is not zero here, though
// fillZeroText() later writes it as 0. A value that cannot be read as a number equals nothing.
bool equalsNumber(const QVariant &v, double n)
{
    double d = 0;
    return readNumber(v, &d) && d == n;
}

} // namespace

// On failure *out keeps its old value; out may be null when only the test matters.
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

// Numeric text follows the same rules as numbers, so "0.00" is a zero too. Values that no rule
// names come back unchanged, type included.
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
        // In mode 2 a plain 0 goes blank and -1 is what shows a 0; an empty value passes through
        // and stays blank.
        if (minusOne)
            return integerZero();
        return zero ? QVariant(QString()) : value;
    case 3:
        return minusOne || zero || empty ? integerZero() : value;
    default:
        return value;
    }
}

// The width counts digits without the sign: -7.5 with fillZero 3 rounds to -8 and gives "-008". A
// value such as -0.4 rounds to zero and gets no minus.
QString fillZeroText(double number, int fillZero)
{
    const double r = std::round(number); // halves away from zero
    const bool negative = r < 0;
    const double magnitude = std::fabs(r);
    // Below this bound the magnitude fits a qint64; larger ones are written out from the double.
    QString digits = magnitude < 9.0e18 ? QString::number(static_cast<qint64>(magnitude))
                                        : QLocale::c().toString(magnitude, 'f', 0);
    if (digits.size() < fillZero)
        digits.prepend(QString(fillZero - digits.size(), u'0'));
    return negative ? QStringLiteral("-") + digits : digits;
}

QString workingText(const QVariant &value, qint16 zeroMode, qint16 fillZero, qint16 shift)
{
    // The zero rule comes first so that a blanked zero is not filled: with fillZero 3, a 0 stays
    // blank in mode 0 but becomes "000" in mode 1.
    const QVariant copy = applyZeroRule(value, zeroMode);
    QString text;
    double number = 0;
    if (fillZero > 0 && readNumber(copy, &number))
        text = fillZeroText(number, fillZero);
    else
        text = valueText(copy);
    // Trailing blanks move right-aligned text to the left: "12" with shift 1 is "12 ", which a
    // two-digit display cuts to "2 ".
    if (shift >= 1)
        text.append(QString(shift, u' '));
    return text;
}

QString shownText(const QString &working, int keta)
{
    if (keta <= 0)
        return QString();
    // The right end is kept, so leading characters go first, a minus sign among them: "-008" in
    // three positions shows "008".
    return working.size() > keta ? working.right(keta) : working;
}

QList<QChar> litPositions(const QString &shown, int keta)
{
    QList<QChar> out(qMax(0, keta), u' ');
    // "12" in four positions starts at index 2; text longer than keta gives a negative start, and
    // the check below drops its leading characters.
    const qsizetype first = out.size() - shown.size();
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (first + i >= 0)
            out[first + i] = shown[i];
    return out;
}

int baselineY(faces::Face face, qint16 degitSize, bool bold)
{
    static QHash<int, int> cache;
    const int row = sizeRowIndex(degitSize);
    // The row takes bits 1 and 2, bold bit 0 and the face bits 4 and up, so no two combinations
    // share a key.
    const int key = (static_cast<int>(face) << 4) | (row << 1) | (bold ? 1 : 0);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const QFontMetrics m(faces::segmentFont(face, row, bold));
    // The ink's top is negative, being above the baseline. The ascent cancels out below, leaving
    // inkTop - ink.top(): a 20-pixel cell with ink 16 high and top -16 gives 2 + 16 = 18.
    const QRect ink = m.tightBoundingRect(QStringLiteral("8"));
    const int height = sizeRow(degitSize).heightPx();
    // The text line's top is at y = −1; the leading between it and the
    // glyphs' top puts the ink of "8" in the middle of the cell.
    const int lineTop = -1;
    const int inkTop = (height - ink.height()) / 2;
    const int leading = inkTop - lineTop - (m.ascent() + ink.top());
    const int baseline = lineTop + leading + m.ascent();
    cache.insert(key, baseline);
    return baseline;
}

void drawDigits(QImage &face, const Look &look, const QString &shown)
{
    if (look.keta <= 0 || face.isNull())
        return;
    const faces::Face f = faceForStyle(look.degitStyle);
    const int pitch = sizeRow(look.degitSize).digitWidthPx();
    const int baseline = baselineY(f, look.degitSize, look.bold);

    QPainter p(&face);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font = faces::segmentFont(f, sizeRowIndex(look.degitSize), look.bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, look.extraSpacing);
    p.setFont(font);

    const QString eight(1, u'8');
    // The unlit eights go first, so that the lit digits cover them.
    p.setPen(vbcolor::toQColor(look.baseForeColor));
    for (int i = 0; i < look.keta; ++i)
        p.drawText(QPoint(i * pitch, baseline), eight);

    const int measured = static_cast<int>(shown.size()) * pitch;
    // Eights are placed from the left edge and digits from the right, so the two line up when the
    // image is keta * pitch wide: at width 52 and pitch 13, two digits start at 26, over the third
    // eight.
    const int x0 = face.width() - measured;
    p.setPen(vbcolor::toQColor(look.degitForeColor));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown[i] == u' ' ? QChar(u'!') : shown[i];
        p.drawText(QPoint(x0 + static_cast<int>(i) * pitch, baseline), QString(c));
    }
}

} // namespace degit
