#pragma once

#include "core/platform/Color.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <QtGlobal>

#include <array>

// Every value the program keeps from one run to the next, in the order and
// with the types of the settings file. The number in each comment is the
// field's number, by which the rest of the program names an option.
//
// Types in the file: text (unsigned 16-bit byte count, then Shift-JIS bytes),
// check (0 unticked, 1 ticked), option (-1 selected, 0 not), list (0-based
// index, -1 for none): all three signed 16-bit; colour (32-bit, 0x00BBGGRR).

// Blocks 1 to 6: the options of the options dialog.
struct OptionsBlock
{
    // Block 1, folders
    QString fareFolder; // 1
    QString tapeFolder; // 2
    // Block 2, panel and ticket-number labels
    qint16 ticketLabelsShown = 1;                            // 3
    qint32 ticketLabelColorOff = colors::rgb(255, 255, 255); // 4
    qint32 ticketLabelColorOn1 = colors::rgb(192, 255, 192); // 5
    qint32 ticketLabelColorOn2 = colors::rgb(255, 192, 128); // 6
    qint16 ticketLabelStyle = 0;                             // 7
    qint16 ticketLabelLeadingZero = 0;                       // 8
    qint16 panelAutomatic = -1;                              // 9
    qint16 panelIndividual = 0;                              // 10
    qint16 panelOffBuiltIn = -1;                             // 11
    qint16 panelOffUser = 0;                                 // 12
    qint16 panelOn1BuiltIn = -1;                             // 13
    qint16 panelOn1User = 0;                                 // 14
    qint16 panelOn2BuiltIn = -1;                             // 15
    qint16 panelOn2User = 0;                                 // 16
    QString panelOffFile;                                    // 17
    QString panelOn1File;                                    // 18
    QString panelOn2File;                                    // 19
    // Block 3, digit parts and information digits
    qint32 cellBackColor = colors::rgb(128, 128, 128); // 20
    qint32 unlitColor = colors::rgb(150, 150, 150);    // 21
    qint32 litColor = colors::rgb(248, 210, 114);      // 22
    qint16 infoStopOrder = 0;                          // 23
    qint16 infoStopOrderCell = 0;                      // 24
    qint16 infoStopOrderFromZero = 0;                  // 25
    qint16 infoTicketNumber = 0;                       // 26
    qint16 infoTicketNumberCell = 0;                   // 27
    qint16 infoRoute = 0;                              // 28
    qint16 infoRouteCell = 0;                          // 29
    qint16 infoColumn = 0;                             // 30
    qint16 infoColumnColumn = 0;                       // 31, the data column before its cell
    qint16 infoColumnCell = 0;                         // 32
    // Block 4, stop-name display
    qint32 stopNameBackColor = colors::rgb(128, 128, 128); // 33
    qint32 stopNameDotColor = colors::rgb(255, 255, 0);    // 34
    qint16 stopNameFontMode = -1;                          // 35
    qint16 stopNameBold = 0;                               // 36
    // Block 5, sounds
    QString routeSettingSound;      // 37
    QString resetSound;             // 38
    qint16 stepSoundAlways = -1;    // 39
    qint16 stepSoundByColumn = 0;   // 40
    qint16 stepSoundToEnd = 0;      // 41
    qint16 stepSoundMeanwhile = -1; // 42
    QString stepSound;              // 43
    qint16 stepSoundColumn = 0;     // 44
    QString stepSound1;             // 45
    QString stepSound2;             // 46
    QString stepSound3;             // 47
    qint16 preSoundAlways = -1;     // 48
    qint16 preSoundByFlag = 0;      // 49
    qint16 preSoundToEnd = -1;      // 50
    qint16 preSoundMeanwhile = 0;   // 51
    QString preSound;               // 52
    QString preSound1;              // 53
    QString preSound2;              // 54
    QString preSound3;              // 55
    // Block 6, ticket preview
    qint16 ticketPreviewUsed = 0;      // 56
    QString ticketPluginPath;          // 57
    qint16 ticketDateEachDrawing = -1; // 58
    qint16 ticketDateKept = 0;         // 59
    qint16 ticketDateFixed = 0;        // 60
    QString fixedDate;                 // 61, "yyyy/mm/dd"; start-up: the date of the day

    friend bool operator==(const OptionsBlock &, const OptionsBlock &) = default;
};

// Block 7: the control panel.
struct PanelBlock
{
    qint16 hiddenEntryPanel = 0; // 62 the entry panel last sent to the back, 0 or 1
    qint32 scrollSpeed = 1;      // 63
    qint32 scrollRest = 0;       // 64
    qint16 lateNight = 0;        // 65 (check)
    qint16 previewOpen = 0;      // 66 (check)
    qint32 left = 0;             // 67 twips
    qint32 top = 0;              // 68 twips

    friend bool operator==(const PanelBlock &, const PanelBlock &) = default;
};

// Block 8: the fare board.
struct BoardBlock
{
    qint32 left = 0; // 69 twips
    qint32 top = 0;  // 70 twips

    friend bool operator==(const BoardBlock &, const BoardBlock &) = default;
};

// One record of block 11: a fare cell's digit settings, in file order.
struct CellDigitSettings
{
    qint16 shift = 0;
    qint16 zeroMode = 0;
    qint16 fillZero = 0;

    // The digit positions of a fare cell.
    static constexpr qint16 kFareCellDigits = 4;

    // What a cell of digitCount positions keeps of the values it is given: a
    // zero mode of 4 or more is 0; the shift lies between 0 and the last
    // position; the zero fill is at most the positions.
    static qint16 keptZeroMode(qint16 zeroMode) { return zeroMode >= 4 ? qint16(0) : zeroMode; }
    static qint16 keptShift(qint16 shift, qint16 digitCount)
    {
        return static_cast<qint16>(qMax(qMin<int>(shift, digitCount - 1), 0));
    }
    static qint16 keptFillZero(qint16 fillZero, qint16 digitCount) { return qMin(fillZero, digitCount); }
    CellDigitSettings keptBy(qint16 digitCount) const
    {
        return {keptShift(shift, digitCount), keptZeroMode(zeroMode), keptFillZero(fillZero, digitCount)};
    }

    friend bool operator==(const CellDigitSettings &, const CellDigitSettings &) = default;
};

struct SettingsRecord
{
    static constexpr int kCustomColors = 17;
    static constexpr int kCells = 50;

    OptionsBlock options;                             // blocks 1-6, fields 1-61
    PanelBlock panel;                                 // block 7, fields 62-68
    BoardBlock board;                                 // block 8, fields 69-70
    std::array<qint32, kCustomColors> customColors{}; // block 9, field 71, all black at start
    qint16 cellCount = kCells;                        // block 10, field 72: written as 50, ignored on reading
    std::array<CellDigitSettings, kCells> cells{};    // block 11, field 73, cell(1) first

    // Cell record of cell(n), n = 1..50; any other n throws RtError 9.
    CellDigitSettings &cell(int n);
    const CellDigitSettings &cell(int n) const;

    // The start-up values, with the fixed date set to the clock's date of the day.
    static SettingsRecord startup();

    friend bool operator==(const SettingsRecord &, const SettingsRecord &) = default;
};

// The one list of the fields, in file order.
enum class FieldType {
    Text,        // unsigned 16-bit byte count + Shift-JIS bytes
    Check,       // 16-bit, 0 or 1
    Option,      // 16-bit, -1 selected, 0 not
    List,        // 16-bit, 0-based index, -1 none
    Colour,      // 32-bit, 0x00BBGGRR
    Int16,       // 16-bit
    Int32,       // 32-bit
    ColourArray, // 17 colours (field 71)
    CellArray,   // 50 cell records of three 16-bit numbers (field 73)
};

// Calls v(number, type, name, member) for every field in file order; member is
// a reference into r of type QString, qint16, qint32, the colour array or the
// cell array. Record may be const. This is the only place of the field order:
// the file, the table below and the options' load and save all follow it.
template <class Record, class Visitor> void visitSettingsFields(Record &r, Visitor &&v)
{
    auto &o = r.options;
    v(1, FieldType::Text, "fareFolder", o.fareFolder);
    v(2, FieldType::Text, "tapeFolder", o.tapeFolder);
    v(3, FieldType::Check, "ticketLabelsShown", o.ticketLabelsShown);
    v(4, FieldType::Colour, "ticketLabelColorOff", o.ticketLabelColorOff);
    v(5, FieldType::Colour, "ticketLabelColorOn1", o.ticketLabelColorOn1);
    v(6, FieldType::Colour, "ticketLabelColorOn2", o.ticketLabelColorOn2);
    v(7, FieldType::List, "ticketLabelStyle", o.ticketLabelStyle);
    v(8, FieldType::Check, "ticketLabelLeadingZero", o.ticketLabelLeadingZero);
    v(9, FieldType::Option, "panelAutomatic", o.panelAutomatic);
    v(10, FieldType::Option, "panelIndividual", o.panelIndividual);
    v(11, FieldType::Option, "panelOffBuiltIn", o.panelOffBuiltIn);
    v(12, FieldType::Option, "panelOffUser", o.panelOffUser);
    v(13, FieldType::Option, "panelOn1BuiltIn", o.panelOn1BuiltIn);
    v(14, FieldType::Option, "panelOn1User", o.panelOn1User);
    v(15, FieldType::Option, "panelOn2BuiltIn", o.panelOn2BuiltIn);
    v(16, FieldType::Option, "panelOn2User", o.panelOn2User);
    v(17, FieldType::Text, "panelOffFile", o.panelOffFile);
    v(18, FieldType::Text, "panelOn1File", o.panelOn1File);
    v(19, FieldType::Text, "panelOn2File", o.panelOn2File);
    v(20, FieldType::Colour, "cellBackColor", o.cellBackColor);
    v(21, FieldType::Colour, "unlitColor", o.unlitColor);
    v(22, FieldType::Colour, "litColor", o.litColor);
    v(23, FieldType::Check, "infoStopOrder", o.infoStopOrder);
    v(24, FieldType::List, "infoStopOrderCell", o.infoStopOrderCell);
    v(25, FieldType::Check, "infoStopOrderFromZero", o.infoStopOrderFromZero);
    v(26, FieldType::Check, "infoTicketNumber", o.infoTicketNumber);
    v(27, FieldType::List, "infoTicketNumberCell", o.infoTicketNumberCell);
    v(28, FieldType::Check, "infoRoute", o.infoRoute);
    v(29, FieldType::List, "infoRouteCell", o.infoRouteCell);
    v(30, FieldType::Check, "infoColumn", o.infoColumn);
    v(31, FieldType::List, "infoColumnColumn", o.infoColumnColumn);
    v(32, FieldType::List, "infoColumnCell", o.infoColumnCell);
    v(33, FieldType::Colour, "stopNameBackColor", o.stopNameBackColor);
    v(34, FieldType::Colour, "stopNameDotColor", o.stopNameDotColor);
    v(35, FieldType::List, "stopNameFontMode", o.stopNameFontMode);
    v(36, FieldType::Check, "stopNameBold", o.stopNameBold);
    v(37, FieldType::Text, "routeSettingSound", o.routeSettingSound);
    v(38, FieldType::Text, "resetSound", o.resetSound);
    v(39, FieldType::Option, "stepSoundAlways", o.stepSoundAlways);
    v(40, FieldType::Option, "stepSoundByColumn", o.stepSoundByColumn);
    v(41, FieldType::Option, "stepSoundToEnd", o.stepSoundToEnd);
    v(42, FieldType::Option, "stepSoundMeanwhile", o.stepSoundMeanwhile);
    v(43, FieldType::Text, "stepSound", o.stepSound);
    v(44, FieldType::List, "stepSoundColumn", o.stepSoundColumn);
    v(45, FieldType::Text, "stepSound1", o.stepSound1);
    v(46, FieldType::Text, "stepSound2", o.stepSound2);
    v(47, FieldType::Text, "stepSound3", o.stepSound3);
    v(48, FieldType::Option, "preSoundAlways", o.preSoundAlways);
    v(49, FieldType::Option, "preSoundByFlag", o.preSoundByFlag);
    v(50, FieldType::Option, "preSoundToEnd", o.preSoundToEnd);
    v(51, FieldType::Option, "preSoundMeanwhile", o.preSoundMeanwhile);
    v(52, FieldType::Text, "preSound", o.preSound);
    v(53, FieldType::Text, "preSound1", o.preSound1);
    v(54, FieldType::Text, "preSound2", o.preSound2);
    v(55, FieldType::Text, "preSound3", o.preSound3);
    v(56, FieldType::Check, "ticketPreviewUsed", o.ticketPreviewUsed);
    v(57, FieldType::Text, "ticketPluginPath", o.ticketPluginPath);
    v(58, FieldType::Option, "ticketDateEachDrawing", o.ticketDateEachDrawing);
    v(59, FieldType::Option, "ticketDateKept", o.ticketDateKept);
    v(60, FieldType::Option, "ticketDateFixed", o.ticketDateFixed);
    v(61, FieldType::Text, "fixedDate", o.fixedDate);
    auto &c = r.panel;
    v(62, FieldType::Int16, "hiddenEntryPanel", c.hiddenEntryPanel);
    v(63, FieldType::Int32, "scrollSpeed", c.scrollSpeed);
    v(64, FieldType::Int32, "scrollRest", c.scrollRest);
    v(65, FieldType::Check, "lateNight", c.lateNight);
    v(66, FieldType::Check, "previewOpen", c.previewOpen);
    v(67, FieldType::Int32, "panelLeft", c.left);
    v(68, FieldType::Int32, "panelTop", c.top);
    v(69, FieldType::Int32, "boardLeft", r.board.left);
    v(70, FieldType::Int32, "boardTop", r.board.top);
    v(71, FieldType::ColourArray, "customColors", r.customColors);
    v(72, FieldType::Int16, "cellCount", r.cellCount);
    v(73, FieldType::CellArray, "cells", r.cells);
}

// A field as a row of a table, for code that walks the options by number.
struct SettingsField
{
    int number;
    FieldType type;
    const char *name;
    int fixedBytes; // bytes in the file, the text's count only for a text
};

constexpr int kSettingsFieldCount = 73;
constexpr int kOptionFieldCount = 61; // fields 1..61 are the options dialog's
constexpr int kSettingsFixedBytes = 538;

// All 73 fields in file order (index 0 is field 1).
const QVector<SettingsField> &settingsFields();
// Field number n (1..73); any other n throws RtError 9.
const SettingsField &settingsField(int number);

// The value of a single field 1..70: a QString for a text, an int otherwise.
// Fields 71 and 73 (arrays) and numbers outside 1..73 throw RtError 9.
QVariant settingsFieldValue(const SettingsRecord &r, int number);
// Sets a single field 1..70 from a QString or a number; a number outside the
// field's type throws RtError 6, a text that is no number 13, an array field
// or an unknown number 9.
void setSettingsFieldValue(SettingsRecord &r, int number, const QVariant &value);

namespace settingsio {
// The program-wide settings record, holding the start-up values until the
// settings are loaded.
SettingsRecord &settingsRecord();
} // namespace settingsio
