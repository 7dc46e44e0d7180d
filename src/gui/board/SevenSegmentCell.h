#pragma once

#include "core/board/SevenSegmentFace.h"

#include <QImage>
#include <QVariant>
#include <QWidget>

class PropertyBag;

// The seven-segment cell: a right-aligned row of digit positions, each always
// showing an unlit "8", with the value's characters lit over it. The fare
// board holds fifty of them, the clock two, the options dialog one preview.
//
// Setters that redraw render the face at once (a hidden cell at its first
// paint or look at its face); the zero fill, the zero mode and the shift
// only store, and take effect at the next assignment of the value.
class SevenSegmentCell : public QWidget
{
    Q_OBJECT
public:
    // Creates the cell with the properties of a new instance (resetProperties):
    // 4 positions of size 0, nothing drawn but the background.
    explicit SevenSegmentCell(QWidget *parent = nullptr);

    qint32 unlitColor() const { return m_unlitColor; }
    void setUnlitColor(qint32 color);
    qint32 litColor() const { return m_litColor; }
    void setLitColor(qint32 color);
    qint32 backColor() const { return m_backColor; }
    void setBackColor(qint32 color);
    qint16 fillZero() const { return m_fillZero; }
    void setFillZero(qint16 fillZero);
    qint16 zeroMode() const { return m_zeroMode; }
    void setZeroMode(qint16 zeroMode);
    qint16 shift() const { return m_shift; }
    void setShift(qint16 shift);
    qint16 digitCount() const { return m_digitCount; }
    void setDigitCount(qint16 count);
    qint16 digitSize() const { return m_digitSize; }
    void setDigitSize(qint16 size);
    qint16 faceStyle() const { return m_faceStyle; }
    void setFaceStyle(qint16 style);
    QVariant value() const { return m_value; }
    void setValue(const QVariant &value);
    bool userSettable() const { return m_userSettable; }
    void setUserSettable(bool settable);
    // The board's whole-number zoom: the cell is that many times its size,
    // each pixel of its face a square of zoom × zoom. Not a stored property.
    int zoom() const { return m_zoom; }
    void setZoom(int zoom);

    // Lights every position as "8" (true) or none (false), keeping the zero
    // mode, the shift and the zero fill. The value then holds one "8" for
    // each position, or the empty text.
    void resetDigits(bool lit);
    // Opens the digit settings dialog for this cell (the cell is its owner),
    // stores the three values it hands back as they are, redraws the stored
    // value and returns the dialog's result (1: confirmed).
    qint32 openSettingsDialog();

    // Persistence with the form that holds the cell (keys, defaults and order
    // as the form files have them). Restoring assigns without corrections and
    // draws nothing but the background.
    void resetProperties();
    void readProperties(const PropertyBag &bag);
    void writeProperties(PropertyBag &bag) const;

    // What the face shows now: the persistent bitmap (at the designed size, whatever the zoom), and the lit character
    // of each position from the left (space: unlit) as of the last rendering.
    const QImage &face() const
    {
        if (m_faceStale)
            drawFace();
        return m_face;
    }
    QList<QChar> litPositions() const { return sevenseg::litPositions(m_shown, m_shownCount); }

signals:
    void doubleClicked();
    // A property was set through its setter (the name is its persistence key).
    void propertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void renderFace(const QVariant &value);
    // Draws m_shown in the current look into the face.
    void drawFace() const;
    void clearFace();
    void applySize();

    // Fixed once at creation (the platform rule).
    int m_extraSpacing = 0;
    bool m_bold = true;

    qint32 m_unlitColor = 9868950;
    qint32 m_litColor = 7525112;
    qint32 m_backColor = 8421504;
    qint16 m_fillZero = 0;
    qint16 m_zeroMode = 0;
    qint16 m_shift = 0;
    qint16 m_digitCount = 0;
    qint16 m_digitSize = 0;
    qint16 m_faceStyle = 0;
    QVariant m_value;
    bool m_userSettable = true;
    int m_zoom = 1;

    // Drawn when first needed: a hidden cell (the whole board while the
    // program starts) only notes that its face is out of date.
    mutable QImage m_face;
    mutable bool m_faceStale = false;
    QString m_shown;
    int m_shownCount = 0;
};
