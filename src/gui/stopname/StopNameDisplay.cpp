#include "gui/stopname/StopNameDisplay.h"

#include "core/platform/Clock.h"
#include "core/platform/Color.h"
#include "core/platform/PropertyBag.h"
#include "core/stopname/DotCell.h"
#include "core/stopname/StopNameLayout.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <limits>

// The viewport (Picture2): paints its background and the visible rows of the
// strip (Picture1) at the strip's top edge, dot for pixel, each pixel a
// square of the zoom.
class StopNameDisplay::Viewport final : public QWidget
{
public:
    explicit Viewport(StopNameDisplay *owner) : QWidget(owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("Picture2"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false); // crisp dots at any scale
        p.fillRect(event->rect(), colors::toQColor(m_owner->m_backColor));
        const QImage &strip = m_owner->m_strip;
        if (strip.isNull())
            return;
        const int top = m_owner->shownTop();
        const int zoom = m_owner->m_zoom;
        // Only the strip rows inside the viewport are drawn.
        const qint64 first = qMax<qint64>(0, -qint64(top));
        const qint64 last = qMin<qint64>(strip.height(), qint64(m_owner->m_viewportSize.height()) - top);
        if (last <= first)
            return;
        const QRect source(0, static_cast<int>(first), strip.width(), static_cast<int>(last - first));
        const QRect target(QPoint(0, static_cast<int>(top + first) * zoom), source.size() * zoom);
        p.drawImage(target, strip, source);
    }

private:
    StopNameDisplay *m_owner;
};

namespace {

const QString kBackColor = QStringLiteral("BackColor");
const QString kForeColor = QStringLiteral("ForeColor");
const QString kSpeed = QStringLiteral("Speed");
const QString kScrollStartWait = QStringLiteral("ScrollStartWait");
const QString kMode = QStringLiteral("Mode");
const QString kAppearance = QStringLiteral("Appearance");
const QString kFontMode = QStringLiteral("FontMode");
const QString kFontBold = QStringLiteral("FontBold");

// A stored number, or the default when the value is no number of the property's range.
template <typename T> T readNumber(const PropertyBag &bag, const QString &key, T def)
{
    bool ok = false;
    const qlonglong v = bag.read(key, qlonglong(def)).toLongLong(&ok);
    if (!ok || v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        return def;
    return static_cast<T>(v);
}

constexpr int kViewportWidth = 36;

} // namespace

StopNameDisplay::StopNameDisplay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ChimeiCtl"));
    resize(35, 192);
    m_viewport = new Viewport(this);
    m_viewportSize = QSize(kViewportWidth, stopname::kColumnHeight);
    placeViewport();
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &StopNameDisplay::advanceFrame);
    resizeStrip(stopname::kColumnHeight);
}

StopNameDisplay::~StopNameDisplay() = default;

int StopNameDisplay::viewHeight() const
{
    return m_viewportSize.height();
}

void StopNameDisplay::placeViewport()
{
    m_viewport->setGeometry(QRect(QPoint(0, 0), m_viewportSize * m_zoom));
}

void StopNameDisplay::setZoom(int zoom)
{
    zoom = qMax(1, zoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    placeViewport();
    m_viewport->update();
}

QWidget *StopNameDisplay::viewport() const
{
    return m_viewport;
}

int StopNameDisplay::shownTop() const
{
    // Fractional positions show at the nearest whole pixel; far-off ones stay off the viewport.
    constexpr double kFar = 1 << 30;
    return static_cast<int>(std::lround(qBound(-kFar, m_top, kFar)));
}

void StopNameDisplay::clearStrip()
{
    if (!m_strip.isNull())
        m_strip.fill(colors::toQRgb(m_backColor));
    m_viewport->update();
}

void StopNameDisplay::resizeStrip(qint64 height)
{
    m_stripHeight = height;
    // A strip taller than an image can be stays blank; its scroll still runs its course.
    m_strip = height <= std::numeric_limits<int>::max() / (4 * kStripWidth)
                  ? QImage(kStripWidth, static_cast<int>(height), QImage::Format_RGB32)
                  : QImage();
    clearStrip();
}

void StopNameDisplay::setTop(double top)
{
    const int before = shownTop();
    m_top = top;
    if (shownTop() != before)
        m_viewport->update();
}

void StopNameDisplay::setBackColor(qint32 color)
{
    m_backColor = color;
    clearStrip();
}

void StopNameDisplay::setForeColor(qint32 color)
{
    m_foreColor = color;
}

qint16 StopNameDisplay::speed() const
{
    return static_cast<qint16>(m_speed / stopname::kSpeedFraction);
}

void StopNameDisplay::setSpeed(qint16 speed)
{
    setSpeedThousandths(qint32(speed) * stopname::kSpeedFraction);
}

void StopNameDisplay::setSpeedThousandths(qint32 speed)
{
    const qint64 now = Clock::instance().monotonicMs();
    catchUp(now); // the passes until now ran at the old speed
    m_speed = speed;
    if (m_scroll.running())
        scheduleFrame(now); // the next pixel comes sooner or later now
}

void StopNameDisplay::setScrollStartWait(qint32 ms)
{
    catchUp(Clock::instance().monotonicMs()); // a rest that began before now kept the old length
    m_scrollStartWait = ms;
}

void StopNameDisplay::setAppearance(qint16 appearance)
{
    catchUp(Clock::instance().monotonicMs());
    m_appearance = appearance;
    clearStrip();
    m_viewportSize = appearance == 0 ? QSize(35, 185) : QSize(37, 195);
    placeViewport();
}

void StopNameDisplay::setStopName(const QString &text)
{
    clearStrip();
    if (text.isEmpty()) {
        // A running scroll goes on, invisibly, until the next name ends it.
        setTop(0.0);
        return;
    }
    const stopname::StopNameLayout layout = stopname::layoutStopName(text, m_mode);
    resizeStrip(layout.stripHeight);
    for (const stopname::StopNameSlice &slice : layout.slices) {
        if (slice.y >= m_strip.height())
            continue; // below the strip: not seen (also every later slice)
        drawCell(stopname::kCellX, static_cast<qint32>(slice.y), slice.text);
    }
    m_scroll.setScrollStop(true);
    const qint64 now = Clock::instance().monotonicMs();
    if (layout.scrolls) {
        setTop(viewHeight()); // just below the viewport for the first rest
        m_scroll.start(now, m_scrollStartWait, viewHeight());
    } else {
        setTop(0.0);
    }
    m_viewport->update();
    scheduleFrame(now);
}

void StopNameDisplay::drawCell(qint32 x, qint32 y, const QString &text)
{
    stopname::drawGlyphCell(m_strip, x, y, text, m_fontMode, m_fontBold, colors::toQRgb(m_foreColor));
    m_viewport->update();
}

void StopNameDisplay::refresh()
{
    m_viewport->update();
}

void StopNameDisplay::resetProperties()
{
    setSpeed(kDefaultSpeed);
    setScrollStartWait(kDefaultScrollStartWait);
    m_mode = kDefaultMode;
    m_fontMode = kDefaultFontMode;
    m_fontBold = kDefaultFontBold;
}

void StopNameDisplay::readProperties(const PropertyBag &bag)
{
    setBackColor(readNumber<qint32>(bag, kBackColor, kDefaultBackColor));
    m_foreColor = readNumber<qint32>(bag, kForeColor, kDefaultForeColor);
    m_appearance = readNumber<qint16>(bag, kAppearance, kDefaultAppearance); // the viewport keeps its size
    setSpeed(readNumber<qint16>(bag, kSpeed, kDefaultSpeed));
    setScrollStartWait(readNumber<qint32>(bag, kScrollStartWait, kDefaultScrollStartWait));
    m_mode = readNumber<qint16>(bag, kMode, kDefaultMode);
    m_fontMode = readNumber<qint16>(bag, kFontMode, kDefaultFontMode);
    m_fontBold = bag.read(kFontBold, kDefaultFontBold).toBool();
}

void StopNameDisplay::writeProperties(PropertyBag &bag) const
{
    bag.write(kBackColor, int(m_backColor), int(kDefaultBackColor));
    bag.write(kForeColor, int(m_foreColor), int(kDefaultForeColor));
    bag.write(kSpeed, int(speed()), int(kDefaultSpeed));
    bag.write(kScrollStartWait, int(m_scrollStartWait), int(kDefaultScrollStartWait));
    bag.write(kMode, int(m_mode), int(kDefaultMode));
    bag.write(kAppearance, int(m_appearance), int(kDefaultAppearance));
    bag.write(kFontMode, int(m_fontMode), int(kDefaultFontMode));
    bag.write(kFontBold, m_fontBold, kDefaultFontBold);
}

void StopNameDisplay::catchUp(qint64 now)
{
    if (!m_scroll.running())
        return;
    m_scroll.advance(now, m_speed, m_scrollStartWait, viewHeight(), m_stripHeight);
    setTop(m_scroll.top());
}

void StopNameDisplay::advanceFrame()
{
    // One reading of the clock for the frame: what it shows and when the next one comes.
    const qint64 now = Clock::instance().monotonicMs();
    catchUp(now);
    scheduleFrame(now);
}

void StopNameDisplay::scheduleFrame(qint64 now)
{
    if (!m_scroll.running()) {
        m_frameTimer.stop(); // idle: no wake-ups at all
        return;
    }
    // One wake-up for each thing there is to show: a rest's end, the next
    // whole pixel the strip reaches, a wrap; while moving, at most one a frame
    // of the screen. A slow scroll wakes the program only as often as it moves.
    const qint64 next = m_scroll.nextChangeMs(m_speed, viewHeight(), m_stripHeight);
    qint64 wait = next - now;
    if (m_scroll.phase() == stopname::StopNameScroll::Phase::Moving) {
        const QScreen *s = screen();
        const qreal rate = s && s->refreshRate() > 1.0 ? s->refreshRate() : 60.0;
        const qint64 frameMs = qMax(1, static_cast<int>(std::floor(1000.0 / rate)));
        wait = next < 0 ? frameMs : qMax(wait, frameMs);
    }
    m_frameTimer.start(static_cast<int>(qBound<qint64>(0, wait, qint64(std::numeric_limits<int>::max()))));
}
