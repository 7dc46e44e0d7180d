#pragma once

#include <functional>
#include <memory>

class AnnouncementTape;
class ControlPanel;
class FareBoard;
class OptionsDialog;
class PanelKeys;
class QObject;
class Settings;
class SoundOutput;
class TicketPreview;
class Trip;

// The whole program: the core objects (the settings, the sound channels, the
// ticket preview, the announcement tape, the trip) and the windows that show
// them, wired to each other. The options dialog is made when it is first
// opened.
//
// Quitting is possible only by closing the control panel; an attempt to
// close the board is taken as a close of the panel, so that it asks the
// same question. The panel's keys work in both windows.
class Program final
{
public:
    // Makes the core objects and the board and the control panel, hidden.
    // The program plays through the mixer, or through sound where given one.
    Program();
    explicit Program(std::unique_ptr<SoundOutput> sound);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // The start-up, in order: the fare cells prepared and the built-in
    // picture shown, the display options applied, the panel shown in front at
    // the screen's bottom-right corner and the board at its top-left, the
    // board shaped, the settings loaded and then <model>.ini (a failure of
    // either is shown). No route is set.
    void start();
    // What follows a confirmed quit, in order: the stop name blanked, every
    // sound channel closed, the speech released, the settings saved and
    // <model>.ini (a failure is shown and the quit goes on), then the end.
    void quit();
    // The last step of a confirmed quit. By default the event loop ends.
    void setEndProgram(std::function<void()> end);

    // Shows the windows in front, as they stood (a minimised one shown
    // again), the panel above the board and an open dialog above both, and
    // gives the one in front the keyboard: a later start of the same model
    // asks for it.
    void bringToFront();

    // Opens the options dialog modally, making it the first time.
    void openOptions();
    // The options dialog, made now if it was not made yet (hidden).
    OptionsDialog &makeOptionsDialog();

    Settings &settings() const { return *m_settings; }
    SoundOutput &sound() const { return *m_sound; }
    TicketPreview &preview() const { return *m_preview; }
    AnnouncementTape &tape() const { return *m_tape; }
    Trip &trip() const { return *m_trip; }
    FareBoard &board() const { return *m_board; }
    ControlPanel &panel() const { return *m_panel; }
    // nullptr until the options dialog is first opened.
    OptionsDialog *optionsDialog() const { return m_options.get(); }

private:
    // Destroyed last: the windows and the core objects go first.
    std::function<void()> m_end;
    std::unique_ptr<SoundOutput> m_sound;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<TicketPreview> m_preview;
    std::unique_ptr<AnnouncementTape> m_tape;
    std::unique_ptr<Trip> m_trip;
    std::unique_ptr<FareBoard> m_board;
    std::unique_ptr<QObject> m_boardCloseFilter;
    std::unique_ptr<ControlPanel> m_panel;
    std::unique_ptr<PanelKeys> m_keys;
    std::unique_ptr<OptionsDialog> m_options;
};
