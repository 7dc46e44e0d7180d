// The option fields 1 to 61 in the order of the settings file, each with the control that shows it.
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
    m_fields = {
        // the folders
        {1, T::Text, m_folderBoxes[0]}, // fare data
        {2, T::Text, m_folderBoxes[1]}, // announcement data

        // the ticket-number labels and the panel pictures
        {3, T::Check, m_ticketLabelsBox},
        {4, T::Colour, m_ticketLabelColorButtons[0]}, // OFF
        {5, T::Colour, m_ticketLabelColorButtons[1]}, // ON1
        {6, T::Colour, m_ticketLabelColorButtons[2]}, // ON2
        {7, T::List, m_ticketLabelStyleList},
        {8, T::Check, m_leadingZeroBox},
        {9, T::Option, m_panelPictureOptions[0]},  // built-in pictures, automatically
        {10, T::Option, m_panelPictureOptions[1]}, // pictures chosen state by state
        {11, T::Option, m_panelPictureOptions[7]}, // OFF built-in
        {12, T::Option, m_panelPictureOptions[6]}, // OFF user file
        {13, T::Option, m_panelPictureOptions[3]}, // ON1 built-in
        {14, T::Option, m_panelPictureOptions[2]}, // ON1 user file
        {15, T::Option, m_panelPictureOptions[4]}, // ON2 built-in
        {16, T::Option, m_panelPictureOptions[5]}, // ON2 user file
        {17, T::Text, m_pictureFileBoxes[0]},      // OFF picture
        {18, T::Text, m_pictureFileBoxes[1]},      // ON1 picture
        {19, T::Text, m_pictureFileBoxes[2]},      // ON2 picture

        // the digit cells' colours and the information digits
        {20, T::Colour, m_digitColorButtons[0]}, // cell background
        {21, T::Colour, m_digitColorButtons[1]}, // unlit segments
        {22, T::Colour, m_digitColorButtons[2]}, // lit segments
        {23, T::Check, m_infoDigitBoxes[0]},     // stop order shown
        {24, T::List, m_infoDigitLists[0]},      // its cell
        {25, T::Check, m_infoDigitBoxes[4]},     // counted from 0
        {26, T::Check, m_infoDigitBoxes[1]},     // ticket number shown
        {27, T::List, m_infoDigitLists[1]},      // its cell
        {28, T::Check, m_infoDigitBoxes[2]},     // route number shown
        {29, T::List, m_infoDigitLists[2]},      // its cell
        {30, T::Check, m_infoDigitBoxes[3]},     // a data column shown
        {31, T::List, m_infoDigitLists[4]},      // the column (before its cell)
        {32, T::List, m_infoDigitLists[3]},      // its cell

        // the stop-name display
        {33, T::Colour, m_stopNameColorButtons[0]}, // background
        {34, T::Colour, m_stopNameColorButtons[1]}, // lit dots
        {35, T::List, m_fontList},                  // font rule
        {36, T::Check, m_boldBox},

        // the sounds
        {37, T::Text, m_soundFileBoxes[0]},        // at route setting
        {38, T::Text, m_soundFileBoxes[1]},        // at reset
        {39, T::Option, m_soundRuleOptions[0]},    // step sound always the same
        {40, T::Option, m_soundRuleOptions[1]},    // step sound by a data column
        {41, T::Option, m_stepPlaybackOptions[0]}, // step sound played to its end first
        {42, T::Option, m_stepPlaybackOptions[1]}, // step sound played meanwhile
        {43, T::Text, m_soundFileBoxes[7]},        // the step sound
        {44, T::List, m_stepSoundColumnList},      // the data column
        {45, T::Text, m_soundFileBoxes[8]},        // the column holds 1
        {46, T::Text, m_soundFileBoxes[9]},        // the column holds 2
        {47, T::Text, m_soundFileBoxes[10]},       // the column holds 3
        {48, T::Option, m_soundRuleOptions[2]},    // pre-announcement sound always the same
        {49, T::Option, m_soundRuleOptions[3]},    // by the announcement's flag
        {50, T::Option, m_prePlaybackOptions[0]},  // played to its end before speaking
        {51, T::Option, m_prePlaybackOptions[1]},  // played while speaking
        {52, T::Text, m_soundFileBoxes[3]},        // the pre-announcement sound
        {53, T::Text, m_soundFileBoxes[4]},        // flag 1
        {54, T::Text, m_soundFileBoxes[5]},        // flag 2
        {55, T::Text, m_soundFileBoxes[6]},        // flag 3

        // the ticket preview
        {56, T::Check, m_previewUsedBox},
        {57, T::Text, m_pluginFileBox},
        {58, T::Option, m_ticketDateOptions[0]}, // the date of each drawing
        {59, T::Option, m_ticketDateOptions[1]}, // the date of the route setting
        {60, T::Option, m_ticketDateOptions[2]}, // a fixed date
        {61, T::Text, m_fixedDateLabel},         // the fixed date
    };
}
