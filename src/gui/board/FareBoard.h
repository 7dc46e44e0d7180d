#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

class StopNameDisplay;
class SevenSegmentCell;
class QLabel;
class QTimer;

// The fare board: a borderless window that looks like the bus's fare display.
// A panel picture as background, fifty fare cells under fifty ticket-number
// labels, the stop-name display, two hidden clock cells and the clock timer.
// Other windows and modules write into its cells and labels directly.
class FareBoard : public QWidget
{
    Q_OBJECT
public:
    explicit FareBoard(QWidget *parent = nullptr);
    ~FareBoard() override;

    // Fare cells and labels 1..50 (index 0 exists, hidden); clock cells 0..1.
    // An index out of range raises run-time error 9.
    SevenSegmentCell *cell(int n) const;
    QLabel *ticketLabel(int n) const;
    SevenSegmentCell *clockCell(int n) const;
    StopNameDisplay *stopNameDisplay() const { return m_chimei; }
    QTimer *clockTimer() const { return m_timer1; }

    // The three picture stores (0..2), never shown; store 0 starts with the
    // built-in panel picture, 1 and 2 empty.
    QImage storedPicture(int index) const;
    void setStoredPicture(int index, const QImage &picture);

    // The background picture, drawn at the top-left at its own size: cut at
    // the right and bottom, or the rest left in the window's grey.
    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);

    // The board's left and top edges on the screen in twips (settings fields 69, 70).
    QPoint place() const;
    // Moves the board to the stored edges. A place where no part of the board
    // would be on any screen puts it at the primary screen's top-left corner.
    void moveToPlace(qint32 left, qint32 top);
    // The window region belongs to the window once set: nothing to release.
    void releaseRegion();
    // The start-up shape: a rectangle over the client area with corner
    // ellipses of 1 × 1 pixel becomes the window's region.
    void applyWindowShape();

    // Event handlers, public so that other parts and the tests can run them.
    void cellDoubleClicked(int index);
    void showClock();

    // The panel picture stored with the application (691 × 249).
    static QImage builtInPanelPicture();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void createCells();
    void createLabels();
    void createOthers();

    SevenSegmentCell *m_degit[51] = {};
    QLabel *m_label[51] = {};
    SevenSegmentCell *m_timeDegit[2] = {};
    StopNameDisplay *m_chimei = nullptr;
    QTimer *m_timer1 = nullptr;
    QImage m_imgRes[3];
    QImage m_picture;

    // Used only where the window system cannot move the window itself.
    bool m_ownDrag = false;
    QPoint m_dragOffset;
};
