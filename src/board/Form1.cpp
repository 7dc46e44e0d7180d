/*
 * Builds the fare board window and keeps its cells, labels and clock cells reachable by index. The
 * constructor creates the child widgets, which Qt deletes with the window, fills picture store 0
 * and then registers the board with windows; the destructor takes it out again. A double-click on
 * a fare cell opens that cell's dialog and spreads the accepted settings over the whole board. The
 * timer's tick writes the time into the clock cells. Dragging is offered to the window system
 * first, and the mouse handlers move the window themselves only when that is declined.
 */
#include "board/Form1.h"

#include "app/Windows.h"
#include "board/BoardLayout.h"
#include "board/DegitCtl.h"
#include "board/LabelColor.h"
#include "board/SeirikenLabels.h"
#include "chimei/ChimeiCtl_B.h"
#include "platform/PropertyBag.h"
#include "platform/Clock.h"
#include "platform/FaceTable.h"
#include "platform/PixelArt.h"
#include "platform/RawPicture.h"
#include "platform/RtError.h"
#include "platform/Twips.h"
#include "platform/WindowShape.h"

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
    // A copy would enable the widget as soon as the first of the two guards ended.
    DisabledWhile(const DisabledWhile &) = delete;
    DisabledWhile &operator=(const DisabledWhile &) = delete;

private:
    // Becomes null when the widget is destroyed, so the destructor does not touch a window that
    // was deleted while the guard was alive.
    QPointer<QWidget> m_widget;
};

} // namespace

Form1::Form1(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(boardlayout::kClientSize);
    createCells();
    createLabels();
    createOthers();
    m_imgRes[0] = builtInPanelPicture();
    // Registered last, so whoever finds the board through windows gets one whose cells and labels
    // already exist.
    windows::registerBoard(this, this);
}

Form1::~Form1() { windows::unregister(this); }

void Form1::createCells()
{
    // Runs up to and including kCells. The member arrays have 51 entries, so kCells must not grow
    // past 50 without them.
    for (int n = 0; n <= boardlayout::kCells; ++n) {
        auto *cell = new DegitCtl(this);
        cell->setObjectName(QStringLiteral("Degit(%1)").arg(n));
        cell->ReadProperties(boardlayout::degitDesign(n));
        m_degit[n] = cell;
        // Cell 0 only fills its index: it stays hidden, gets no place and does not answer
        // double-clicks.
        if (n == 0) {
            cell->hide();
            continue;
        }
        cell->move(boardlayout::cellRect(n).topLeft());
        // n is captured by value, so each cell reports its own index rather than the loop's last
        // one.
        connect(cell, &DegitCtl::DblClick, this, [this, n] { Degit_DblClick(n); });
    }
}

void Form1::createLabels()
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
        label->setText(seiriken::numberText(n, false));
        label->setGeometry(boardlayout::labelRect(n));
        // Labels lie beneath the cells: where a label's box reaches down over
        // the top rows of its cell, the cell is seen and takes the mouse.
        label->lower();
    }
}

void Form1::createOthers()
{
    m_chimei = new ChimeiCtl_B(this);
    m_chimei->setObjectName(QStringLiteral("ChimeiCtl"));
    m_chimei->setGeometry(boardlayout::kChimeiRect);
    // The board's instance is restored from its designed properties: reading
    // them sets the viewport's appearance without resizing it (the setter
    // would, as the designer does).
    m_chimei->ReadProperties(PropertyBag{{QStringLiteral("ForeColor"), boardlayout::kChimeiForeColor},
                                         {QStringLiteral("Appearance"), boardlayout::kChimeiAppearance}});

    for (int i = 0; i < 2; ++i) {
        auto *cell = new DegitCtl(this);
        cell->setObjectName(QStringLiteral("TimeDegit(%1)").arg(i));
        cell->ReadProperties(boardlayout::timeDegitDesign(i));
        cell->move(boardlayout::timeDegitRect(i).topLeft());
        // Hidden until other code shows them; the timer's tick writes into them either way.
        cell->hide();
        m_timeDegit[i] = cell;
    }

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    // Only the interval is set here. The clock runs once someone starts the timer through
    // Timer1().
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
}

DegitCtl *Form1::Degit(int n) const
{
    // Index 0 is accepted although its cell is hidden. The check comes before the array access, so
    // a bad index raises an error instead of reading beyond the array.
    if (n < 0 || n > boardlayout::kCells)
        throw RtError(RtError::SubscriptOutOfRange);
    return m_degit[n];
}

QLabel *Form1::lblSeiriNum(int n) const
{
    if (n < 0 || n > boardlayout::kCells)
        throw RtError(RtError::SubscriptOutOfRange);
    return m_label[n];
}

DegitCtl *Form1::TimeDegit(int n) const
{
    if (n < 0 || n > 1)
        throw RtError(RtError::SubscriptOutOfRange);
    return m_timeDegit[n];
}

QImage Form1::imgRes(int index) const
{
    if (index < 0 || index > 2)
        throw RtError(RtError::SubscriptOutOfRange);
    return m_imgRes[index];
}

void Form1::setImgRes(int index, const QImage &picture)
{
    if (index < 0 || index > 2)
        throw RtError(RtError::SubscriptOutOfRange);
    m_imgRes[index] = picture;
}

void Form1::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

QPoint Form1::GetFormInfo() const { return QPoint(twips::fromPixels(x()), twips::fromPixels(y())); }

void Form1::SetFormInfo(qint32 left, qint32 top)
{
    QPoint place(twips::toPixels(left), twips::toPixels(top));
    const QRect wanted(place, size());
    // Starts as true when there are no screens at all, so the stored place is then used unchanged.
    bool onScreen = QGuiApplication::screens().isEmpty();
    for (const QScreen *screen : QGuiApplication::screens())
        onScreen = onScreen || screen->geometry().intersects(wanted);
    // One pixel of overlap with any screen is enough to keep the stored place; only a board wholly
    // outside them is brought back.
    if (!onScreen && QGuiApplication::primaryScreen())
        place = QGuiApplication::primaryScreen()->geometry().topLeft();
    move(place);
}

void Form1::DeleteRgn() {}

void Form1::SetWindowRegion()
{
    const QRect client = rect();
    // The window has no frame, so its client rectangle, starting at 0, 0, also serves as the
    // window's region.
    winshape::setWindowRgn(this, winshape::createRoundRectRgn(0, 0, client.width(), client.height(), 1, 1));
}

// Lets the user change one cell and gives its shift, fill-zero and zero-mode settings to all fare
// cells, while each keeps its own value. Hidden cell 0 and the clock cells are not changed.
void Form1::Degit_DblClick(int index)
{
    DegitCtl *cell = Degit(index);
    if (!cell->UserSet())
        return;
    // Lives until the method returns, so the window is enabled again on every way out, including a
    // cancelled dialog or an exception.
    const DisabledWhile panelDisabled(windows::ctlWidget());
    if (cell->ShowSetDlg() != 1)
        return;
    // Read before the loop, because the loop also writes to the cell the settings come from.
    const qint16 zeroMode = cell->ZeroMode();
    const qint16 shift = cell->Shift();
    const qint16 fillZero = cell->FillZero();
    for (int n = 1; n <= boardlayout::kCells; ++n) {
        DegitCtl *d = m_degit[n];
        // Taken before the setters and written back after them, so the cell ends with its own
        // value set under the new settings.
        const QVariant value = d->Value();
        d->setShift(shift);
        d->setFillZero(fillZero);
        d->setZeroMode(zeroMode);
        d->setValue(value);
    }
}

void Form1::Timer1_Timer()
{
    // The fixed width keeps the positions below valid: 08:45:30 gives "08" at 0 and "45" at 3, so
    // the cells receive 8 and 45. Without an AM/PM mark, hh counts from 00 to 23.
    const QString now = Clock::instance().now().toString(QStringLiteral("hh:mm:ss"));
    m_timeDegit[0]->setValue(now.mid(0, 2).toDouble());
    m_timeDegit[1]->setValue(now.mid(3, 2).toDouble());
}

QImage Form1::builtInPanelPicture()
{
    // Kept as raw pixels: nothing to decode at start-up.
    static const QImage picture = [] {
        // Runs on the first call only; later calls return the same picture. QImage shares its
        // pixels until someone writes, so a caller that paints on its copy leaves this one
        // unchanged.
        const QResource raw(QStringLiteral(":/kestrova/panel.rgb32"));
        const QByteArray data = raw.uncompressedData();
        return rawpicture::read(data);
    }();
    return picture;
}

void Form1::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Filled first, because a picture smaller than the window leaves the rest uncovered.
    p.fillRect(rect(), palette().color(QPalette::Window));
    pixelart::draw(p, QPoint(0, 0), m_picture);
}

void Form1::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Only the board's own surface drags; presses that reach here from a
    // label or the stop-name display stay where they are.
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint()))
        return;
    // When the window system takes over the move, m_ownDrag stays false and mouseMoveEvent does
    // not move the window a second time.
    if (winshape::startSystemMove(this))
        return;
    m_ownDrag = true;
    // The pointer's distance from the window's corner, in screen coordinates. A press at (500,
    // 300) on a board at (400, 250) stores (100, 50); moving the pointer to (520, 310) then puts
    // the board at (420, 260).
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void Form1::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    // The held button is checked as well, so a release that never arrived does not leave the board
    // following the pointer.
    if (m_ownDrag && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
}

void Form1::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_ownDrag = false;
}
