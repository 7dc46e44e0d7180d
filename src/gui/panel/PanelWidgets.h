#pragma once

#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

// Small controls of the control panel that plain Qt widgets do not offer as
// the panel needs them.

// A frame (group box) that reports a double click on its own background, not
// on one of its controls.
class PanelFrame final : public QGroupBox
{
    Q_OBJECT
public:
    explicit PanelFrame(const QString &title, QWidget *parent = nullptr);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// A push button whose caption wraps onto as many lines as its width needs,
// as the panel's tall step buttons show "データ" over "戻し".
class WrapButton final : public QPushButton
{
    Q_OBJECT
public:
    explicit WrapButton(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A list that shows one item at a time. The mouse wheel moves the selection
// by one item, as the arrow keys do, so the item shown is the item chosen.
class DigitList final : public QListWidget
{
    Q_OBJECT
public:
    explicit DigitList(QWidget *parent = nullptr);

signals:
    // A choice made by the user: a click on an item, an arrow key or the wheel.
    void chosen();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// A picture box that keeps its drawing: it owns an image the size of the
// control, paints it, and keeps it when it is resized (new parts take the
// background colour).
class PictureBox final : public QWidget
{
    Q_OBJECT
public:
    // Largest side accepted for the drawing surface, in pixels.
    static constexpr int kMaxSide = 4096;

    explicit PictureBox(QWidget *parent = nullptr);

    // The drawing, always the size of the control.
    QImage &image();
    const QImage &image() const;

    QColor backColor() const { return m_back; }
    void setBackColor(const QColor &color);

    // Clears the drawing to the background colour.
    void clearPicture();
    // Shows picture from the top-left corner, the rest in the background colour.
    void setImage(const QImage &picture);
    // Shows the current drawing (after drawing into image()).
    void refresh() { update(); }

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void fitImage() const;

    mutable QImage m_image;
    QColor m_back = Qt::white;
};
