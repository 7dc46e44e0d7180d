#pragma once

#include <QList>
#include <QVariant>

class QWidget;

// The options dialog's table of option fields: each option of the settings
// file (fields 1 to 61, in the file's order) with the control that shows it.
// The dialog's showOptions and chosenOptions walk it, handing each field's
// value over as the settings file stores it.
enum class OptionType {
    Text,   // a text box or label: its text
    Check,  // a check box: 0 unticked, 1 ticked
    Option, // an option button: -1 chosen, 0 not chosen
    List,   // a drop-down list: the chosen item's index, -1 for none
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

// What the field's control shows: a QString for a text, an int otherwise.
QVariant shown(const OptionField &field);

// Sets the field's control to value, running its change handlers as a user's
// change would. An option button given 0 while chosen ends not chosen,
// leaving its group without a choice, as the settings file may ask for.
void show(const OptionField &field, const QVariant &value);

} // namespace optionfield
