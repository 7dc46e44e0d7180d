#pragma once

#include "core/platform/RtError.h"
#include "core/settings/ExtraSettingsFile.h"
#include "core/settings/Options.h"
#include "core/settings/SettingsRecord.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>

// The control panel's state that is kept from one run to the next.
struct PanelState
{
    // The scroll bars' ranges; a settings file with a value outside them is refused.
    static constexpr qint32 kMinScrollSpeed = 1;
    static constexpr qint32 kMaxScrollSpeed = 2000;
    static constexpr qint32 kMinScrollRest = 0;
    static constexpr qint32 kMaxScrollRest = 3000;

    int hiddenEntryPanel = 0; // the entry panel last sent to the back: 0 the lists, 1 the keypad
    qint32 scrollSpeed = kMinScrollSpeed;
    qint32 scrollRest = kMinScrollRest; // milliseconds
    bool lateNight = false;
    bool previewOpen = false;

    friend bool operator==(const PanelState &, const PanelState &) = default;
};

// A window's place on the screen, its left and top edges in twips.
struct WindowPlace
{
    qint32 left = 0;
    qint32 top = 0;

    friend bool operator==(const WindowPlace &, const WindowPlace &) = default;
};

// What the settings load hands to the fare cells and the stop-name display
// before the options themselves are restored: the colours the file holds.
struct RestoredLook
{
    qint32 cellBackColor = 0;
    qint32 unlitSegmentColor = 0;
    qint32 litSegmentColor = 0;
    qint32 stopNameBackColor = 0;
    qint32 stopNameDotColor = 0;
};

// Every setting of the program, typed, for the whole run: the options, the
// control panel's state, the windows' places, the colour picker's custom
// colours and the fare cells' digit settings. Readers read it at the moment
// they act; each change is announced by a signal.
//
// The settings file is read once at start-up (load) and written once at quit
// (save). The load applies the file's fields in their order and stops at the
// first value the program refuses (error 380), keeping every value applied
// before it.
class Settings final : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCells = SettingsRecord::kCells;
    static constexpr int kCustomColors = SettingsRecord::kCustomColors;

    // Every setting at its start-up value; the fixed ticket date is the
    // clock's date of the day.
    explicit Settings(QObject *parent = nullptr);

    // ---- the options
    const Options &options() const { return m_options; }
    // Replaces the options (the options dialog's "OK"). The readers see the
    // new values at their next use; the board follows at applyDisplayOptions().
    void setOptions(const Options &options);
    // Carries the display options onto the board: labels, colours, the stop
    // name's look and the backlight's picture.
    void applyDisplayOptions();

    // ---- the control panel
    const PanelState &panel() const { return m_panel; }
    void setScrollSpeed(qint32 speed);
    void setScrollRest(qint32 ms);
    void setLateNight(bool on);
    void setPreviewOpen(bool open);
    void setHiddenEntryPanel(int panel);

    // ---- window places (kept up to date by the windows, saved at quit)
    WindowPlace panelPlace() const { return m_panelPlace; }
    void setPanelPlace(WindowPlace place) { m_panelPlace = place; }
    WindowPlace boardPlace() const { return m_boardPlace; }
    void setBoardPlace(WindowPlace place) { m_boardPlace = place; }

    // ---- the board's view: its zoom and full screen (kept in <model>.ini)
    const BoardView &boardView() const { return m_boardView; }
    // A zoom outside 1..4 is taken as the nearest of them.
    void setZoom(int zoom);
    // Full screen on the monitor of that name ("": the one the board stands
    // on), which is kept for the next start; and back to the board's window.
    void showFullScreen(const QString &screenName);
    void leaveFullScreen();
    void setFullScreenColor(qint32 color);

    // ---- the colour picker's custom colours, read and updated at every pick
    std::array<qint32, kCustomColors> &customColors() { return m_customColors; }
    const std::array<qint32, kCustomColors> &customColors() const { return m_customColors; }

    // ---- the fare cells' digit settings, cell n = 1..50 (others throw RtError 9),
    // as a fare cell keeps them (a zero mode of 4 or more is 0, the shift and
    // the zero fill within the cell's four positions)
    const CellDigitSettings &cellDigits(int n) const;
    // Gives every fare cell the same digit settings, as a fare cell keeps them.
    void setAllCellDigits(const CellDigitSettings &digits);
    // The digit settings of the fifty cells as they hold them (the board, after
    // the digit dialog: each cell keeps what its own positions allow).
    void setCellDigits(const std::array<CellDigitSettings, kCells> &digits);
    const std::array<CellDigitSettings, kCells> &allCellDigits() const { return m_cellDigits; }

    // ---- the settings file
    // The file image of every setting.
    SettingsRecord record() const;

    struct LoadResult
    {
        enum class Outcome { Loaded, NoFile, Failed };
        Outcome outcome = Outcome::Loaded;
        std::optional<RtError> error; // Failed: what stopped the load
    };
    // Reads the settings file and applies it, step by step (see the signals
    // below). A missing file, or a missing folder of it, is NoFile: every
    // start-up value stays and nothing is reported.
    LoadResult load();
    // The same with a record already read.
    LoadResult apply(const SettingsRecord &record);
    // Writes every setting to the settings file; a failure comes back as the
    // run-time error it is, and the file on disk then stays as it was.
    std::optional<RtError> save() const;

    // <model>.ini: the board's view and the alternating fares. The load reads
    // it, where the settings file's rules find it, and applies what is
    // usable; it returns the message that tells what was not (empty when
    // nothing was wrong, or there is no file). The save writes it where the
    // settings file goes, but only once there is something to keep: while no
    // file exists and every value is its default, nothing is written. It
    // returns the message of a failure, empty when there was none.
    QString loadExtraSettings();
    QString saveExtraSettings() const;
    ExtraSettings extraSettings() const { return {m_boardView, m_options.alternation}; }
    void applyExtraSettings(const ExtraSettings &extra);

    // The texts of the load's and the save's error boxes.
    static QString loadErrorText(const RtError &error);
    static QString saveErrorText(const RtError &error);

signals:
    void optionsChanged();
    void displayOptionsApplied();
    void scrollChanged();
    void lateNightChanged(bool on);
    void previewOpenChanged(bool open);
    void hiddenEntryPanelChanged(int panel);
    void cellDigitsChanged();
    void boardViewChanged();

    // The steps of the load, in this order: the cells' digit settings and the
    // file's colours; after the panel pictures' fields, the backlight's picture
    // chosen again; after the last option, the ticket plugin loaded; the
    // panel's and the board's places.
    void cellsRestored(const RestoredLook &look);
    void panelPicturesRestored();
    void ticketPluginRestored(const QString &path);
    void panelPlaceRestored(WindowPlace place);
    void boardPlaceRestored(WindowPlace place);

private:
    void applyOptionField(const OptionsBlock &block, int number);
    void applyPanelBlock(const PanelBlock &block);

    Options m_options;
    PanelState m_panel;
    WindowPlace m_panelPlace;
    WindowPlace m_boardPlace;
    BoardView m_boardView;
    std::array<qint32, kCustomColors> m_customColors{};
    std::array<CellDigitSettings, kCells> m_cellDigits{};
};

// The options as the settings file stores them, and back. fromBlock applies
// field number (1..61) of block to options as the file's load does: a list
// position beyond its list or a check state other than 0 and 1 throws RtError
// 380 and changes nothing; an option button given -1 becomes its group's
// choice, one given 0 while chosen leaves its group without a choice.
OptionsBlock toBlock(const Options &options);
void applyOptionsBlockField(Options &options, const OptionsBlock &block, int number);
