#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

class ChimeiCtl_B;
class DegitCtl;
class QLabel;
class QTimer;

// The fare board: a borderless window that looks like the bus's fare display.
// A panel picture as background, fifty fare cells under fifty ticket-number
// labels, the stop-name display, two hidden clock cells and the clock timer.
// Other windows and modules write into its cells and labels directly.
class Form1 : public QWidget
{
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // Fare cells and labels 1..50 (index 0 exists, hidden); clock cells 0..1.
    // An index out of range raises run-time error 9.
    DegitCtl *Degit(int n) const;
    QLabel *lblSeiriNum(int n) const;
    DegitCtl *TimeDegit(int n) const;
    ChimeiCtl_B *ChimeiCtl() const { return m_chimei; }
    QTimer *Timer1() const { return m_timer1; }

    // The three picture stores (0..2), never shown; store 0 starts with the
    // built-in panel picture, 1 and 2 empty.
    QImage imgRes(int index) const;
    void setImgRes(int index, const QImage &picture);

    // The background picture, drawn at the top-left at its own size: cut at
    // the right and bottom, or the rest left in the window's grey.
    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);

    // The board's left and top edges on the screen in twips (settings fields 69, 70).
    QPoint GetFormInfo() const;
    // Moves the board to the stored edges. A place where no part of the board
    // would be on any screen puts it at the primary screen's top-left corner.
    void SetFormInfo(qint32 left, qint32 top);
    // The window region belongs to the window once set: nothing to release.
    void DeleteRgn();
    // The start-up shape: a rectangle over the client area with corner
    // ellipses of 1 × 1 pixel becomes the window's region.
    void SetWindowRegion();

    // Event handlers, public so that other parts and the tests can run them.
    void Degit_DblClick(int index);
    void Timer1_Timer();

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

    DegitCtl *m_degit[51] = {};
    QLabel *m_label[51] = {};
    DegitCtl *m_timeDegit[2] = {};
    ChimeiCtl_B *m_chimei = nullptr;
    QTimer *m_timer1 = nullptr;
    QImage m_imgRes[3];
    QImage m_picture;

    // Used only where the window system cannot move the window itself.
    bool m_ownDrag = false;
    QPoint m_dragOffset;
};
