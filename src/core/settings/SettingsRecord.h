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
struct OptionInfoBlock
{
    // Block 1, folders
    QString FareDataDir; // 1  Text2(0)
    QString TapeDataDir; // 2  Text2(1)
    // Block 2, panel and ticket-number labels
    qint16 ShowSeiriNum = 1;                              // 3  Check1
    qint32 SeiriNumColorOff = colors::rgb(255, 255, 255); // 4  Command5(0)
    qint32 SeiriNumColorOn1 = colors::rgb(192, 255, 192); // 5  Command5(1)
    qint32 SeiriNumColorOn2 = colors::rgb(255, 192, 128); // 6  Command5(2)
    qint16 SeiriNumStyle = 0;                             // 7  Combo2
    qint16 SeiriNumLeadingZero = 0;                       // 8  Check2
    qint16 PanelAuto = -1;                                // 9  Option3(0)
    qint16 PanelIndividual = 0;                           // 10 Option3(1)
    qint16 PanelOffBuiltIn = -1;                          // 11 Option3(7)
    qint16 PanelOffUser = 0;                              // 12 Option3(6)
    qint16 PanelOn1BuiltIn = -1;                          // 13 Option3(3)
    qint16 PanelOn1User = 0;                              // 14 Option3(2)
    qint16 PanelOn2BuiltIn = -1;                          // 15 Option3(4)
    qint16 PanelOn2User = 0;                              // 16 Option3(5)
    QString PanelOffFile;                                 // 17 txtSelectPanel(0)
    QString PanelOn1File;                                 // 18 txtSelectPanel(1)
    QString PanelOn2File;                                 // 19 txtSelectPanel(2)
    // Block 3, digit parts and information digits
    qint32 DegitBackColor = colors::rgb(128, 128, 128); // 20 Command8(0)
    qint32 BaseForeColor = colors::rgb(150, 150, 150);  // 21 Command8(1)
    qint32 DegitForeColor = colors::rgb(248, 210, 114); // 22 Command8(2)
    qint16 InfoStopOrder = 0;                           // 23 Check3(0)
    qint16 InfoStopOrderCell = 0;                       // 24 Combo4(0)
    qint16 InfoStopOrderFromZero = 0;                   // 25 Check3(4)
    qint16 InfoSeiriNum = 0;                            // 26 Check3(1)
    qint16 InfoSeiriNumCell = 0;                        // 27 Combo4(1)
    qint16 InfoRoute = 0;                               // 28 Check3(2)
    qint16 InfoRouteCell = 0;                           // 29 Combo4(2)
    qint16 InfoColumn = 0;                              // 30 Check3(3)
    qint16 InfoColumnColumn = 0;                        // 31 Combo4(4), the data column before its cell
    qint16 InfoColumnCell = 0;                          // 32 Combo4(3)
    // Block 4, stop-name display
    qint32 ChimeiBackColor = colors::rgb(128, 128, 128); // 33 Command9(0)
    qint32 ChimeiForeColor = colors::rgb(255, 255, 0);   // 34 Command9(1)
    qint16 ChimeiFontMode = -1;                          // 35 Combo3
    qint16 ChimeiBold = 0;                               // 36 Check4
    // Block 5, sounds
    QString SoundRouteSet;        // 37 txtSelectSound(0)
    QString SoundReset;           // 38 txtSelectSound(1)
    qint16 StepSoundFixed = -1;   // 39 Option2(0)
    qint16 StepSoundByColumn = 0; // 40 Option2(1)
    qint16 StepSoundSync = 0;     // 41 Option6(0)
    qint16 StepSoundAsync = -1;   // 42 Option6(1)
    QString StepSound;            // 43 txtSelectSound(7)
    qint16 StepSoundColumn = 0;   // 44 Combo1
    QString StepSound1;           // 45 txtSelectSound(8)
    QString StepSound2;           // 46 txtSelectSound(9)
    QString StepSound3;           // 47 txtSelectSound(10)
    qint16 PreSoundFixed = -1;    // 48 Option2(2)
    qint16 PreSoundByFlag = 0;    // 49 Option2(3)
    qint16 PreSoundSync = -1;     // 50 Option7(0)
    qint16 PreSoundAsync = 0;     // 51 Option7(1)
    QString PreSound;             // 52 txtSelectSound(3)
    QString PreSound1;            // 53 txtSelectSound(4)
    QString PreSound2;            // 54 txtSelectSound(5)
    QString PreSound3;            // 55 txtSelectSound(6)
    // Block 6, ticket preview
    qint16 UseSeiriPrev = 0;      // 56 chkUseSeiriPrev
    QString SeiriPlgPath;         // 57 txtSeiriPlgDir
    qint16 TicketDateSystem = -1; // 58 Option4(0)
    qint16 TicketDateKept = 0;    // 59 Option4(1)
    qint16 TicketDateFixed = 0;   // 60 Option4(2)
    QString FixedDate;            // 61 Label10, "yyyy/mm/dd"; start-up: the date of the day

    friend bool operator==(const OptionInfoBlock &, const OptionInfoBlock &) = default;
};

// Block 7: the control panel.
struct CtrlDataInfoBlock
{
    qint16 HiddenPanel = 0;     // 62 the entry panel last sent to the back, 0 or 1
    qint32 ScrollSpeed = 1;     // 63 HScroll1(0)
    qint32 ScrollStartWait = 0; // 64 HScroll1(1)
    qint16 LateNight = 0;       // 65 Check2 (check)
    qint16 PreviewOpen = 0;     // 66 Check4 (check)
    qint32 Left = 0;            // 67 twips
    qint32 Top = 0;             // 68 twips

    friend bool operator==(const CtrlDataInfoBlock &, const CtrlDataInfoBlock &) = default;
};

// Block 8: the fare board.
struct FormInfoBlock
{
    qint32 Left = 0; // 69 twips
    qint32 Top = 0;  // 70 twips

    friend bool operator==(const FormInfoBlock &, const FormInfoBlock &) = default;
};

// One record of block 11: a fare cell's digit settings, in file order.
struct CellDigitSettings
{
    qint16 shift = 0;
    qint16 zeroMode = 0;
    qint16 fillZero = 0;

    friend bool operator==(const CellDigitSettings &, const CellDigitSettings &) = default;
};

struct SettingsRecord
{
    static constexpr int kCustomColors = 17;
    static constexpr int kCells = 50;

    OptionInfoBlock OptionInfo;                        // blocks 1-6, fields 1-61
    CtrlDataInfoBlock CtrlDataInfo;                    // block 7, fields 62-68
    FormInfoBlock FormInfo;                            // block 8, fields 69-70
    std::array<qint32, kCustomColors> CustomColors{};  // block 9, field 71, all black at start
    qint16 CellCount = kCells;                         // block 10, field 72: written as 50, ignored on reading
    std::array<CellDigitSettings, kCells> DegitInfo{}; // block 11, field 73, cell(1) first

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
    auto &o = r.OptionInfo;
    v(1, FieldType::Text, "FareDataDir", o.FareDataDir);
    v(2, FieldType::Text, "TapeDataDir", o.TapeDataDir);
    v(3, FieldType::Check, "ShowSeiriNum", o.ShowSeiriNum);
    v(4, FieldType::Colour, "SeiriNumColorOff", o.SeiriNumColorOff);
    v(5, FieldType::Colour, "SeiriNumColorOn1", o.SeiriNumColorOn1);
    v(6, FieldType::Colour, "SeiriNumColorOn2", o.SeiriNumColorOn2);
    v(7, FieldType::List, "SeiriNumStyle", o.SeiriNumStyle);
    v(8, FieldType::Check, "SeiriNumLeadingZero", o.SeiriNumLeadingZero);
    v(9, FieldType::Option, "PanelAuto", o.PanelAuto);
    v(10, FieldType::Option, "PanelIndividual", o.PanelIndividual);
    v(11, FieldType::Option, "PanelOffBuiltIn", o.PanelOffBuiltIn);
    v(12, FieldType::Option, "PanelOffUser", o.PanelOffUser);
    v(13, FieldType::Option, "PanelOn1BuiltIn", o.PanelOn1BuiltIn);
    v(14, FieldType::Option, "PanelOn1User", o.PanelOn1User);
    v(15, FieldType::Option, "PanelOn2BuiltIn", o.PanelOn2BuiltIn);
    v(16, FieldType::Option, "PanelOn2User", o.PanelOn2User);
    v(17, FieldType::Text, "PanelOffFile", o.PanelOffFile);
    v(18, FieldType::Text, "PanelOn1File", o.PanelOn1File);
    v(19, FieldType::Text, "PanelOn2File", o.PanelOn2File);
    v(20, FieldType::Colour, "DegitBackColor", o.DegitBackColor);
    v(21, FieldType::Colour, "BaseForeColor", o.BaseForeColor);
    v(22, FieldType::Colour, "DegitForeColor", o.DegitForeColor);
    v(23, FieldType::Check, "InfoStopOrder", o.InfoStopOrder);
    v(24, FieldType::List, "InfoStopOrderCell", o.InfoStopOrderCell);
    v(25, FieldType::Check, "InfoStopOrderFromZero", o.InfoStopOrderFromZero);
    v(26, FieldType::Check, "InfoSeiriNum", o.InfoSeiriNum);
    v(27, FieldType::List, "InfoSeiriNumCell", o.InfoSeiriNumCell);
    v(28, FieldType::Check, "InfoRoute", o.InfoRoute);
    v(29, FieldType::List, "InfoRouteCell", o.InfoRouteCell);
    v(30, FieldType::Check, "InfoColumn", o.InfoColumn);
    v(31, FieldType::List, "InfoColumnColumn", o.InfoColumnColumn);
    v(32, FieldType::List, "InfoColumnCell", o.InfoColumnCell);
    v(33, FieldType::Colour, "ChimeiBackColor", o.ChimeiBackColor);
    v(34, FieldType::Colour, "ChimeiForeColor", o.ChimeiForeColor);
    v(35, FieldType::List, "ChimeiFontMode", o.ChimeiFontMode);
    v(36, FieldType::Check, "ChimeiBold", o.ChimeiBold);
    v(37, FieldType::Text, "SoundRouteSet", o.SoundRouteSet);
    v(38, FieldType::Text, "SoundReset", o.SoundReset);
    v(39, FieldType::Option, "StepSoundFixed", o.StepSoundFixed);
    v(40, FieldType::Option, "StepSoundByColumn", o.StepSoundByColumn);
    v(41, FieldType::Option, "StepSoundSync", o.StepSoundSync);
    v(42, FieldType::Option, "StepSoundAsync", o.StepSoundAsync);
    v(43, FieldType::Text, "StepSound", o.StepSound);
    v(44, FieldType::List, "StepSoundColumn", o.StepSoundColumn);
    v(45, FieldType::Text, "StepSound1", o.StepSound1);
    v(46, FieldType::Text, "StepSound2", o.StepSound2);
    v(47, FieldType::Text, "StepSound3", o.StepSound3);
    v(48, FieldType::Option, "PreSoundFixed", o.PreSoundFixed);
    v(49, FieldType::Option, "PreSoundByFlag", o.PreSoundByFlag);
    v(50, FieldType::Option, "PreSoundSync", o.PreSoundSync);
    v(51, FieldType::Option, "PreSoundAsync", o.PreSoundAsync);
    v(52, FieldType::Text, "PreSound", o.PreSound);
    v(53, FieldType::Text, "PreSound1", o.PreSound1);
    v(54, FieldType::Text, "PreSound2", o.PreSound2);
    v(55, FieldType::Text, "PreSound3", o.PreSound3);
    v(56, FieldType::Check, "UseSeiriPrev", o.UseSeiriPrev);
    v(57, FieldType::Text, "SeiriPlgPath", o.SeiriPlgPath);
    v(58, FieldType::Option, "TicketDateSystem", o.TicketDateSystem);
    v(59, FieldType::Option, "TicketDateKept", o.TicketDateKept);
    v(60, FieldType::Option, "TicketDateFixed", o.TicketDateFixed);
    v(61, FieldType::Text, "FixedDate", o.FixedDate);
    auto &c = r.CtrlDataInfo;
    v(62, FieldType::Int16, "HiddenPanel", c.HiddenPanel);
    v(63, FieldType::Int32, "ScrollSpeed", c.ScrollSpeed);
    v(64, FieldType::Int32, "ScrollStartWait", c.ScrollStartWait);
    v(65, FieldType::Check, "LateNight", c.LateNight);
    v(66, FieldType::Check, "PreviewOpen", c.PreviewOpen);
    v(67, FieldType::Int32, "CtlLeft", c.Left);
    v(68, FieldType::Int32, "CtlTop", c.Top);
    v(69, FieldType::Int32, "BoardLeft", r.FormInfo.Left);
    v(70, FieldType::Int32, "BoardTop", r.FormInfo.Top);
    v(71, FieldType::ColourArray, "CustomColors", r.CustomColors);
    v(72, FieldType::Int16, "CellCount", r.CellCount);
    v(73, FieldType::CellArray, "DegitInfo", r.DegitInfo);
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
