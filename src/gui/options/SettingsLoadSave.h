#pragma once

#include <QString>

class RtError;

// settingsio: the settings load at start-up and the save at quit. The load reads
// the settings file into the program's settings record and hands the record
// to the fare cells, the stop-name display, the options dialog, the control
// panel and the fare board; the save gathers the same values back and writes
// the file. Nothing else reads or writes the file.
//
// The record itself is settingsio::settingsRecord() (settings/SettingsRecord.h).
namespace settingsio {

// Reads the file and applies it. No file yet (firststart::meansNoSettingsFile)
// sets the first start's folders without a message; any other error stops the
// load where it happened with a message box, keeping what was applied before it.
void LoadIni();

// Gathers the values of the windows into the record and writes the file. An
// error is shown in a message box; the caller goes on.
void SaveIni();

// Copies the options dialog's fields 1 to 61 into the record's OptionInfo.
void GetOptionInfo();

// Assigns the record's OptionInfo to the options dialog's controls, field by
// field in file order, with the control panel's backlight chosen again after
// field 19, the digit preview's colours after field 32 and the ticket plugin
// loaded after field 61. A value a control refuses throws RtError 380 and
// leaves the fields after it unassigned.
void SetOptionInfo();

// The texts of the two error boxes.
QString loadErrorText(const RtError &error);
QString saveErrorText(const RtError &error);

} // namespace settingsio
