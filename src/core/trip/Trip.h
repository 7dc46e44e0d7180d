#pragma once

#include "core/settings/Options.h"
#include "core/trip/FareAlternation.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <array>

class AnnouncementTape;
class Settings;
class SoundOutput;
class TicketPreview;

// What one fare cell shows: a value under the cell's zero rules, every
// segment lit (the lamp test), or nothing at all.
struct CellContent
{
    enum class Kind { Blank, Value, AllLit };
    Kind kind = Kind::Blank;
    QVariant value; // Kind::Value: a number, or a text such as the route as entered

    static CellContent blank() { return {}; }
    static CellContent allLit() { return {Kind::AllLit, {}}; }
    static CellContent of(const QVariant &v) { return {Kind::Value, v}; }

    friend bool operator==(const CellContent &, const CellContent &) = default;
};

// Which fares the cells show at the moment: the fares as stored (the adult
// cash fares), or, while fares alternate, the child or the IC-card fares.
enum class FarePhase { Regular, Child, Ic };

// The trip: the route set on the unit, the stop the bus stands at, and what
// the fare board shows for it. It takes the commands of the control panel
// (and of anything else that drives the unit), decides what each fare cell
// and the stop-name display show and which sound plays, and announces every
// change by a signal. The windows show its state; none of them decides it.
class Trip final : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCells = 50;
    // The lamp test's length, in milliseconds.
    static constexpr int kLampTestMs = 3000;
    // The stop-name display's text during the lamp test.
    static QString lampTestText();

    Trip(Settings &settings, SoundOutput &sound, AnnouncementTape &tape, TicketPreview &preview,
         QObject *parent = nullptr);

    // ---- the keypad: digits go to the route display after 系統, to the
    // section display after 区間 (and at the start)
    void pressDigit(int digit);
    void pressRouteKey();
    void pressSectionKey();
    const QString &routeDisplay() const { return m_routeDisplay; }
    const QString &sectionDisplay() const { return m_sectionDisplay; }
    bool routeEntryMode() const { return m_routeEntryMode; }
    // A digit chosen in the list panel's route lists or section lists: only a sound.
    void chooseRouteListDigit();
    void chooseSectionListDigit();

    // ---- the route setting ("リセット")
    // Loads the route, runs the lamp test and shows the starting stop. A
    // refusal is announced by refused(message); the route the board still
    // runs then stays.
    void setRoute(const QString &routeText, const QString &sectionText);
    // The same with the keypad's two displays.
    void setRouteFromKeypad();

    // ---- stepping, the tape and the display clear
    // Each command is taken only where the control panel lets it be used:
    // stepping and the display clear from the first lamp test on, the tape's
    // buttons while the tape is usable, and nothing of route entry, stepping,
    // the tape or the late-night fare while the display is cleared.
    void forward();
    void back();
    void tapeNext();
    void tapeBack();
    void tapeStop();
    void setDisplayCleared(bool cleared);
    void setLateNight(bool on);
    void setBacklight(Backlight backlight);

    // Shows row n of the route table: fares, information digits, the ticket
    // preview, then the stop name. Rows outside 1..301 show nothing.
    void showStop(int n);
    // Draws the stop name of the row at the cursor afresh (after the options
    // changed its look); a cleared display stays blank.
    void redrawStopName();

    // ---- state
    const QString &routeText() const { return m_routeText; }
    qint16 sectionNo() const { return m_sectionNo; }
    const QString &keptDate() const { return m_keptDate; }
    // The fare cells 1..50, as they show now.
    const CellContent &cell(int n) const;
    // What fare cell n shows in the phase of the fares as stored, and in the other phase.
    const CellContent &regularCell(int n) const;
    const CellContent &alternateCell(int n) const;
    const QString &stopName() const { return m_stopName; }
    bool displayCleared() const { return m_displayCleared; }
    // True once a route setting has reached the lamp test: stepping and the
    // display clear can then be used.
    bool steppingEnabled() const { return m_steppingEnabled; }
    // Whether the display clear locks route entry, stepping, the tape and the
    // late-night fare now, and whether the tape's buttons are taken now.
    bool entryLocked() const;
    bool tapeUsable() const;
    bool lampTestRunning() const { return m_lampTest; }
    Backlight backlight() const { return m_backlight; }
    // The row shown last (1-based), 0 before any.
    int shownRow() const { return m_shownRow; }

    // ---- alternating fares
    // The alternation of the stop shown, as the options stood when it was
    // shown (a later change shows at the next stop), and its phase now. The
    // phases run from each stop shown; the lamp test and the display clear
    // end them (the clear blanks both).
    FareAlternation alternation() const { return m_alternation; }
    FarePhase farePhase() const { return m_farePhase; }
    // Shows the phase due by now on the program's clock and sleeps until the
    // next change: the phase timer calls it.
    void advanceFarePhase();
    bool farePhaseTimerActive() const { return m_phaseTimer.isActive(); }
    // Milliseconds until the timer wakes, -1 when it is not running.
    int farePhaseTimerRemaining() const { return m_phaseTimer.remainingTime(); }

signals:
    void keypadChanged();
    void cellChanged(int n);
    void stopNameChanged(const QString &name);
    // A stop's fares are on the board (before its name, which may scroll for long).
    void stopShown(int row);
    void refused(const QString &message);
    void lampTestChanged(bool running);
    void steppingEnabledChanged(bool enabled);
    void displayClearedChanged(bool cleared);
    void backlightChanged(Backlight backlight);
    // The alternation or its phase changed (the cells that change with it
    // have their own cellChanged).
    void farePhaseChanged();

private:
    void setCell(int n, const CellContent &content);
    void setAllCells(const CellContent &content);
    // A fare cell whose other phase shows another value.
    void setFareCell(int n, const CellContent &regular, const CellContent &alternate);
    // Back to the fares as stored, the timer stopped; the cells are set afresh by the caller.
    void endFarePhases();
    void setStopName(const QString &name);
    void step(int direction);
    QString ticketDate() const;

    Settings &m_settings;
    SoundOutput &m_sound;
    AnnouncementTape &m_tape;
    TicketPreview &m_preview;

    QString m_routeDisplay;
    QString m_sectionDisplay;
    bool m_routeEntryMode = false;
    QString m_routeText;
    qint16 m_sectionNo = 1;
    QString m_keptDate;
    std::array<CellContent, kCells> m_cells{};          // the phase of the fares as stored
    std::array<CellContent, kCells> m_alternateCells{}; // the other phase
    FareAlternation m_alternation = FareAlternation::Off;
    FarePhase m_farePhase = FarePhase::Regular;
    bool m_phasesRunning = false;
    farealternation::PhaseClock m_phaseClock;
    QTimer m_phaseTimer;
    QString m_stopName;
    bool m_displayCleared = false;
    bool m_steppingEnabled = false;
    bool m_lampTest = false;
    Backlight m_backlight = Backlight::Off;
    int m_shownRow = 0;
    // Counts the displays begun on the board (stops shown, display clear),
    // so that a display interrupted by a later one leaves the board to it.
    quint32 m_displays = 0;
};
