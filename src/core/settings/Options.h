#pragma once

#include "core/platform/Color.h"

#include <QString>
#include <QtGlobal>

#include <array>

// Every option of the options dialog as a named, typed field with its
// start-up value. The readers (the trip, the tape, the board, the panel)
// read the options at the moment they act; the options dialog shows them and
// writes them back when it is left with "OK".
//
// A group of option buttons is one field here: the button that is selected,
// or None when a settings file selected none of them. Lists keep the index of
// the chosen item (-1 for none), as the lists in the dialog do.

// The board's three backlight states, which index the label colours and the
// panel pictures.
enum class Backlight { Off = 0, On1 = 1, On2 = 2 };
constexpr int kBacklightStates = 3;

// Where the panel pictures come from: the built-in ones for every state, or a
// choice for each state.
enum class PanelPictureRule { None, Automatic, Individual };
enum class PictureSource { None, BuiltIn, UserFile };

// Which step sound plays: always the same one, or one chosen by the value (1
// to 3) of a data column of the stop stepped to.
enum class StepSoundRule { None, Always, ByDataColumn };
// Which sound plays before an announcement: always the same one, or one
// chosen by the announcement's sound flag (1 to 3).
enum class PreAnnouncementRule { None, Always, ByFlag };
// A sound played to its end before what follows it (the fares change, the
// announcement starts), or played meanwhile.
enum class Playback { None, ToTheEnd, Meanwhile };

// The date printed on the ticket: the date of each drawing, the date kept from
// the last route setting, or a fixed date.
enum class TicketDateRule { None, EachDrawing, KeptAtRouteSetting, Fixed };

// A value shown in a fare cell over the fare: whether it is shown, and the
// cell as a list index (0 is cell 1).
struct InfoDigit
{
    bool shown = false;
    int cellIndex = 0;

    // The cell 1..50, or 0 when the list has no choice.
    int cell() const { return cellIndex >= 0 && cellIndex < 50 ? cellIndex + 1 : 0; }

    friend bool operator==(const InfoDigit &, const InfoDigit &) = default;
};

// Alternating fares: the cells show the fare as stored for one period, then
// the child fare or the IC-card fare for one period, and so on.
enum class FareAlternation { Off, Child, Ic };
// The child fare is half the fare, rounded up to whole tens of yen (as the
// board's caption 小児半額（但し端数は10円単位に切り上げ） says) or to whole yen.
enum class ChildFareRounding { UpToTenYen, UpToOneYen };

struct AlternationOptions
{
    static constexpr int kMinPeriodSeconds = 1;
    static constexpr int kMaxPeriodSeconds = 10;
    static constexpr int kCells = 50;
    static constexpr int kMinIcFirstColumn = 1;
    static constexpr int kMaxIcFirstColumn = 101; // its fifty columns end at data column 150

    FareAlternation fares = FareAlternation::Off;
    int periodSeconds = 3; // each phase's length
    ChildFareRounding childRounding = ChildFareRounding::UpToTenYen;
    // The data column of fare cell 1's IC fare: cell k reads column icFirstColumn + k - 1.
    int icFirstColumn = 101;

    friend bool operator==(const AlternationOptions &, const AlternationOptions &) = default;
};

struct Options
{
    // ---- folders
    QString fareFolder; // the fare data files (<route>.hy3); empty: the current folder
    QString tapeFolder; // the announcement files (<route>tp.csv)

    // ---- ticket-number labels and panel pictures
    bool ticketLabelsShown = true;
    // The labels' colour in each backlight state.
    std::array<qint32, kBacklightStates> ticketLabelColors{colors::rgb(255, 255, 255), colors::rgb(192, 255, 192),
                                                           colors::rgb(255, 192, 128)};
    int ticketLabelStyle = 0; // 0..11
    bool ticketLabelLeadingZero = false;
    PanelPictureRule panelPictureRule = PanelPictureRule::Automatic;
    std::array<PictureSource, kBacklightStates> panelPictureSources{PictureSource::BuiltIn, PictureSource::BuiltIn,
                                                                    PictureSource::BuiltIn};
    std::array<QString, kBacklightStates> panelPictureFiles;

    // ---- seven-segment cells and information digits
    qint32 cellBackColor = colors::rgb(128, 128, 128);
    qint32 unlitSegmentColor = colors::rgb(150, 150, 150);
    qint32 litSegmentColor = colors::rgb(248, 210, 114);
    InfoDigit stopOrderDigit;       // the stop's place in the route
    bool stopOrderFromZero = false; // counted from 0 instead of 1
    InfoDigit ticketNumberDigit;    // the stop's ticket number
    InfoDigit routeNumberDigit;     // the route as entered
    InfoDigit dataColumnDigit;      // the value of a data column
    int dataColumnIndex = 0;        // that column as a list index (0 is column 1)

    // ---- stop-name display
    qint32 stopNameBackColor = colors::rgb(128, 128, 128);
    qint32 stopNameDotColor = colors::rgb(255, 255, 0);
    int stopNameFontMode = -1; // 0..4, -1 when none is chosen
    bool stopNameBold = false;

    // ---- sounds (an empty path plays nothing)
    QString routeSettingSound; // at a route setting, and at a choice in the section lists
    QString resetSound;        // at every keypad key, and at a choice in the route lists
    StepSoundRule stepSoundRule = StepSoundRule::Always;
    Playback stepSoundPlayback = Playback::Meanwhile;
    QString stepSound;
    int stepSoundColumnIndex = 0;                   // list index, 0 is data column 1
    std::array<QString, 3> stepSoundsByColumnValue; // for the values 1, 2, 3
    PreAnnouncementRule preAnnouncementRule = PreAnnouncementRule::Always;
    Playback preAnnouncementPlayback = Playback::ToTheEnd;
    QString preAnnouncementSound;
    std::array<QString, 3> preAnnouncementSoundsByFlag; // for the flags 1, 2, 3

    // ---- ticket preview
    bool ticketPreviewUsed = false;
    QString ticketPluginFile;
    TicketDateRule ticketDateRule = TicketDateRule::EachDrawing;
    QString fixedTicketDate; // "yyyy/mm/dd"; at start-up the date of the day

    // ---- alternating fares (kept in <model>.ini: the settings file's layout has no room for them)
    AlternationOptions alternation;

    friend bool operator==(const Options &, const Options &) = default;
};

// The number of items in each list of the options dialog, which bound what a
// list field can hold.
namespace optionlists {
constexpr int kTicketLabelStyles = 12;
constexpr int kCells = 50;
constexpr int kDataColumns = 150;
constexpr int kStopNameFontModes = 5;
} // namespace optionlists
