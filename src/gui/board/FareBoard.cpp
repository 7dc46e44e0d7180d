/*
 * Builds the board window out of child widgets and keeps them in step with a trip and its settings
 * through signal connections. The constructor creates the elements and places them, and showTrip
 * then connects the change signals to the methods that pass new values on to the cells, labels,
 * stop-name display and lamp. Placement goes through layOut, which reads the shared zoom and
 * origin, so showBoardView sets both before it calls layOut. The way back is short: a settings
 * dialog opened from a cell is copied to the other fare cells and stored in the settings.
 */
#include "gui/board/FareBoard.h"

#include "core/board/BacklightPicture.h"
#include "core/board/BoardLayout.h"
#include "core/board/BoardZoom.h"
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
#include "gui/board/BoardViewKeys.h"
#include "gui/board/BoardViewMenu.h"
#include "gui/board/FarePhaseLamp.h"
#include "gui/board/LabelColor.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/platform/Modal.h"
#include "gui/platform/WindowShape.h"
#include "gui/stopname/StopNameDisplay.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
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

// The order matters: layOut reaches into the cells, labels, clock cells, stop-name display and
// lamp, so it runs after they are created. Only picture store 0 is filled here; the background
// picture itself stays null until preparePictures or showBacklight sets one.
FareBoard::FareBoard(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(boardlayout::kClientSize);
    createCells();
    createLabels();
    createStopNameAndClock();
    m_farePhaseLamp = new FarePhaseLamp(this);
    m_farePhaseLamp->hide();
    layOut();
    m_storedPictures[0] = builtInPanelPicture();
}

FareBoard::~FareBoard() = default;

// The lambdas hold trip and settings by reference, and m_settings keeps a pointer, so both objects
// must outlive their use by the board. Call it once: a second call would connect everything again
// and run each handler twice. Apart from the scroll values nothing is shown at once; the rest
// waits for the first signal.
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
    connect(&trip, &Trip::farePhaseChanged, this,
            [this, &trip] { showFarePhase(trip.alternation(), trip.farePhase()); });
    connect(&settings, &Settings::boardViewChanged, this, [this, &settings] { showBoardView(settings.boardView()); });
    // A monitor that comes or goes may be the one of the full screen.
    const auto showAgain = [this, &settings] {
        if (settings.boardView().fullScreen)
            showBoardView(settings.boardView());
    };
    connect(qApp, &QGuiApplication::screenAdded, this, showAgain);
    // Queued, so that the view is chosen again after Qt has finished removing the monitor, rather
    // than in the middle of the removal while windows are still tied to it.
    connect(qApp, &QGuiApplication::screenRemoved, this, showAgain, Qt::QueuedConnection);
    boardviewkeys::install(this, settings);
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

// Goes through cell(), so a number beyond the last cell raises an error instead of reading past
// the array. Blank and AllLit bypass the value and set the segments directly.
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

// Runs in one pass from labels to picture. A failure while writing label texts is reported inside
// setTicketNumberLabels and does not stop the colours, the stop name or the backlight from being
// applied.
void FareBoard::applyDisplayOptions(const Options &options, Backlight state)
{
    // Labels shown or hidden; hidden labels still get their texts and colour.
    for (int n = 1; n <= boardlayout::kCells; ++n)
        m_ticketLabels[n]->setVisible(options.ticketLabelsShown);
    setTicketNumberLabels(static_cast<qint16>(options.ticketLabelStyle), options.ticketLabelLeadingZero);
    // The backlight state's numeric value is the index into the label colours, and showBacklight
    // uses the same value for the picture stores, so the enum's order must match both.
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

// Errors are only noted in the try block and reported after it. If loading fails, setPicture is
// never reached and the previous picture stays, while the label colours still change to the new
// state.
void FareBoard::showBacklight(const Options &options, Backlight state)
{
    const auto index = static_cast<size_t>(state);
    int error = 0;
    try {
        const backlight::PictureChoice choice = backlight::pictureFor(options, state);
        switch (choice.source) {
        case backlight::PictureChoice::Source::BuiltIn:
            // Only stores 0 to 2 exist; a state whose number lies beyond them makes storedPicture
            // raise the subscript error, which is caught below like a failed load.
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
    // The box opens outside the catch blocks, so its event loop does not run while an exception is
    // being handled. The owner is a QPointer and turns null when that window is destroyed; the
    // board then takes its place.
    if (error != 0)
        modal::messageBox(m_messageOwner ? m_messageOwner.data() : this, backlight::errorText(error),
                          modal::Buttons::Ok, modal::Icon::Critical, QStringLiteral("エラー"));
    for (int n = 1; n <= boardlayout::kCells; ++n)
        labelcolor::set(m_ticketLabels[n], options.ticketLabelColors[index]);
}

// Digit settings come from the settings object and colours from the look. The value is set last,
// after the rules and colours it is drawn with. The clock cells take the colours alone and keep
// their digit rules and value.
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

// The value is fetched before the settings change and set again afterwards, so the same number is
// laid out anew under the new shift, fill and zero mode.
void FareBoard::setCellDigits(int n, const CellDigitSettings &digits)
{
    SevenSegmentCell *c = m_cells[n];
    const QVariant value = c->value();
    c->setShift(digits.shift);
    c->setFillZero(digits.fillZero);
    c->setZeroMode(digits.zeroMode);
    c->setValue(value);
}

// The timer stops before the clock cells are emptied, so no later tick writes the time back into
// them. After the clear ends the digits return with the next tick, up to a second later.
void FareBoard::showDisplayCleared(bool cleared)
{
    if (cleared) {
        m_clockTimer->stop();
        m_clockCells[0]->setValue(QString());
        m_clockCells[1]->setValue(QString());
        return;
    }
    // isHidden is true only for a cell that was itself hidden, not for one whose window is not
    // shown yet. The clock cells are created hidden, so the timer stays off until they have been
    // shown explicitly.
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
    // QImage shares its pixels until one copy is written to, so the board's picture and the three
    // stores cost no more memory than one picture.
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
        // The word is looked up before any label is touched, so if this lookup raises an error,
        // font and texts are all still as they were.
        const QString word = ticketlabels::firstLabelWord(style);
        // Label 1 switches between two faces. Here only the font changes and its text is left to
        // the loop below; in the other case the word is written at once. setLabelFont is used
        // rather than setFont so that the current zoom is kept.
        if (ticketlabels::firstLabelUsesNumberFace(style)) {
            setLabelFont(1, faces::font(faces::Face::TicketNumberFont, 10.0));
        } else {
            setLabelFont(1, faces::font(faces::Face::PGothic, 10.0));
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

// Slot 0 is created too, so that array index and cell number agree. It is hidden, gets no
// double-click connection and is skipped by the loops that start at 1.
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
        connect(cell, &SevenSegmentCell::doubleClicked, this, [this, n] { cellDoubleClicked(n); });
    }
}

void FareBoard::createLabels()
{
    const QFont font = faces::font(faces::Face::TicketNumberFont, boardlayout::kLabelPointSize);
    for (int n = 0; n <= boardlayout::kCells; ++n) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblSeiriNum(%1)").arg(n));
        // The unzoomed font is kept beside the label because layOut derives every zoomed size from
        // it.
        m_labelFonts[n] = font;
        label->setFont(font);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setAutoFillBackground(false);
        labelcolor::set(label, boardlayout::kLabelForeColor);
        m_ticketLabels[n] = label;
        if (n == 0) {
            // Label 0 gets its geometry here because layOut starts at label 1.
            label->setGeometry(QRect(QPoint(0, 0), boardlayout::kLabelSize));
            label->hide();
            continue;
        }
        label->setText(ticketlabels::numberText(n, false));
        // Labels lie beneath the cells: where a label's box reaches down over
        // the top rows of its cell, the cell is seen and takes the mouse.
        label->lower();
    }
}

void FareBoard::createStopNameAndClock()
{
    m_stopNameDisplay = new StopNameDisplay(this);
    m_stopNameDisplay->setObjectName(QStringLiteral("ChimeiCtl"));
    // The board's instance is restored from its designed properties: reading
    // them sets the viewport's appearance without resizing it (the setter
    // would, as the designer does).
    m_stopNameDisplay->readProperties(PropertyBag{{QStringLiteral("ForeColor"), boardlayout::kStopNameDotColor},
                                                  {QStringLiteral("Appearance"), boardlayout::kStopNameAppearance}});

    for (int i = 0; i < 2; ++i) {
        auto *cell = new SevenSegmentCell(this);
        cell->setObjectName(QStringLiteral("TimeDegit(%1)").arg(i));
        cell->readProperties(boardlayout::clockCellDesign(i));
        cell->hide();
        m_clockCells[i] = cell;
    }

    // The timer is only prepared here; showDisplayCleared starts it.
    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("Timer1"));
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &FareBoard::showClock);
}

// Index 0 is accepted and returns the hidden cell; negative numbers and numbers above kCells raise
// the error.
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

// In full screen pos() is the corner of the monitor, so the remembered window position is given
// instead. Otherwise saving the settings in full screen would lose the place of the window.
QPoint FareBoard::place() const
{
    const QPoint at = m_fullScreen ? m_windowedPos : pos();
    return QPoint(twips::fromPixels(at.x()), twips::fromPixels(at.y()));
}

void FareBoard::moveToPlace(qint32 left, qint32 top)
{
    QPoint place(twips::toPixels(left), twips::toPixels(top));
    // Measured with the window's own zoom, not the zoom shown now, which in full screen may be
    // larger and would give the wrong size.
    const QRect wanted(place, boardzoom::scaled(boardlayout::kClientSize, m_windowZoom));
    // Starts as true when there are no screens to compare with, so the stored place is then used
    // unchanged. One shared pixel is enough: a board 600 pixels wide at x = -599 still touches a
    // screen that begins at 0, while at -600 it is moved to the corner.
    bool onScreen = QGuiApplication::screens().isEmpty();
    for (const QScreen *screen : QGuiApplication::screens())
        onScreen = onScreen || screen->geometry().intersects(wanted);
    if (!onScreen && QGuiApplication::primaryScreen())
        place = QGuiApplication::primaryScreen()->geometry().topLeft();
    if (m_fullScreen)
        m_windowedPos = place; // where the window goes when full screen ends
    else
        move(place);
}

void FareBoard::releaseRegion() {}

// The flag is set before the full-screen test, so a shape requested in full screen is not lost:
// showBoardView calls this again when it returns to a window.
void FareBoard::applyWindowShape()
{
    // The designed shape, at the zoom; full screen the window is the whole screen.
    m_shaped = true;
    if (m_fullScreen)
        return;
    const QSize client = boardlayout::kClientSize;
    const QRegion designed = winshape::roundedRectRegion(0, 0, client.width(), client.height(), 1, 1);
    winshape::setWindowRegion(this, boardzoom::scaled(designed, m_zoom));
}

QRect FareBoard::boardRect() const
{
    return QRect(m_origin, boardzoom::scaled(boardlayout::kClientSize, m_zoom));
}

// Scales from the designed size every time, so zooms do not build on each other: 10 points become
// 20 at zoom 2 and 30 at zoom 3, not 60. pixelSize() is -1 for a font set in points, which is how
// the unit to scale is chosen.
void FareBoard::setLabelFont(int n, const QFont &designed)
{
    m_labelFonts[static_cast<size_t>(n)] = designed;
    QFont zoomed = designed;
    if (designed.pixelSize() > 0)
        zoomed.setPixelSize(designed.pixelSize() * m_zoom);
    else
        zoomed.setPointSizeF(designed.pointSizeF() * m_zoom);
    m_ticketLabels[static_cast<size_t>(n)]->setFont(zoomed);
}

// Needs m_zoom and m_origin to be current. A designed corner at (10, 20) with zoom 2 and origin
// (100, 50) lands at (120, 90). Cells and clock cells take only the corner, since their size
// follows from setZoom; the labels, the stop name and the lamp get the whole rectangle.
void FareBoard::layOut()
{
    const auto place = [this](const QRect &designed) {
        return boardzoom::scaled(designed, m_zoom).translated(m_origin);
    };
    for (int n = 1; n <= boardlayout::kCells; ++n) {
        m_cells[n]->setZoom(m_zoom);
        m_cells[n]->move(place(boardlayout::cellRect(n)).topLeft());
        m_ticketLabels[n]->setGeometry(place(boardlayout::labelRect(n)));
        setLabelFont(n, m_labelFonts[n]);
    }
    for (int i = 0; i < 2; ++i) {
        m_clockCells[i]->setZoom(m_zoom);
        m_clockCells[i]->move(place(boardlayout::clockCellRect(i)).topLeft());
    }
    m_stopNameDisplay->setZoom(m_zoom);
    m_stopNameDisplay->setGeometry(place(boardlayout::kStopNameRect));
    m_farePhaseLamp->setZoom(m_zoom);
    m_farePhaseLamp->setGeometry(place(boardlayout::kFarePhaseLampRect));
}

// The legend is set even while the lamp is hidden; with alternation off it falls to Child. Any
// phase other than Regular lights the lamp.
void FareBoard::showFarePhase(FareAlternation alternation, FarePhase phase)
{
    m_farePhaseLamp->setVisible(alternation != FareAlternation::Off);
    m_farePhaseLamp->setLegend(alternation == FareAlternation::Ic ? FarePhaseLamp::Legend::Ic
                                                                  : FarePhaseLamp::Legend::Child);
    m_farePhaseLamp->setLit(phase != FarePhase::Regular);
}

// A null target means window mode. In both branches the full-screen flag, zoom and origin are set
// before layOut and applyWindowShape, which read them. It may be called again in the same mode,
// for example when a monitor comes or goes.
void FareBoard::showBoardView(const BoardView &view)
{
    QScreen *target = nullptr;
    if (view.fullScreen) {
        for (QScreen *s : QGuiApplication::screens())
            if (s->name() == view.screenName)
                target = s;
        // A named monitor that is not connected does not cancel full screen: the board's current
        // monitor is used, or the primary one if it has none.
        if (!target)
            target = screen() ? screen() : QGuiApplication::primaryScreen();
    }
    m_fullScreenColor = view.fullScreenColor;
    // The window zoom is limited and remembered in full screen too, so moveToPlace can measure the
    // window while it is not showing.
    m_windowZoom = qBound(BoardView::kMinZoom, view.zoom, BoardView::kMaxZoom);
    if (target) {
        // Saved only on the way into full screen. A repeated call while already full screen would
        // otherwise overwrite the window's place with the monitor's corner.
        if (!m_fullScreen)
            m_windowedPos = pos();
        const QRect area = target->geometry();
        const boardzoom::FullScreenPlace fitted = boardzoom::fullScreenPlace(area);
        m_fullScreen = true;
        m_zoom = fitted.zoom;
        // Turns desktop coordinates into window coordinates: a monitor at (1920, 0) with the board
        // fitted at (2000, 60) gives the origin (80, 60).
        m_origin = fitted.board.topLeft() - area.topLeft();
        // The window region covers only the board's shape, so it has to go or the rest of the
        // screen would be cut away.
        clearMask();
        setFixedSize(area.size());
        layOut();
        setScreen(target);
        move(area.topLeft());
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        const bool wasFullScreen = m_fullScreen;
        m_fullScreen = false;
        m_zoom = m_windowZoom;
        m_origin = QPoint();
        if (wasFullScreen)
            setWindowState(windowState() & ~Qt::WindowFullScreen);
        setFixedSize(boardzoom::scaled(boardlayout::kClientSize, m_zoom));
        layOut();
        // The region was removed by full screen or still fits the former zoom, so it is made again
        // at the new one. This works only because m_fullScreen is already false; applyWindowShape
        // returns early otherwise.
        if (m_shaped)
            applyWindowShape();
        // Moved last, once the window has its normal state and size. The position is the one saved
        // on entry, or the one moveToPlace stored meanwhile.
        if (wasFullScreen)
            move(m_windowedPos);
    }
    update();
}

// The dialog call returns when the dialog has closed, and the two signals around it bracket that
// time for the other windows. Any result but 1 leaves the other cells and the settings untouched.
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
    // Copied out before the loop, because the loop also sets the clicked cell, and each cell has
    // to start from the same values rather than from what a previous cell kept.
    const CellDigitSettings digits{cell->shift(), cell->zeroMode(), cell->fillZero()};
    // Every cell takes what the dialog left in the clicked one, as far as its
    // own positions allow; the settings keep what each cell kept.
    std::array<CellDigitSettings, Settings::kCells> kept{};
    for (int n = 1; n <= boardlayout::kCells; ++n) {
        setCellDigits(n, digits);
        const SevenSegmentCell *c = m_cells[n];
        // The settings array starts at 0 and the cells at 1: cell 1 goes to slot 0, cell 50 to
        // slot 49. The values are read back from the cell, not taken from digits, since a cell may
        // have adjusted them.
        kept[static_cast<size_t>(n - 1)] = {c->shift(), c->zeroMode(), c->fillZero()};
    }
    // Before showTrip there are no settings; the cells then change on screen but nothing is
    // stored.
    if (m_settings)
        m_settings->setCellDigits(kept);
}

// Cuts hours and minutes out of the text by position: "09:05:30" gives "09" and "05", set as the
// numbers 9 and 5. The leading zero is gone by then, so showing one is up to the cell. The seconds
// are not used.
void FareBoard::showClock()
{
    const QString now = Clock::instance().now().toString(QStringLiteral("hh:mm:ss"));
    m_clockCells[0]->setValue(now.mid(0, 2).toDouble());
    m_clockCells[1]->setValue(now.mid(3, 2).toDouble());
}

QImage FareBoard::builtInPanelPicture()
{
    // Kept as raw pixels, uncompressed in the program's resources: nothing to
    // decode or copy at start-up, the picture is shown from them as they lie.
    static const QImage picture = [] {
        // The static is filled on the first call and shared afterwards. An image that views the
        // resource's bytes stays valid after this QResource object is gone, because the bytes
        // belong to the registered resource. Compressed data is unpacked into a temporary array,
        // so that path reads it instead of viewing it.
        const QResource raw(QStringLiteral(":/kestrova/panel.rgb32"));
        if (raw.compressionAlgorithm() == QResource::NoCompression)
            return rawpicture::view(QByteArrayView(raw.data(), raw.size()));
        return rawpicture::read(raw.uncompressedData());
    }();
    return picture;
}

// Painted from back to front: the full-screen colour, the window's grey under the board, then the
// picture. The grey remains visible wherever the picture is smaller than the board.
void FareBoard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect board = boardRect();
    if (m_fullScreen)
        p.fillRect(rect(), colors::toQColor(m_fullScreenColor));
    p.fillRect(board, palette().color(QPalette::Window));
    // A picture larger than the board is cut at the board's edges.
    p.setClipRect(board);
    pixelart::draw(p, board.topLeft(), m_picture, m_zoom);
}

void FareBoard::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Only the board's own surface drags; presses that reach here from a
    // label or the stop-name display stay where they are. A full screen
    // stays where it is.
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint()) || m_fullScreen)
        return;
    // The window system is asked first; only if it declines does the board follow the mouse
    // itself. The offset is the grip point inside the window: pressed at (500, 300) with the
    // window at (400, 250) it is (100, 50), so a mouse at (510, 300) puts the window at (410,
    // 250).
    if (winshape::startSystemMove(this))
        return;
    m_ownDrag = true;
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void FareBoard::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    // The button state is checked as well as the flag, so if a release never arrived the window
    // does not follow a mouse whose button is up.
    if (m_ownDrag && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
}

void FareBoard::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_ownDrag = false;
}

// Without settings there is no view to change, so no menu opens before showTrip. exec returns when
// the menu has closed, and the unique_ptr then deletes it; otherwise each right-click would leave
// a menu behind as a child of the board.
void FareBoard::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    if (!m_settings)
        return;
    const std::unique_ptr<QMenu> menu = boardviewmenu::make(this, *m_settings);
    menu->exec(event->globalPos());
}
