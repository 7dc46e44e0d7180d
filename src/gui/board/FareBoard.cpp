#include "gui/board/FareBoard.h"

#include "core/board/BacklightPicture.h"
#include "core/board/BoardLayout.h"
#include "core/board/PanelPicture.h"
#include "core/board/TicketNumberLabels.h"
#include "core/platform/Clock.h"
#include "core/platform/FaceTable.h"
#include "core/platform/PixelArt.h"
#include "core/platform/PropertyBag.h"
#include "core/platform/RawPicture.h"
#include "core/platform/RtError.h"
#include "core/platform/Twips.h"
#include "core/settings/Settings.h"
#include "core/stopname/StopNameScroll.h"
#include "core/trip/Trip.h"
#include "gui/board/LabelColor.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/platform/Modal.h"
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

#include <new>

// The speed bar's range is the one whose speeds the stop name knows.
static_assert(PanelState::kMinScrollSpeed == stopname::kSlowestSpeedBar &&
              PanelState::kMaxScrollSpeed == stopname::kFastestSpeedBar);

FareBoard::FareBoard(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(boardlayout::kClientSize);
    createCells();
    createLabels();
    createStopNameAndClock();
    m_storedPictures[0] = builtInPanelPicture();
}

FareBoard::~FareBoard() = default;

void FareBoard::showTrip(const Trip &trip, Settings &settings)
{
    m_settings = &settings;
    connect(&trip, &Trip::cellChanged, this, [this, &trip](int n) { showCell(n, trip.cell(n)); });
    connect(&trip, &Trip::stopNameChanged, m_stopNameDisplay, &StopNameDisplay::setStopName);
    connect(&trip, &Trip::displayClearedChanged, this, &FareBoard::showDisplayCleared);
    connect(&trip, &Trip::backlightChanged, this,
            [this, &settings](Backlight state) { showBacklight(settings.options(), state); });
    connect(&settings, &Settings::displayOptionsApplied, this,
            [this, &trip, &settings] { applyDisplayOptions(settings.options(), trip.backlight()); });
    connect(&settings, &Settings::panelPicturesRestored, this,
            [this, &trip, &settings] { showBacklight(settings.options(), trip.backlight()); });
    connect(&settings, &Settings::cellsRestored, this,
            [this, &settings](const RestoredLook &look) { restoreLook(look, settings); });
    connect(&settings, &Settings::cellDigitsChanged, this, [this, &settings] { applyCellDigits(settings); });
    connect(&settings, &Settings::boardPlaceRestored, this,
            [this](WindowPlace place) { moveToPlace(place.left, place.top); });
    // The stop name scrolls as the panel's bars say from the start, not at the
    // display's own speed and rest until a bar first moves: the settings' values
    // now, then every change of them, a settings load's included.
    const auto showScroll = [this, &settings] {
        m_stopNameDisplay->setSpeedThousandths(stopname::speedForBar(settings.panel().scrollSpeed));
        m_stopNameDisplay->setScrollStartWait(settings.panel().scrollRest);
    };
    showScroll();
    connect(&settings, &Settings::scrollChanged, this, showScroll);
}

void FareBoard::showCell(int n, const CellContent &content)
{
    SevenSegmentCell *c = cell(n);
    switch (content.kind) {
    case CellContent::Kind::Blank:
        c->resetDigits(false);
        break;
    case CellContent::Kind::AllLit:
        c->resetDigits(true);
        break;
    case CellContent::Kind::Value:
        c->setValue(content.value);
        break;
    }
}

void FareBoard::applyDisplayOptions(const Options &options, Backlight state)
{
    // Labels shown or hidden; hidden labels still get their texts and colour.
    for (int n = 1; n <= boardlayout::kCells; ++n)
        m_ticketLabels[n]->setVisible(options.ticketLabelsShown);
    setTicketNumberLabels(static_cast<qint16>(options.ticketLabelStyle), options.ticketLabelLeadingZero);
    const qint32 labelColor = options.ticketLabelColors[static_cast<size_t>(state)];
    for (int n = 1; n <= boardlayout::kCells; ++n)
        labelcolor::set(m_ticketLabels[n], labelColor);

    // The colours of the fare cells and the clock cells.
    const auto paint = [&options](SevenSegmentCell *c) {
        c->setBackColor(options.cellBackColor);
        c->setUnlitColor(options.unlitSegmentColor);
        c->setLitColor(options.litSegmentColor);
    };
    for (int n = 1; n <= boardlayout::kCells; ++n)
        paint(m_cells[n]);
    for (SevenSegmentCell *c : m_clockCells)
        paint(c);

    m_stopNameDisplay->setBackColor(options.stopNameBackColor);
    m_stopNameDisplay->setForeColor(options.stopNameDotColor);
    m_stopNameDisplay->setFontMode(static_cast<qint16>(options.stopNameFontMode));
    m_stopNameDisplay->setFontBold(options.stopNameBold);

    // The backlight again, which chooses the panel picture anew.
    showBacklight(options, state);
}

void FareBoard::showBacklight(const Options &options, Backlight state)
{
    const auto index = static_cast<size_t>(state);
    int error = 0;
    try {
        const backlight::PictureChoice choice = backlight::pictureFor(options, state);
        switch (choice.source) {
        case backlight::PictureChoice::Source::BuiltIn:
            setPicture(storedPicture(static_cast<int>(index)));
            break;
        case backlight::PictureChoice::Source::UserFile:
            setPicture(panelpicture::load(choice.path));
            break;
        case backlight::PictureChoice::Source::Unchanged:
            break;
        }
    } catch (const RtError &e) {
        error = e.number();
    } catch (const std::bad_alloc &) {
        error = RtError::OutOfMemory;
    }
    if (error != 0)
        modal::messageBox(m_messageOwner ? m_messageOwner.data() : this, backlight::errorText(error),
                          modal::Buttons::Ok, modal::Icon::Critical, QStringLiteral("エラー"));
    for (int n = 1; n <= boardlayout::kCells; ++n)
        labelcolor::set(m_ticketLabels[n], options.ticketLabelColors[index]);
}

void FareBoard::restoreLook(const RestoredLook &look, const Settings &settings)
{
    for (int n = 1; n <= boardlayout::kCells; ++n) {
        SevenSegmentCell *c = m_cells[n];
        const CellDigitSettings &digits = settings.cellDigits(n);
        c->setZeroMode(digits.zeroMode);
        c->setShift(digits.shift);
        c->setFillZero(digits.fillZero);
        c->setBackColor(look.cellBackColor);
        c->setUnlitColor(look.unlitSegmentColor);
        c->setLitColor(look.litSegmentColor);
        // One space: the cell redraws blank under its restored settings.
        c->setValue(QStringLiteral(" "));
    }
    for (SevenSegmentCell *c : m_clockCells) {
        c->setBackColor(look.cellBackColor);
        c->setUnlitColor(look.unlitSegmentColor);
        c->setLitColor(look.litSegmentColor);
    }
    m_stopNameDisplay->setBackColor(look.stopNameBackColor);
    m_stopNameDisplay->setForeColor(look.stopNameDotColor);
}

void FareBoard::applyCellDigits(const Settings &settings)
{
    for (int n = 1; n <= boardlayout::kCells; ++n)
        setCellDigits(n, settings.cellDigits(n));
}

void FareBoard::setCellDigits(int n, const CellDigitSettings &digits)
{
    SevenSegmentCell *c = m_cells[n];
    const QVariant value = c->value();
    c->setShift(digits.shift);
    c->setFillZero(digits.fillZero);
    c->setZeroMode(digits.zeroMode);
    c->setValue(value);
}

void FareBoard::showDisplayCleared(bool cleared)
{
    if (cleared) {
        m_clockTimer->stop();
        m_clockCells[0]->setValue(QString());
        m_clockCells[1]->setValue(QString());
        return;
    }
    if (!m_clockCells[0]->isHidden())
        m_clockTimer->start();
}

void FareBoard::prepareCells()
{
    for (int n = 1; n <= boardlayout::kCells; ++n) {
        m_cells[n]->setFaceStyle(1);
        m_cells[n]->resetDigits(false);
    }
}

void FareBoard::preparePictures()
{
    setPicture(m_storedPictures[0]);
    m_storedPictures[1] = m_storedPictures[0];
    m_storedPictures[2] = m_storedPictures[0];
}

void FareBoard::setTicketNumberLabels(qint16 style, bool leadingZero)
{
    const auto report = [this](int number, const QString &description) {
        const QString nl = QStringLiteral("\r\n");
        const QString text = QStringLiteral("エラーです！") + nl + nl + QStringLiteral("コード：") +
                             QString::number(number) + nl + nl + QStringLiteral("内容：") + description + nl + nl +
                             QStringLiteral("モジュール：IniIO-SeirikenNumSet( )");
        modal::messageBox(this, text, modal::Buttons::Ok, modal::Icon::Critical, QStringLiteral("エラー！"));
    };
    try {
        QLabel *first = m_ticketLabels[1];
        const QString word = ticketlabels::firstLabelWord(style);
        if (ticketlabels::firstLabelUsesNumberFace(style)) {
            first->setFont(faces::font(faces::Face::TicketNumberFont, 10.0));
        } else {
            first->setFont(faces::font(faces::Face::PGothic, 10.0));
            first->setText(word);
        }
        for (const auto &[label, text] : ticketlabels::numberLabels(style, leadingZero))
            ticketLabel(label)->setText(text);
    } catch (const RtError &e) {
        report(e.number(), e.description());
    } catch (const std::bad_alloc &) {
        report(RtError::OutOfMemory, RtError::standardDescription(RtError::OutOfMemory));
    }
}

void FareBoard::createCells()
{
    for (int n = 0; n <= boardlayout::kCells; ++n) {
        auto *cell = new SevenSegmentCell(this);
        cell->setObjectName(QStringLiteral("Degit(%1)").arg(n));
        cell->readProperties(boardlayout::cellDesign(n));
        m_cells[n] = cell;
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
    const QFont font = faces::font(faces::Face::TicketNumberFont, boardlayout::kLabelPointSize);
    for (int n = 0; n <= boardlayout::kCells; ++n) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblSeiriNum(%1)").arg(n));
        label->setFont(font);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setAutoFillBackground(false);
        labelcolor::set(label, boardlayout::kLabelForeColor);
        m_ticketLabels[n] = label;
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

void FareBoard::createStopNameAndClock()
{
    m_stopNameDisplay = new StopNameDisplay(this);
    m_stopNameDisplay->setObjectName(QStringLiteral("ChimeiCtl"));
    m_stopNameDisplay->setGeometry(boardlayout::kStopNameRect);
    // The board's instance is restored from its designed properties: reading
    // them sets the viewport's appearance without resizing it (the setter
    // would, as the designer does).
    m_stopNameDisplay->readProperties(PropertyBag{{QStringLiteral("ForeColor"), boardlayout::kStopNameDotColor},
                                                  {QStringLiteral("Appearance"), boardlayout::kStopNameAppearance}});

    for (int i = 0; i < 2; ++i) {
        auto *cell = new SevenSegmentCell(this);
        cell->setObjectName(QStringLiteral("TimeDegit(%1)").arg(i));
        cell->readProperties(boardlayout::clockCellDesign(i));
        cell->move(boardlayout::clockCellRect(i).topLeft());
        cell->hide();
        m_clockCells[i] = cell;
    }

    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("Timer1"));
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &FareBoard::showClock);
}

SevenSegmentCell *FareBoard::cell(int n) const
{
    if (n < 0 || n > boardlayout::kCells)
        throw RtError(RtError::SubscriptOutOfRange);
    return m_cells[n];
}

QLabel *FareBoard::ticketLabel(int n) const
{
    if (n < 0 || n > boardlayout::kCells)
        throw RtError(RtError::SubscriptOutOfRange);
    return m_ticketLabels[n];
}

SevenSegmentCell *FareBoard::clockCell(int n) const
{
    if (n < 0 || n > 1)
        throw RtError(RtError::SubscriptOutOfRange);
    return m_clockCells[n];
}

QImage FareBoard::storedPicture(int index) const
{
    if (index < 0 || index > 2)
        throw RtError(RtError::SubscriptOutOfRange);
    return m_storedPictures[index];
}

void FareBoard::setStoredPicture(int index, const QImage &picture)
{
    if (index < 0 || index > 2)
        throw RtError(RtError::SubscriptOutOfRange);
    m_storedPictures[index] = picture;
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
    winshape::setWindowRegion(this, winshape::roundedRectRegion(0, 0, client.width(), client.height(), 1, 1));
}

void FareBoard::cellDoubleClicked(int index)
{
    SevenSegmentCell *cell = this->cell(index);
    if (!cell->userSettable())
        return;
    emit cellDialogOpen(true);
    const qint32 result = cell->openSettingsDialog();
    emit cellDialogOpen(false);
    if (result != 1)
        return;
    const CellDigitSettings digits{cell->shift(), cell->zeroMode(), cell->fillZero()};
    // Every cell takes what the dialog left in the clicked one, as far as its
    // own positions allow; the settings keep what each cell kept.
    std::array<CellDigitSettings, Settings::kCells> kept{};
    for (int n = 1; n <= boardlayout::kCells; ++n) {
        setCellDigits(n, digits);
        const SevenSegmentCell *c = m_cells[n];
        kept[static_cast<size_t>(n - 1)] = {c->shift(), c->zeroMode(), c->fillZero()};
    }
    if (m_settings)
        m_settings->setCellDigits(kept);
}

void FareBoard::showClock()
{
    const QString now = Clock::instance().now().toString(QStringLiteral("hh:mm:ss"));
    m_clockCells[0]->setValue(now.mid(0, 2).toDouble());
    m_clockCells[1]->setValue(now.mid(3, 2).toDouble());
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
