#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QWidget;

// The options of blocks 1 to 6 of the settings record live in the options
// dialog's controls. This is the one list of them: field number, type and the
// control that holds the value. The settings load and save and every reader
// walk it; there is no second copy of the options.
enum class OptionType {
    Text,   // a text box or label: its text
    Check,  // a check box: 0 unticked, 1 ticked
    Option, // an option button: -1 selected, 0 not selected
    List,   // a drop-down list: the selected index, -1 for none
    Colour  // a colour button: its colour, 0x00BBGGRR
};

struct OptionField
{
    int number; // 1..61, in the order of the settings file
    OptionType type;
    QWidget *control;
};

constexpr int kFirstOptionField = 1;
constexpr int kLastOptionField = 61;

namespace optionfield {

// The value of a text field ("" for other types).
QString text(const OptionField &field);
// The value of a check, option, list or colour field as the file stores it (0 for text).
qint32 value(const OptionField &field);

// Assigning a value runs the control's change handlers as a user change
// would. A value the control refuses (a list position beyond its list, a
// check state other than 0 or 1) raises RtError 380 and changes nothing.
// An option button given 0 while selected ends unselected, leaving its group
// without a selection, as the file may ask for.
void setText(const OptionField &field, const QString &text);
void setValue(const OptionField &field, qint32 value);

const char *typeName(OptionType type);

} // namespace optionfield
