// The option fields 1 to 61 in the order of the settings file, each with its control.
#include "gui/options/OptionsDialog.h"

#include "gui/options/ColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

void OptionsDialog::buildFieldTable()
{
    using T = OptionType;
    const auto add = [this](T type, QWidget *control) {
        m_fields.append({static_cast<int>(m_fields.size()) + kFirstOptionField, type, control});
    };

    // Block 1, folders.
    add(T::Text, m_Text2[0]); // 1 fare data
    add(T::Text, m_Text2[1]); // 2 announcement data

    // Block 2, panel and ticket-number labels.
    add(T::Check, m_Check1);           // 3 labels shown
    add(T::Colour, m_Command5[0]);     // 4 label colour, OFF
    add(T::Colour, m_Command5[1]);     // 5 ON1
    add(T::Colour, m_Command5[2]);     // 6 ON2
    add(T::List, m_Combo2);            // 7 label style
    add(T::Check, m_Check2);           // 8 leading zero
    add(T::Option, m_Option3[0]);      // 9 built-in pictures, automatically
    add(T::Option, m_Option3[1]);      // 10 pictures set individually
    add(T::Option, m_Option3[7]);      // 11 OFF built-in
    add(T::Option, m_Option3[6]);      // 12 OFF user file
    add(T::Option, m_Option3[3]);      // 13 ON1 built-in
    add(T::Option, m_Option3[2]);      // 14 ON1 user file
    add(T::Option, m_Option3[4]);      // 15 ON2 built-in
    add(T::Option, m_Option3[5]);      // 16 ON2 user file
    add(T::Text, m_txtSelectPanel[0]); // 17 OFF picture
    add(T::Text, m_txtSelectPanel[1]); // 18 ON1 picture
    add(T::Text, m_txtSelectPanel[2]); // 19 ON2 picture

    // Block 3, digit parts and information digits.
    add(T::Colour, m_Command8[0]); // 20 cell background
    add(T::Colour, m_Command8[1]); // 21 unlit segments
    add(T::Colour, m_Command8[2]); // 22 lit segments
    add(T::Check, m_Check3[0]);    // 23 stop order shown
    add(T::List, m_Combo4[0]);     // 24 its cell
    add(T::Check, m_Check3[4]);    // 25 counted from 0
    add(T::Check, m_Check3[1]);    // 26 ticket number shown
    add(T::List, m_Combo4[1]);     // 27 its cell
    add(T::Check, m_Check3[2]);    // 28 route number shown
    add(T::List, m_Combo4[2]);     // 29 its cell
    add(T::Check, m_Check3[3]);    // 30 a data column shown
    add(T::List, m_Combo4[4]);     // 31 the column (before its cell)
    add(T::List, m_Combo4[3]);     // 32 its cell

    // Block 4, stop-name display.
    add(T::Colour, m_Command9[0]); // 33 background
    add(T::Colour, m_Command9[1]); // 34 lit dots
    add(T::List, m_Combo3);        // 35 font rule
    add(T::Check, m_Check4);       // 36 bold

    // Block 5, sounds.
    add(T::Text, m_txtSelectSound[0]);  // 37 at route setting
    add(T::Text, m_txtSelectSound[1]);  // 38 at reset
    add(T::Option, m_Option2[0]);       // 39 step sound always the same
    add(T::Option, m_Option2[1]);       // 40 step sound by a data column
    add(T::Option, m_Option6[0]);       // 41 step sound played to its end first
    add(T::Option, m_Option6[1]);       // 42 step sound played meanwhile
    add(T::Text, m_txtSelectSound[7]);  // 43 the step sound
    add(T::List, m_Combo1);             // 44 the data column
    add(T::Text, m_txtSelectSound[8]);  // 45 column holds 1
    add(T::Text, m_txtSelectSound[9]);  // 46 column holds 2
    add(T::Text, m_txtSelectSound[10]); // 47 column holds 3
    add(T::Option, m_Option2[2]);       // 48 pre-announcement sound always the same
    add(T::Option, m_Option2[3]);       // 49 by the announcement's flag
    add(T::Option, m_Option7[0]);       // 50 played to its end before speaking
    add(T::Option, m_Option7[1]);       // 51 played while speaking
    add(T::Text, m_txtSelectSound[3]);  // 52 the pre-announcement sound
    add(T::Text, m_txtSelectSound[4]);  // 53 flag 1
    add(T::Text, m_txtSelectSound[5]);  // 54 flag 2
    add(T::Text, m_txtSelectSound[6]);  // 55 flag 3

    // Block 6, ticket preview.
    add(T::Check, m_chkUseSeiriPrev); // 56 preview used
    add(T::Text, m_txtSeiriPlgDir);   // 57 plugin file
    add(T::Option, m_Option4[0]);     // 58 date of each drawing
    add(T::Option, m_Option4[1]);     // 59 date of the route setting
    add(T::Option, m_Option4[2]);     // 60 fixed date
    add(T::Text, m_Label10);          // 61 the fixed date
}
