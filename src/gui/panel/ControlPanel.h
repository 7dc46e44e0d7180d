#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class AnnouncementTape;
class DigitList;
class PanelFrame;
class PictureBox;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollBar;
class Settings;
class TicketPreview;
class Trip;
enum class Backlight;

// The operator's control panel "集中操作盤": route entry (keypad and list
// panels), reset, data back and forward, display clear, backlight, scroll
// speed and rest, late-night fare, the announcement tape, options, version,
// and the pane with the boarding-ticket preview. Every control sends its
// command to the trip or the settings and shows their state.
//
// Every control keeps the name of the panel's original design as its
// objectName, with an index in parentheses where the design has a row of
// them ("Command2(1)", "Check1"): tests look controls up by it, and
// docs/glossary.md lists each beside its accessor.
class ControlPanel final : public QWidget
{
    Q_OBJECT
public:
    // Outer widths of the window, in twips, with the preview pane closed and open.
    static constexpr int kClosedWidthTwips = 5385;
    static constexpr int kOpenWidthTwips = 9000;
    // Height of the client area, in pixels.
    static constexpr int kClientHeight = 173;
    // The client area is the outer width less the 3-pixel borders of the
    // panel's dialog frame, whatever frame the window manager draws.
    static constexpr int kFramePixels = 6;
    static int clientWidthForOuterTwips(int twips);

    ControlPanel(Trip &trip, Settings &settings, AnnouncementTape &tape, TicketPreview &preview,
                 QWidget *parent = nullptr);
    ~ControlPanel() override;

    // ---- entry panels: the list panel and the keypad panel lie on each other
    PanelFrame *entryPanel(int index) const { return m_entryPanels.at(index); } // 0 the list panel, 1 the keypad panel
    // The keypad panel: the box behind its displays, the route and the
    // section as entered with the dash between them, the keys and "リセット".
    QLabel *keypadDisplayBox() const { return m_keypadDisplayBox; }
    QLabel *routeDisplay() const { return m_routeDisplay; }
    QLabel *displayDash() const { return m_displayDash; }
    QLabel *sectionDisplay() const { return m_sectionDisplay; }
    // 0..9 the digits, 10 "系統", 11 "区間".
    QPushButton *keypadKey(int index) const { return m_keypadKeys.at(index); }
    QPushButton *keypadResetButton() const { return m_keypadResetButton; }
    // The list panel: its captions, a list for each digit of the route (most
    // significant first) and of the section (hundreds first) with the dash
    // between them, and "リセット". They are made the first time the list
    // panel comes to the front (at the first start it lies behind the keypad
    // panel, wholly covered) or one of them is asked for here.
    QLabel *listPanelTitle() const { return listPanel().m_listPanelTitle; }
    QLabel *routeListCaption() const { return listPanel().m_routeListCaption; }
    QLabel *sectionListCaption() const { return listPanel().m_sectionListCaption; }
    QListWidget *routeDigitList(int index) const;
    QListWidget *sectionDigitList(int index) const;
    QWidget *listDash() const { return listPanel().m_listDash; }
    QPushButton *listResetButton() const { return listPanel().m_listResetButton; }
    // Whether the list panel's controls have been made.
    bool listPanelMade() const { return m_listPanelMade; }

    // ---- trip controls
    QPushButton *displayClearButton() const { return m_displayClearButton; } // "表示消去", a toggle
    QPushButton *dataBackButton() const { return m_dataBackButton; }         // "データ戻し"
    QPushButton *dataForwardButton() const { return m_dataForwardButton; }   // "データ送り"
    // The announcement tape's frame, its caption saying whether speech can be used.
    QGroupBox *tapeFrame() const { return m_tapeFrame; }
    QPushButton *tapeBackButton() const { return m_tapeBackButton; }
    QPushButton *tapeNextButton() const { return m_tapeNextButton; }
    QPushButton *tapeStopButton() const { return m_tapeStopButton; }
    QPushButton *tapeAdjustButton() const { return m_tapeAdjustButton; } // the voice's adjustment dialog

    // ---- backlight
    QGroupBox *backlightFrame() const { return m_backlightFrame; }
    // Push-style option buttons: 0 OFF, 1 ON1, 2 ON2.
    QPushButton *backlightButton(int index) const { return m_backlightButtons.at(index); }

    // ---- scroll and late-night fare
    PanelFrame *scrollFrame() const { return m_scrollFrame; }
    QLabel *scrollSpeedCaption() const { return m_scrollSpeedCaption; } // "ｽｸﾛｰﾙ速度"
    QLabel *scrollRestCaption() const { return m_scrollRestCaption; }   // "ｽｸﾛｰﾙ間隔"
    QScrollBar *scrollSpeedBar() const { return m_scrollSpeedBar; }
    QScrollBar *scrollRestBar() const { return m_scrollRestBar; }
    // The bars' value boxes.
    QLabel *scrollSpeedBox() const { return m_scrollSpeedBox; }
    QLabel *scrollRestBox() const { return m_scrollRestBox; }
    QCheckBox *lateNightBox() const { return m_lateNightBox; } // "深夜料金"

    // ---- buttons and the preview pane
    QPushButton *optionsButton() const { return m_optionsButton; } // "設定..."
    QPushButton *versionButton() const { return m_versionButton; } // "ﾊﾞｰｼﾞｮﾝ"
    QPushButton *previewToggle() const { return m_previewToggle; } // ">>" / "<<", a toggle
    // The preview pane's controls are made the first time it opens, or when
    // one of them is asked for.
    QLabel *previewCaption() const { return previewPane().m_previewCaption; }
    PictureBox *ticketPreview() const { return previewPane().m_ticketPreview; }
    QComboBox *companyList() const { return previewPane().m_companyList; } // the companies of the ticket plugin
    // The preview's menu, with its one command "コピー(&C)".
    QMenu *previewMenu() const { return previewPane().m_previewMenu; }
    QAction *copyPreviewAction() const { return previewPane().m_copyPreviewAction; }
    bool previewPaneMade() const { return m_previewPaneMade; }

    // The entry panel last sent to the back (0 lists, 1 keypad).
    int hiddenEntryPanel() const;

    // Any attempt to close the panel: asks whether to quit, and runs the quit
    // sequence on Yes. Sets cancel to keep the panel open.
    void askToQuit(bool &cancel);
    // What a confirmed quit does. By default the application's event loop ends.
    void setQuitSequence(std::function<void()> sequence) { m_quitSequence = std::move(sequence); }
    // What "設定..." opens (the options dialog, run modally). Without it the
    // button does nothing but redraw the stop name.
    void setOptionsOpener(std::function<void()> open) { m_openOptions = std::move(open); }

    // Moves the panel to a saved place, unless no part of it would be on any screen.
    void moveToPlace(qint32 left, qint32 top);
    // Keeps the panel's place in the settings, for the save.
    void storePlace();

    // The text of the version box: model, version, an empty line, the credits.
    static QString versionText(const QString &model, int major, int minor, int revision, int year);

signals:
    // A dialog of the panel is open ("設定...", "ﾊﾞｰｼﾞｮﾝ"): the board waits meanwhile.
    void dialogOpen(bool open);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    // The controls made together: the list panel's and the preview pane's
    // when they are first needed, the rest with the panel.
    enum class Part { Rest, ListPanel, PreviewPane };
    void makeControls(Part part);
    // Makes the list panel's controls and connects them, once.
    void makeListPanel();
    // The panel with its list panel made.
    const ControlPanel &listPanel() const;
    // Makes the preview pane's controls, shows the preview in them and
    // connects them, once.
    void makePreviewPane();
    const ControlPanel &previewPane() const;
    void setUpControls();
    void setUpPreviewPane();
    void connectCommands();
    void followState();

    void setRouteFromLists();
    void showKeypadDisplays();
    void enableTripControls();
    void showBacklight(Backlight state);
    void showTapeState();
    void showScrollValues();
    void showPreviewPane(bool open, bool keepOnScreen = false);
    void showPreviewPicture();
    void showCompanies();
    void sendEntryPanelBack(int index);
    void openOptions();
    void showVersion();
    void adjustVoice();
    void copyPreview();

    Trip &m_trip;
    Settings &m_settings;
    AnnouncementTape &m_tape;
    TicketPreview &m_preview;

    // ---- entry panels
    std::array<PanelFrame *, 2> m_entryPanels{};
    QLabel *m_keypadDisplayBox = nullptr;
    QLabel *m_routeDisplay = nullptr;
    QLabel *m_displayDash = nullptr;
    QLabel *m_sectionDisplay = nullptr;
    std::array<QPushButton *, 12> m_keypadKeys{};
    QPushButton *m_keypadResetButton = nullptr;
    QLabel *m_listPanelTitle = nullptr;
    QLabel *m_routeListCaption = nullptr;
    QLabel *m_sectionListCaption = nullptr;
    std::array<DigitList *, 5> m_routeDigitLists{};
    std::array<DigitList *, 3> m_sectionDigitLists{};
    QWidget *m_listDash = nullptr;
    QPushButton *m_listResetButton = nullptr;
    bool m_listPanelMade = false;
    bool m_previewPaneMade = false;

    // ---- trip controls
    QPushButton *m_displayClearButton = nullptr;
    QPushButton *m_dataBackButton = nullptr;
    QPushButton *m_dataForwardButton = nullptr;
    QGroupBox *m_tapeFrame = nullptr;
    QPushButton *m_tapeBackButton = nullptr;
    QPushButton *m_tapeNextButton = nullptr;
    QPushButton *m_tapeStopButton = nullptr;
    QPushButton *m_tapeAdjustButton = nullptr;

    // ---- backlight
    QGroupBox *m_backlightFrame = nullptr;
    std::array<QPushButton *, 3> m_backlightButtons{};
    QButtonGroup *m_backlightGroup = nullptr;

    // ---- scroll frame
    PanelFrame *m_scrollFrame = nullptr;
    QLabel *m_scrollSpeedCaption = nullptr;
    QLabel *m_scrollRestCaption = nullptr;
    QScrollBar *m_scrollSpeedBar = nullptr;
    QScrollBar *m_scrollRestBar = nullptr;
    QLabel *m_scrollSpeedBox = nullptr;
    QLabel *m_scrollRestBox = nullptr;
    QCheckBox *m_lateNightBox = nullptr;

    // ---- buttons and the preview pane
    QPushButton *m_optionsButton = nullptr;
    QPushButton *m_versionButton = nullptr;
    QPushButton *m_previewToggle = nullptr;
    QLabel *m_previewCaption = nullptr;
    PictureBox *m_ticketPreview = nullptr;
    QComboBox *m_companyList = nullptr;
    QMenu *m_previewMenu = nullptr;
    QAction *m_copyPreviewAction = nullptr;

    std::function<void()> m_quitSequence;
    std::function<void()> m_openOptions;
    int m_grownLeftBy = 0; // how far the widened panel moved left to stay on its screen
};
