#pragma once

#include "core/stopname/StopNameScroll.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

class PropertyBag;

// The stop-name display of the fare board: a vertical column of 16 × 16-dot
// characters that stands still for names of up to six cells and scrolls
// longer ones upwards, cycle after cycle with a rest before each.
//
// The name is drawn once into the strip image; the scroll only moves the
// strip inside the clipping viewport. The scroll runs off a frame timer that
// exists only while a scroll is under way, sleeps through the rests and wakes
// when the strip reaches its next whole pixel, at most once a frame of the
// screen; the passes come from the program's clock at a fixed rate, so the
// speed is the same on every machine.
class StopNameDisplay final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qint32 kDefaultBackColor = 8421504; // RGB 128,128,128
    static constexpr qint32 kDefaultForeColor = 48895;   // RGB 255,190,0
    static constexpr qint16 kDefaultSpeed = 5;
    static constexpr qint32 kDefaultScrollStartWait = 1500;
    static constexpr qint16 kDefaultMode = 2;
    static constexpr qint16 kDefaultAppearance = 1;
    static constexpr qint16 kDefaultFontMode = 0;
    static constexpr bool kDefaultFontBold = false;
    static constexpr int kStripWidth = 37;

    explicit StopNameDisplay(QWidget *parent = nullptr);
    ~StopNameDisplay() override;

    // Background of strip and viewport. Setting it erases the strip: the name must be set again.
    qint32 backColor() const { return m_backColor; }
    void setBackColor(qint32 color);
    // Colour of the dots drawn from now on; dots already drawn keep theirs.
    qint32 foreColor() const { return m_foreColor; }
    void setForeColor(qint32 color);
    // Distance per scroll pass in 1/200 pixel (the stored property Speed); read
    // at every pass. A speed set in thousandths reads as its whole part.
    qint16 speed() const;
    void setSpeed(qint16 speed);
    // The same in thousandths of Speed (1/200 000 pixel a pass), the unit in
    // which the panel's speed bar gives its speeds.
    qint32 speedThousandths() const { return m_speed; }
    void setSpeedThousandths(qint32 speed);
    // The rest in milliseconds before the first pass and at every wrap; read at every rest.
    qint32 scrollStartWait() const { return m_scrollStartWait; }
    void setScrollStartWait(qint32 ms);
    // Layout of a two-cell name: 2 close pair, any other value spread pair.
    qint16 mode() const { return m_mode; }
    void setMode(qint16 mode) { m_mode = mode; }
    // The viewport's appearance, 0 flat, 1 three-dimensional. Setting it redraws the
    // strip's background and resizes the viewport (35 × 185 for 0, 37 × 195 otherwise),
    // as designing the control does. A form applies its designed values with
    // readProperties, which keeps the viewport at 36 × 192.
    qint16 appearance() const { return m_appearance; }
    void setAppearance(qint16 appearance);
    // Font rule 0..4 of the cells; any other value draws every cell in Gothic.
    qint16 fontMode() const { return m_fontMode; }
    void setFontMode(qint16 mode) { m_fontMode = mode; }
    bool fontBold() const { return m_fontBold; }
    void setFontBold(bool bold) { m_fontBold = bold; }
    // The board's whole-number zoom: the viewport is that many times its
    // size and every strip pixel (every dot) a square of zoom × zoom. The
    // strip, the scroll and every size above stay in the designed pixels.
    int zoom() const { return m_zoom; }
    void setZoom(int zoom);

    // Shows a stop name (the empty text blanks the display). Returns at once; a
    // long name goes on scrolling until a later non-empty name replaces it.
    void setStopName(const QString &text);
    // Draws one character cell with its top-left dot at strip pixel (x, y).
    void drawCell(qint32 x, qint32 y, const QString &text);
    // Repaints the strip.
    void refresh();

    // The stored properties: defaults of a new instance, and the designed values of a form.
    void resetProperties();
    void readProperties(const PropertyBag &bag);
    void writeProperties(PropertyBag &bag) const;

    // One frame of the display: runs the passes and rests due by now on the
    // program's clock and repaints when the strip moved. The frame timer calls it.
    void advanceFrame();

    // The strip's top edge in viewport pixels (fractional), and as shown.
    double stripTop() const { return m_top; }
    int shownTop() const;
    // The strip's pixels: 37 wide, 192 high or 32 per cell of a scrolling name.
    const QImage &strip() const { return m_strip; }
    // True when no scroll is wanted: set by every non-empty name, cleared when a long one starts.
    bool scrollStopped() const { return m_scroll.scrollStop(); }
    stopname::StopNameScroll::Phase scrollPhase() const { return m_scroll.phase(); }
    bool frameTimerActive() const { return m_frameTimer.isActive(); }
    // Milliseconds from the last scheduling to the next wake-up.
    int frameTimerInterval() const { return m_frameTimer.interval(); }
    QWidget *viewport() const;

    QSize sizeHint() const override { return {35, 192}; }

private:
    class Viewport;

    void clearStrip();
    void resizeStrip(qint64 height);
    void catchUp(qint64 now);
    void setTop(double top);
    void scheduleFrame(qint64 now);
    int viewHeight() const;
    // The viewport at its designed size times the zoom.
    void placeViewport();

    Viewport *m_viewport = nullptr;
    QSize m_viewportSize; // designed pixels
    int m_zoom = 1;
    QTimer m_frameTimer;
    QImage m_strip;
    qint64 m_stripHeight = 192; // the strip's height even when no image of that size could be made
    double m_top = 0.0;
    stopname::StopNameScroll m_scroll;

    qint32 m_backColor = kDefaultBackColor;
    qint32 m_foreColor = kDefaultForeColor;
    qint32 m_speed = kDefaultSpeed * stopname::kSpeedFraction; // thousandths of Speed
    qint32 m_scrollStartWait = kDefaultScrollStartWait;
    qint16 m_mode = kDefaultMode;
    qint16 m_appearance = kDefaultAppearance;
    qint16 m_fontMode = kDefaultFontMode;
    bool m_fontBold = kDefaultFontBold;
};
