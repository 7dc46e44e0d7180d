#pragma once

#include "core/settings/Options.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <array>

class FarePhaseLamp;
class StopNameDisplay;
class SevenSegmentCell;
class QLabel;
class QTimer;
class Settings;
class Trip;
struct CellContent;
struct BoardView;
struct CellDigitSettings;
struct RestoredLook;
enum class FarePhase;

// The fare board: a borderless window that looks like the bus's fare display.
// A panel picture as background, fifty fare cells under fifty ticket-number
// labels, the stop-name display, two hidden clock cells and the clock timer.
// It shows what the trip and the settings hold; it decides nothing itself.
//
// It is shown at a whole-number zoom, every element drawn at it, or full
// screen on a monitor: at the largest zoom that fits, centred, the rest of
// the screen in a plain colour. Its right-click menu and its view keys
// (Ctrl+Plus, Ctrl+Minus, Ctrl+0, F11, Escape in full screen) change the
// settings' board view, which it then shows.
class FareBoard : public QWidget
{
    Q_OBJECT
public:
    explicit FareBoard(QWidget *parent = nullptr);
    ~FareBoard() override;

    // Shows the trip's cells, stop name, display clear and backlight and the
    // settings' display options, restored look, digit settings, board place
    // and scroll changes from now on; a double-click on a cell changes the
    // settings' digit settings of every cell.
    void showTrip(const Trip &trip, Settings &settings);

    // ---- what the board shows
    // Fare cell n shows content, under its own zero rules.
    void showCell(int n, const CellContent &content);
    // The display options: label texts, colours and visibility, the cells'
    // colours, the stop name's look, and the picture of the backlight state.
    void applyDisplayOptions(const Options &options, Backlight state);
    // The panel picture and the label colour of a backlight state. A picture
    // that cannot be shown is reported in a message box.
    void showBacklight(const Options &options, Backlight state);
    // The cells' digit settings and the colours a settings file restores:
    // every cell redrawn blank under them.
    void restoreLook(const RestoredLook &look, const Settings &settings);
    // Every cell takes the digit settings of the settings and draws its value again.
    void applyCellDigits(const Settings &settings);
    // Stops or restarts the clock for the display clear.
    void showDisplayCleared(bool cleared);
    // The lamp of alternating fares: hidden without alternation, lit in the other fares' phase.
    void showFarePhase(FareAlternation alternation, FarePhase phase);
    // The zoom, or full screen on the monitor of the view (the one the board
    // stands on when the view names none that is connected).
    void showBoardView(const BoardView &view);
    // The window over which the backlight's error box opens (the control
    // panel, whose button chose the state); the board itself without one.
    void setMessageOwner(QWidget *owner) { m_messageOwner = owner; }

    // ---- the start-up set-up
    // Every fare cell takes the face SegmentFontB and shows only unlit positions.
    void prepareCells();
    // Every picture store holds the built-in panel, which becomes the board's picture.
    void preparePictures();
    // Writes the label texts of a label style (0..11, -1 when none is chosen)
    // with or without a leading zero for numbers below 10, and label 1's face.
    // A failure ends it with a message; labels already written keep their texts.
    void setTicketNumberLabels(qint16 style, bool leadingZero);

    // Fare cells and labels 1..50 (index 0 exists, hidden); clock cells 0..1.
    // An index out of range raises run-time error 9.
    SevenSegmentCell *cell(int n) const;
    QLabel *ticketLabel(int n) const;
    SevenSegmentCell *clockCell(int n) const;
    StopNameDisplay *stopNameDisplay() const { return m_stopNameDisplay; }
    FarePhaseLamp *farePhaseLamp() const { return m_farePhaseLamp; }

    // The zoom shown now (in full screen the one that fits), whether the board
    // is full screen, and where the board stands inside its window.
    int zoom() const { return m_zoom; }
    bool shownFullScreen() const { return m_fullScreen; }
    QRect boardRect() const;
    QTimer *clockTimer() const { return m_clockTimer; }

    // The three picture stores (0..2), never shown; store 0 starts with the
    // built-in panel picture, 1 and 2 empty.
    QImage storedPicture(int index) const;
    void setStoredPicture(int index, const QImage &picture);

    // The background picture, drawn at the top-left at its own size: cut at
    // the right and bottom, or the rest left in the window's grey.
    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);

    // The board's left and top edges on the screen in twips (settings fields
    // 69, 70); in full screen those of its window before it.
    QPoint place() const;
    // Moves the board to the stored edges. A place where no part of the board
    // would be on any screen puts it at the primary screen's top-left corner.
    void moveToPlace(qint32 left, qint32 top);
    // The window region belongs to the window once set: nothing to release.
    void releaseRegion();
    // The start-up shape: a rectangle over the client area with corner
    // ellipses of 1 × 1 pixel becomes the window's region.
    void applyWindowShape();

    // Event handlers, public so that the tests can run them.
    void cellDoubleClicked(int index);
    void showClock();

    // The panel picture stored with the application (691 × 249).
    static QImage builtInPanelPicture();

signals:
    // The digit settings dialog of a cell is open: the other windows wait.
    void cellDialogOpen(bool open);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Every element at its designed place and size times the zoom, from the board's origin.
    void layOut();
    // A label's face as designed, shown at the zoom.
    void setLabelFont(int n, const QFont &designed);
    void createCells();
    void createLabels();
    void createStopNameAndClock();
    // Fare cell n takes the digit settings and draws its value again under them.
    void setCellDigits(int n, const CellDigitSettings &digits);

    std::array<SevenSegmentCell *, 51> m_cells{};
    std::array<QLabel *, 51> m_ticketLabels{};
    std::array<SevenSegmentCell *, 2> m_clockCells{};
    StopNameDisplay *m_stopNameDisplay = nullptr;
    FarePhaseLamp *m_farePhaseLamp = nullptr;
    QTimer *m_clockTimer = nullptr;
    std::array<QFont, 51> m_labelFonts; // as designed, before the zoom
    std::array<QImage, 3> m_storedPictures;
    Settings *m_settings = nullptr; // set by showTrip
    QPointer<QWidget> m_messageOwner;
    QImage m_picture;

    // Used only where the window system cannot move the window itself.
    bool m_ownDrag = false;
    QPoint m_dragOffset;

    int m_zoom = 1;       // shown now
    int m_windowZoom = 1; // of the board's own window, also while full screen
    bool m_fullScreen = false;
    bool m_shaped = false; // the start-up gave the window its region
    QPoint m_origin;       // the board's top-left corner in the window
    qint32 m_fullScreenColor = 0;
    QPoint m_windowedPos; // where the window stood before full screen
};
