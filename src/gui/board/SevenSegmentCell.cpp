/*
 * Draws a cell's value as lit digits into a picture at the designed size and paints that picture
 * enlarged by the zoom. A setter stores its property and announces it; those that change the look
 * then pass through renderFace, which works out the shown text and draws at once or, in a hidden
 * cell, marks the face as stale until a paint or face() asks for it. drawFace fills whatever size
 * applySize last gave the face, so a size change must come first. Finished pictures are shared by
 * the cells through one cache. Restoring properties takes another path: the value is stored, but
 * the face stays bare until the next rendering.
 */
#include "gui/board/SevenSegmentCell.h"

#include "core/board/BoardZoom.h"
#include "core/platform/Color.h"
#include "core/platform/PixelArt.h"
#include "core/platform/PropertyBag.h"
#include "core/settings/SettingsRecord.h"
#include "gui/board/DigitSettingsDialog.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>

#include <limits>

namespace {

// Faces drawn before, by everything that decides their pixels. A stop display
// sets all fifty cells, and the fares of a route recur from stop to stop, so
// most faces are drawn once and then only shown again. Bounded: when full the
// cache starts afresh.
constexpr qsizetype kMaxCachedFaces = 512;

// Created at first use and shared by the cells without a lock, so faces may be drawn on the GUI
// thread only.
QHash<QByteArray, QImage> &faceCache()
{
    static QHash<QByteArray, QImage> cache;
    return cache;
}

// A 16-bit zero, used alike for a reset, for a missing key and as the default when writing.
const QVariant kDefaultValue = QVariant::fromValue<qint16>(0);

// Out-of-range numbers are clamped, not wrapped: 70000 gives 32767, where a plain cast would give
// 4464. What cannot be read as a number gives the fallback.
qint16 toInt16(const QVariant &v, qint16 fallback)
{
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok)
        return fallback;
    constexpr qlonglong lo = std::numeric_limits<qint16>::min();
    constexpr qlonglong hi = std::numeric_limits<qint16>::max();
    return static_cast<qint16>(qBound(lo, n, hi));
}

// As toInt16, with the 32-bit limits: 3000000000 gives 2147483647.
qint32 toInt32(const QVariant &v, qint32 fallback)
{
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok)
        return fallback;
    constexpr qlonglong lo = std::numeric_limits<qint32>::min();
    constexpr qlonglong hi = std::numeric_limits<qint32>::max();
    return static_cast<qint32>(qBound(lo, n, hi));
}

// The smallest rectangle holding every pixel in which two faces of one size differ.
QRect changedRect(const QImage &a, const QImage &b)
{
    // Images that share one buffer, as when the cache hands back the face already shown, are equal
    // without a look at their pixels.
    if (a.constBits() == b.constBits())
        return {};
    const int width = a.width(), height = a.height();
    // left starts past the last column and right before the first, so the first difference found
    // replaces both.
    int top = -1, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        // Needs 32-bit pixels and two images of equal size; renderFace compares the sizes before
        // it calls.
        const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x) {
            if (ra[x] != rb[x]) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first < 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        left = qMin(left, first);
        right = qMax(right, last);
    }
    // Both corners are inclusive: differences at x 3 to 7 in row 2 and x 5 to 9 in row 4 give a
    // rectangle from (3, 2) to (9, 4), 7 wide and 3 high.
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

SevenSegmentCell::SevenSegmentCell(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DegitCtl"));
    // The face covers the whole cell: nothing beneath it (the board, a label
    // reaching over its top rows) is painted again when the cell changes.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Initialize: the platform rule, then the text "0" with no positions yet,
    // which only clears the face.
    const sevenseg::PlatformRule rule = sevenseg::platformRule();
    m_extraSpacing = rule.extraSpacing;
    m_bold = rule.bold;
    renderFace(QStringLiteral("0"));
    // Gives the cell its 4 positions and takes back the stale mark the rendering above left, so
    // the first paint shows bare background.
    resetProperties();
}

// The signal goes out before the rendering, so a directly connected slot sees the new colour but
// not yet the new face. The rendering also picks up a zero fill, zero mode or shift stored since
// the last one.
void SevenSegmentCell::setUnlitColor(qint32 color)
{
    m_unlitColor = color;
    emit propertyChanged(QStringLiteral("BaseForeColor"));
    renderFace(m_value);
}

void SevenSegmentCell::setLitColor(qint32 color)
{
    m_litColor = color;
    emit propertyChanged(QStringLiteral("DegitForeColor"));
    renderFace(m_value);
}

void SevenSegmentCell::setBackColor(qint32 color)
{
    m_backColor = color;
    emit propertyChanged(QStringLiteral("BackColor"));
    renderFace(m_value);
}

// Checked against the digit count of this moment; setDigitCount does not check it again, so the
// count should be set first.
void SevenSegmentCell::setFillZero(qint16 fillZero)
{
    m_fillZero = CellDigitSettings::keptFillZero(fillZero, m_digitCount);
    emit propertyChanged(QStringLiteral("FillZero"));
}

void SevenSegmentCell::setZeroMode(qint16 zeroMode)
{
    m_zeroMode = CellDigitSettings::keptZeroMode(zeroMode);
    emit propertyChanged(QStringLiteral("ZeroMode"));
}

// Depends on the current digit count in the same way as the zero fill.
void SevenSegmentCell::setShift(qint16 shift)
{
    m_shift = CellDigitSettings::keptShift(shift, m_digitCount);
    emit propertyChanged(QStringLiteral("Shift"));
}

void SevenSegmentCell::setDigitCount(qint16 count)
{
    // 1 to 15 are kept; 0, negative counts and 16 upwards become 4.
    m_digitCount = count <= 0 || count >= 16 ? 4 : count;
    emit propertyChanged(QStringLiteral("Keta"));
    // Before the rendering, which draws at the size the face has by then.
    applySize();
    renderFace(m_value);
}

void SevenSegmentCell::setDigitSize(qint16 size)
{
    // Sizes 1 to 3 are kept, everything else becomes 0.
    m_digitSize = size >= 1 && size <= 3 ? size : 0;
    emit propertyChanged(QStringLiteral("DegitSize"));
    applySize();
    renderFace(m_value);
}

void SevenSegmentCell::setFaceStyle(qint16 style)
{
    // Stored unchecked. The style has no part in the cell's size, so applySize is not needed.
    m_faceStyle = style;
    emit propertyChanged(QStringLiteral("DegitStyle"));
    renderFace(m_value);
}

void SevenSegmentCell::setValue(const QVariant &value)
{
    m_value = value;
    emit propertyChanged(QStringLiteral("Value"));
    renderFace(m_value);
}

void SevenSegmentCell::setUserSettable(bool settable)
{
    m_userSettable = settable;
    emit propertyChanged(QStringLiteral("UserSet"));
}

void SevenSegmentCell::setZoom(int zoom)
{
    zoom = qMax(1, zoom);
    if (zoom == m_zoom)
        return;
    // The face is kept at the designed size, so a new zoom resizes the widget and repaints but
    // draws no digits again.
    m_zoom = zoom;
    applySize();
    update();
}

void SevenSegmentCell::resetDigits(bool lit)
{
    const qint16 shift = m_shift;
    const qint16 zeroMode = m_zeroMode;
    const qint16 fillZero = m_fillZero;
    // Neutral while the text is rendered, so that no shift or zero rule alters the row of eights.
    setShift(0);
    setZeroMode(0);
    setFillZero(0);
    // Four positions give "8888". A restored count may be negative, hence the lower bound of 0.
    setValue(lit ? QString(qMax<qint16>(m_digitCount, 0), u'8') : QString());
    // These setters do not render, so the row just drawn stays on the face.
    setShift(shift);
    setZeroMode(zeroMode);
    setFillZero(fillZero);
}

qint32 SevenSegmentCell::openSettingsDialog()
{
    // The dialog works on copies: a rendering while it is open still uses the old settings.
    qint16 zeroMode = m_zeroMode;
    qint16 shift = m_shift;
    qint16 fillZero = m_fillZero;
    const qint32 result = showDigitSettingsDialog(this, m_digitCount, zeroMode, shift, fillZero);
    // Taken as the dialog left them: no corrections, no change notification.
    m_zeroMode = zeroMode;
    m_shift = shift;
    m_fillZero = fillZero;
    renderFace(m_value);
    return result;
}

// Assigns the fields directly, so no propertyChanged is sent. The same defaults stand in
// readProperties and writeProperties and must be changed together.
void SevenSegmentCell::resetProperties()
{
    m_unlitColor = 9868950;
    m_litColor = 7525112;
    m_fillZero = 0;
    m_zeroMode = 0;
    m_shift = 0;
    m_digitCount = 4;
    m_digitSize = 0;
    m_faceStyle = 0;
    m_value = kDefaultValue;
    m_userSettable = true;
    m_backColor = 8421504;
    applySize();
    clearFace();
}

// A missing or unreadable number falls back to its default and a too large one is clamped to its
// type, but the setters' corrections are skipped: a count of 200 stays in m_digitCount, and
// applySize bounds it for the size alone.
void SevenSegmentCell::readProperties(const PropertyBag &bag)
{
    m_unlitColor = toInt32(bag.read(QStringLiteral("BaseForeColor"), 9868950), 9868950);
    m_litColor = toInt32(bag.read(QStringLiteral("DegitForeColor"), 7525112), 7525112);
    m_fillZero = toInt16(bag.read(QStringLiteral("FillZero"), 0), 0);
    m_zeroMode = toInt16(bag.read(QStringLiteral("ZeroMode"), 0), 0);
    m_shift = toInt16(bag.read(QStringLiteral("Shift"), 0), 0);
    m_digitCount = toInt16(bag.read(QStringLiteral("Keta"), 4), 4);
    m_digitSize = toInt16(bag.read(QStringLiteral("DegitSize"), 0), 0);
    m_faceStyle = toInt16(bag.read(QStringLiteral("DegitStyle"), 0), 0);
    m_value = bag.read(QStringLiteral("Value"), kDefaultValue);
    m_userSettable = bag.read(QStringLiteral("UserSet"), true).toBool();
    m_backColor = toInt32(bag.read(QStringLiteral("BackColor"), 8421504), 8421504);
    applySize();
    clearFace();
}

void SevenSegmentCell::writeProperties(PropertyBag &bag) const
{
    bag.write(QStringLiteral("BaseForeColor"), m_unlitColor, 9868950);
    bag.write(QStringLiteral("DegitForeColor"), m_litColor, 7525112);
    // fromValue keeps the 16-bit type, which a plain conversion would widen to int, so value and
    // default are of one type.
    bag.write(QStringLiteral("FillZero"), QVariant::fromValue(m_fillZero), QVariant::fromValue<qint16>(0));
    bag.write(QStringLiteral("ZeroMode"), QVariant::fromValue(m_zeroMode), QVariant::fromValue<qint16>(0));
    bag.write(QStringLiteral("Shift"), QVariant::fromValue(m_shift), QVariant::fromValue<qint16>(0));
    bag.write(QStringLiteral("Keta"), QVariant::fromValue(m_digitCount), QVariant::fromValue<qint16>(4));
    bag.write(QStringLiteral("DegitSize"), QVariant::fromValue(m_digitSize), QVariant::fromValue<qint16>(0));
    bag.write(QStringLiteral("DegitStyle"), QVariant::fromValue(m_faceStyle), QVariant::fromValue<qint16>(0));
    bag.write(QStringLiteral("Value"), m_value, kDefaultValue);
    bag.write(QStringLiteral("UserSet"), m_userSettable, true);
    bag.write(QStringLiteral("BackColor"), m_backColor, 8421504);
}

void SevenSegmentCell::renderFace(const QVariant &value)
{
    const QString working = sevenseg::workingText(value, m_zeroMode, m_fillZero, m_shift);
    m_shownCount = qMax<int>(m_digitCount, 0);
    m_shown = sevenseg::shownText(working, m_shownCount);
    // The text above is already up to date, so litPositions is right for a hidden cell too; many
    // changes while hidden cost a single drawing.
    if (!isVisible()) {
        m_faceStale = true;
        update();
        return;
    }
    // A stale face is not what the screen shows, so comparing with it could miss pixels; the whole
    // cell is then repainted.
    const bool wasStale = m_faceStale;
    // Shares the pixels instead of copying them; drawFace replaces m_face with another image, so
    // this one stays as it was.
    const QImage before = m_face;
    drawFace();
    // Only the pixels that changed: a cell repaints no more of the board than
    // the segments that went on or off.
    if (!wasStale && before.size() == m_face.size() && !m_face.isNull())
        update(boardzoom::scaled(changedRect(before, m_face), m_zoom));
    else
        update();
}

// Const, with mutable members, because face() draws on demand.
void SevenSegmentCell::drawFace() const
{
    m_faceStale = false;
    if (m_face.isNull())
        return;
    sevenseg::Look look;
    look.digitCount = m_digitCount;
    look.digitSize = m_digitSize;
    look.faceStyle = m_faceStyle;
    look.unlitColor = m_unlitColor;
    look.litColor = m_litColor;
    look.bold = m_bold;
    look.extraSpacing = m_extraSpacing;
    // Whatever decides the pixels must be in the key, or two different looks would share one
    // picture. The zoom is left out, as faces are kept at the designed size.
    const qint32 fields[] = {m_face.width(),  m_face.height(), m_backColor,    look.unlitColor,   look.litColor,
                             look.digitCount, look.digitSize,  look.faceStyle, look.extraSpacing, look.bold ? 1 : 0};
    QByteArray key(reinterpret_cast<const char *>(fields), sizeof fields);
    // Two bytes for each UTF-16 unit. The fields before it have a fixed length, so text and
    // numbers cannot be confused.
    key.append(reinterpret_cast<const char *>(m_shown.utf16()), m_shown.size() * 2);
    QHash<QByteArray, QImage> &cache = faceCache();
    const auto hit = cache.constFind(key);
    if (hit != cache.constEnd()) {
        m_face = *hit;
        return;
    }
    const QImage face = sevenseg::drawnFace(m_face.size(), m_backColor, look, m_shown);
    // The 513th face empties the cache; cells keep their pictures, since each QImage holds a share
    // of its data.
    if (cache.size() >= kMaxCachedFaces)
        cache.clear();
    cache.insert(key, face);
    m_face = face;
}

// fill detaches the image first, so a picture shared with the cache is not painted over. m_shown
// is left alone: litPositions still reports the last rendering.
void SevenSegmentCell::clearFace()
{
    m_faceStale = false;
    if (!m_face.isNull())
        m_face.fill(colors::toQColor(m_backColor));
    update();
}

void SevenSegmentCell::applySize()
{
    // The size follows the digit count and the size row; a restored count outside 0..15
    // is sized as its nearest valid count so a bad value cannot make a huge face.
    const sevenseg::SizeRow row = sevenseg::sizeRow(m_digitSize);
    // -3 is sized as 0 and 200 as 15.
    const int positions = qBound(0, static_cast<int>(m_digitCount), 15);
    const QSize size(positions * row.digitWidthPx(), row.heightPx());
    setFixedSize(size * m_zoom);
    // A new QImage has undefined pixels, hence the fill. No positions give an empty size and a
    // null face, which drawFace skips.
    if (m_face.size() != size) {
        m_face = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
        if (!m_face.isNull())
            m_face.fill(colors::toQColor(m_backColor));
    }
}

void SevenSegmentCell::paintEvent(QPaintEvent *)
{
    // The drawing a hidden cell put off happens here.
    if (m_faceStale)
        drawFace();
    QPainter p(this);
    pixelart::draw(p, QPoint(0, 0), m_face, m_zoom);
}

void SevenSegmentCell::mousePressEvent(QMouseEvent *event)
{
    // A press on a cell is the cell's own: it never drags the board.
    event->accept();
}

void SevenSegmentCell::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Accepted for every button, so that the parent does not get it; only the left one is
    // reported.
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
