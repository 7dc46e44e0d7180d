#include "gui/board/FareBoard.h"

#include "app/Windows.h"
#include "core/board/BoardLayout.h"
#include "core/board/TicketNumberLabels.h"
#include "core/platform/Clock.h"
#include "core/platform/FaceTable.h"
#include "core/platform/PixelArt.h"
#include "core/platform/PropertyBag.h"
#include "core/platform/RawPicture.h"
#include "core/platform/RtError.h"
#include "core/platform/Twips.h"
#include "gui/board/LabelColor.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/platform/WindowShape.h"
#include "gui/stopname/StopNameDisplay.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResource>
#include <QScreen>
#include <QTimer>

namespace {

// Disables a window for the lifetime of the guard.
class DisabledWhile
{
public:
    explicit DisabledWhile(QWidget *w) : m_widget(w)
    {
        if (m_widget)
            m_widget->setEnabled(false);
    }
    ~DisabledWhile()
    {
        if (m_widget)
            m_widget->setEnabled(true);
    }
    DisabledWhile(const DisabledWhile &) = delete;
    DisabledWhile &operator=(const DisabledWhile &) = delete;

private:
    QPointer<QWidget> m_widget;
};

} // namespace

FareBoard::FareBoard(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(boardlayout::kClientSize);
    createCells();
    createLabels();
    createOthers();
    m_imgRes[0] = builtInPanelPicture();
    windows::registerBoard(this, this);
}

FareBoard::~FareBoard()
{
    windows::unregister(this);
}

void FareBoard::createCells()
{
    for (int n = 0; n <= boardlayout::kCells; ++n) {
        auto *cell = new SevenSegmentCell(this);
        cell->setObjectName(QStringLiteral("Degit(%1)").arg(n));
        cell->readProperties(boardlayout::degitDesign(n));
        m_degit[n] = cell;
        if (n == 0) {
            cell->hide();
            continue;
        }
        cell->move(boardlayout::cellRect(n).topLeft());
        connect(cell, &SevenSegmentCell::doubleClicked, this, [this, n] { cellDoubleClicked(n); });
    }
}

void FareBoard::createLabels()
{
    const QFont font = faces::font(faces::Face::SeiriNumFont, boardlayout::kLabelPointSize);
    for (int n = 0; n <= boardlayout::kCells; ++n) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblSeiriNum(%1)").arg(n));
        label->setFont(font);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setAutoFillBackground(false);
        labelcolor::set(label, boardlayout::kLabelForeColor);
        m_label[n] = label;
        if (n == 0) {
            label->setGeometry(QRect(QPoint(0, 0), boardlayout::kLabelSize));
            label->hide();
            continue;
        }
        label->setText(ticketlabels::numberText(n, false));
        label->setGeometry(boardlayout::labelRect(n));
        // Labels lie beneath the cells: where a label's box reaches down over
        // the top rows of its cell, the cell is seen and takes the mouse.
        label->lower();
    }
}

void FareBoard::createOthers()
{
    m_chimei = new StopNameDisplay(this);
    m_chimei->setObjectName(QStringLiteral("ChimeiCtl"));
    m_chimei->setGeometry(boardlayout::kChimeiRect);
    // The board's instance is restored from its designed properties: reading
    // them sets the viewport's appearance without resizing it (the setter
    // would, as the designer does).
    m_chimei->readProperties(PropertyBag{{QStringLiteral("ForeColor"), boardlayout::kChimeiForeColor},
                                         {QStringLiteral("Appearance"), boardlayout::kChimeiAppearance}});

    for (int i = 0; i < 2; ++i) {
        auto *cell = new SevenSegmentCell(this);
        cell->setObjectName(QStringLiteral("TimeDegit(%1)").arg(i));
        cell->readProperties(boardlayout::timeDegitDesign(i));
        cell->move(boardlayout::timeDegitRect(i).topLeft());
        cell->hide();
        m_timeDegit[i] = cell;
    }

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &FareBoard::showClock);
}

SevenSegmentCell *FareBoard::cell(int n) const
{
    if (n < 0 || n > boardlayout::kCells)
        throw RtError(RtError::SubscriptOutOfRange);
    return m_degit[n];
}

QLabel *FareBoard::ticketLabel(int n) const
{
    if (n < 0 || n > boardlayout::kCells)
        throw RtError(RtError::SubscriptOutOfRange);
    return m_label[n];
}

SevenSegmentCell *FareBoard::clockCell(int n) const
{
    if (n < 0 || n > 1)
        throw RtError(RtError::SubscriptOutOfRange);
    return m_timeDegit[n];
}

QImage FareBoard::storedPicture(int index) const
{
    if (index < 0 || index > 2)
        throw RtError(RtError::SubscriptOutOfRange);
    return m_imgRes[index];
}

void FareBoard::setStoredPicture(int index, const QImage &picture)
{
    if (index < 0 || index > 2)
        throw RtError(RtError::SubscriptOutOfRange);
    m_imgRes[index] = picture;
}

void FareBoard::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

QPoint FareBoard::place() const
{
    return QPoint(twips::fromPixels(x()), twips::fromPixels(y()));
}

void FareBoard::moveToPlace(qint32 left, qint32 top)
{
    QPoint place(twips::toPixels(left), twips::toPixels(top));
    const QRect wanted(place, size());
    bool onScreen = QGuiApplication::screens().isEmpty();
    for (const QScreen *screen : QGuiApplication::screens())
        onScreen = onScreen || screen->geometry().intersects(wanted);
    if (!onScreen && QGuiApplication::primaryScreen())
        place = QGuiApplication::primaryScreen()->geometry().topLeft();
    move(place);
}

void FareBoard::releaseRegion() {}

void FareBoard::applyWindowShape()
{
    const QRect client = rect();
    winshape::setWindowRgn(this, winshape::createRoundRectRgn(0, 0, client.width(), client.height(), 1, 1));
}

void FareBoard::cellDoubleClicked(int index)
{
    SevenSegmentCell *cell = this->cell(index);
    if (!cell->userSettable())
        return;
    const DisabledWhile panelDisabled(windows::ctlWidget());
    if (cell->openSettingsDialog() != 1)
        return;
    const qint16 zeroMode = cell->zeroMode();
    const qint16 shift = cell->shift();
    const qint16 fillZero = cell->fillZero();
    for (int n = 1; n <= boardlayout::kCells; ++n) {
        SevenSegmentCell *d = m_degit[n];
        const QVariant value = d->value();
        d->setShift(shift);
        d->setFillZero(fillZero);
        d->setZeroMode(zeroMode);
        d->setValue(value);
    }
}

void FareBoard::showClock()
{
    const QString now = Clock::instance().now().toString(QStringLiteral("hh:mm:ss"));
    m_timeDegit[0]->setValue(now.mid(0, 2).toDouble());
    m_timeDegit[1]->setValue(now.mid(3, 2).toDouble());
}

QImage FareBoard::builtInPanelPicture()
{
    // Kept as raw pixels: nothing to decode at start-up.
    static const QImage picture = [] {
        const QResource raw(QStringLiteral(":/kestrova/panel.rgb32"));
        const QByteArray data = raw.uncompressedData();
        return rawpicture::read(data);
    }();
    return picture;
}

void FareBoard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    pixelart::draw(p, QPoint(0, 0), m_picture);
}

void FareBoard::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Only the board's own surface drags; presses that reach here from a
    // label or the stop-name display stay where they are.
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint()))
        return;
    if (winshape::startSystemMove(this))
        return;
    m_ownDrag = true;
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void FareBoard::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (m_ownDrag && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
}

void FareBoard::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_ownDrag = false;
}
