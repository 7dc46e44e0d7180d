/*
 * Supplies small widgets that turn mouse, wheel and key input into signals and do some of their
 * own painting. The frame and the digit list let the stock Qt widget do its work and add a signal
 * for the gesture that counts. The picture box keeps its drawing in m_image: its accessors,
 * painting and resizing first go through fitImage(), which matches the image to the widget's size.
 * Drawing through image() schedules no repaint, so the caller must ask for one.
 */
#include "gui/panel/PanelWidgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWheelEvent>

PanelFrame::PanelFrame(const QString &title, QWidget *parent) : QGroupBox(title, parent) {}

void PanelFrame::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Labels pass their mouse events on to the frame; only the frame's own
    // background counts.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint()))
        emit doubleClicked();
    QGroupBox::mouseDoubleClickEvent(event);
}

WrapButton::WrapButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {}

void WrapButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the button without its text, which is then drawn separately so that it can
    // wrap at any character.
    const QString text = option.text;
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QPalette::ColorRole role = QPalette::ButtonText;
    style()->drawItemText(&p, area, Qt::AlignCenter | Qt::TextWrapAnywhere, option.palette, isEnabled(), text, role);
}

DigitList::DigitList(QWidget *parent) : QListWidget(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void DigitList::wheelEvent(QWheelEvent *event)
{
    const int dy = event->angleDelta().y();
    if (dy == 0 || count() == 0) {
        event->ignore();
        return;
    }
    const int from = currentRow();
    // With no current row the wheel starts at row 0. Of ten rows, wheeling down from row 9 gives
    // 10, bounded back to 9.
    const int to = qBound(0, from < 0 ? 0 : from + (dy > 0 ? -1 : 1), count() - 1);
    // At either end nothing is signalled, unless the current row was not selected yet.
    if (to != from || !currentItem() || !currentItem()->isSelected()) {
        setCurrentRow(to);
        scrollToItem(item(to), QAbstractItemView::PositionAtTop);
        emit chosen();
    }
    event->accept();
}

void DigitList::keyPressEvent(QKeyEvent *event)
{
    // Only a key that moves the current row signals; typing the digit already chosen stays silent.
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before) {
        scrollToItem(currentItem(), QAbstractItemView::PositionAtTop);
        emit chosen();
    }
}

void DigitList::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        emit chosen();
}

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    // Qt no longer erases the background, so paintEvent() must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMaximumSize(kMaxSide, kMaxSide);
}

void PictureBox::setBackColor(const QColor &color)
{
    m_back = color;
    clearPicture();
}

QImage &PictureBox::image()
{
    fitImage();
    return m_image;
}

const QImage &PictureBox::image() const
{
    fitImage();
    return m_image;
}

void PictureBox::clearPicture()
{
    fitImage();
    m_image.fill(m_back);
    update();
}

void PictureBox::setImage(const QImage &picture)
{
    fitImage();
    m_image.fill(m_back);
    QPainter p(&m_image);
    p.drawImage(0, 0, picture);
    p.end();
    update();
}

void PictureBox::fitImage() const
{
    // A side of 0 becomes 1, since an image without pixels would be null.
    const QSize size(qBound(1, width(), kMaxSide), qBound(1, height(), kMaxSide));
    if (m_image.size() == size)
        return;
    QImage grown(size, QImage::Format_RGB32);
    if (grown.isNull())
        return; // keep the old drawing rather than fail
    grown.fill(m_back);
    if (!m_image.isNull()) {
        QPainter p(&grown);
        // The old drawing stays at the top left; what a smaller size cuts off is lost, even after
        // growing again.
        p.drawImage(0, 0, m_image);
    }
    m_image = grown;
}

void PictureBox::paintEvent(QPaintEvent *)
{
    fitImage();
    QPainter p(this);
    // Covers whatever m_image does not reach, as when a larger image could not be allocated.
    p.fillRect(rect(), m_back);
    p.drawImage(0, 0, m_image);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitImage();
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit mouseDown(event->button(), event->modifiers(), at.x(), at.y());
    QWidget::mousePressEvent(event);
}
