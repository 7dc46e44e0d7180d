#pragma once

#include "core/settings/SettingsRecord.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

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
class DigitList;
class PanelFrame;
class PictureBox;

// The operator's control panel "集中操作盤": route entry (keypad and list
// panels), reset, data back and forward, display clear, backlight, scroll
// speed and rest, late-night fare, the announcement tape, options, version,
// and the pane with the boarding-ticket preview.
//
// Controls are reached by the names of the panel's design; arrays take the
// index (Command2(1) is data forward). Every control carries its name with
// the index in parentheses as objectName ("Command2(1)", "Check1").
class ControlPanel final : public QWidget
{
    Q_OBJECT
public:
    // The panel's saved fields (block 7 of the settings record).
    using CtrlDataInfo = PanelBlock;

    // Outer widths of the window, in twips, with the preview pane closed and open.
    static constexpr int kClosedWidthTwips = 5385;
    static constexpr int kOpenWidthTwips = 9000;
    // Height of the client area, in pixels.
    static constexpr int kClientHeight = 173;
    // The client area is the outer width less the 3-pixel borders of the
    // panel's dialog frame, whatever frame the window manager draws.
    static constexpr int kFramePixels = 6;
    static int clientWidthForOuterTwips(int twips);

    explicit ControlPanel(QWidget *parent = nullptr);
    ~ControlPanel() override;

    // ---- entry panels
    PanelFrame *Frame1(int index) const { return m_Frame1.at(index); } // 0 list panel, 1 keypad panel
    QLabel *Label9() const { return m_Label9; }                        // the box behind the keypad displays
    QLabel *Label2(int index) const { return m_Label2.at(index); }     // 0 route digits, 1 "-", 2 section digits
    // The keypad: 0..9 the digits, 10 "系統", 11 "区間".
    QPushButton *CommandButton1(int index) const { return m_CommandButton1.at(index); }
    QPushButton *Command1(int index) const { return m_Command1.at(index); } // "リセット": 0 list panel, 1 keypad panel
    QLabel *Label5() const { return m_Label5; }
    QLabel *Label6() const { return m_Label6; }
    QLabel *Label7() const { return m_Label7; }
    QListWidget *List2(int index) const; // route digits, most significant first
    QListWidget *List3(int index) const; // section digits, hundreds first
    QWidget *Picture1() const { return m_Picture1; }

    // ---- trip controls
    QPushButton *Check1() const { return m_Check1; }                        // "表示消去", a toggle
    QPushButton *Command2(int index) const { return m_Command2.at(index); } // 0 "データ戻し", 1 "データ送り"
    QGroupBox *grpTape() const { return m_grpTape; }
    QPushButton *cmdTapeBack() const { return m_cmdTapeBack; }
    QPushButton *cmdTapeNext() const { return m_cmdTapeNext; }
    QPushButton *cmdTapeStop() const { return m_cmdTapeStop; }
    QPushButton *cmdTapeSet() const { return m_cmdTapeSet; }

    // ---- backlight
    QGroupBox *Frame2() const { return m_Frame2; }
    // Push-style option buttons: 0 OFF, 1 ON1, 2 ON2.
    QPushButton *Option4(int index) const { return m_Option4.at(index); }

    // ---- scroll and late-night fare
    PanelFrame *Frame6() const { return m_Frame6; }
    QLabel *Label3() const { return m_Label3; }                            // "ｽｸﾛｰﾙ速度"
    QLabel *Label8() const { return m_Label8; }                            // "ｽｸﾛｰﾙ間隔"
    QScrollBar *HScroll1(int index) const { return m_HScroll1.at(index); } // 0 speed, 1 rest
    QLabel *Label1(int index) const { return m_Label1.at(index); }         // the bars' value boxes
    QCheckBox *Check2() const { return m_Check2; }                         // "深夜料金"

    // ---- buttons and preview pane
    QPushButton *Command4() const { return m_Command4; } // "設定..."
    QPushButton *Command8() const { return m_Command8; } // "ﾊﾞｰｼﾞｮﾝ"
    QPushButton *Check4() const { return m_Check4; }     // ">>" / "<<", a toggle
    QLabel *Label4() const { return m_Label4; }
    PictureBox *picSeirikenPrev() const { return m_picSeirikenPrev; }
    QComboBox *Combo1() const { return m_Combo1; } // company list of the ticket plugin
    QMenu *MnuHide() const { return m_MnuHide; }
    QAction *MnuHideCopy() const { return m_MnuHideCopy; }

    // ---- the window's handlers
    void Form_Load();
    // Any attempt to close the panel. Sets cancel to keep it open.
    void Form_QueryUnload(bool &cancel);
    void Frame1_DblClick(int index);
    void HScroll1_Change(int index);
    void Check4_Click();
    void Command4_Click();
    void Command8_Click();
    void picSeirikenPrev_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MnuHideCopy_Click();
    CtrlDataInfo GetCtrlDataInfo() const;
    // Throws RtError 380 for a scroll value outside its bar's range.
    void SetCtrlDataInfo(const CtrlDataInfo &info);

    qint16 hiddenEntryPanel() const { return m_hiddenPanel; }

    // What a confirmed quit does (the program's quit sequence). By default
    // the application's event loop ends.
    void setQuitSequence(std::function<void()> sequence) { m_quitSequence = std::move(sequence); }

    // The text of the version box: model, version, an empty line, the credits.
    static QString versionText(const QString &model, int major, int minor, int revision, int year);

    // ---- backlight switching
    // Shows the panel picture and the ticket-number label colour of state
    // index (0 OFF, 1 ON1, 2 ON2).
    void Option4_Click(int index);
    // The index of the selected backlight button.
    int BacklightMode() const;
    // True when path names an existing file (not a folder).
    static bool FileExists(const QString &path);
    // The text of the backlight's error message for an error number.
    static QString backlightErrorText(int number);

    // ---- route setting
    // One keypad press: 0..9 a digit, 10 "系統", 11 "区間".
    void CommandButton1_Click(int index);
    // A digit chosen in a route list (List2) or a section list (List3).
    void List2_Click(int index);
    void List3_Click(int index);
    // The route setting: index 0 takes route and section from the lists,
    // index 1 from the keypad displays.
    void Command1_Click(int index);

    // ---- stop display
    // Puts row n of the route table on the board: fares, information digits,
    // ticket preview, then the stop name.
    void DispData(int n);

    // ---- stepping and display clear
    // 0 data back, 1 data forward.
    void Command2_Click(int index);
    void cmdTapeNext_Click();
    void cmdTapeBack_Click();
    void cmdTapeSet_Click();
    void cmdTapeStop_Click();
    // Display clear on (ticked) or off.
    void Check1_Click();

    // ---- the route as set
    const QString &RouteText() const { return m_routeText; }
    qint16 SectionNo() const { return m_sectionNo; }
    bool RouteEntryMode() const { return m_routeEntryMode; }
    const QString &KeptDate() const { return m_keptDate; }

    // The lamp test's length, in milliseconds.
    static constexpr int kLampTestMs = 3000;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createEntryPanels();
    void createTripControls();
    void createBacklight();
    void createScrollFrame();
    void createPreviewPane();
    void connectControls();
    void connectRouteControls();
    void applyScrollSettings();
    void handTapeControls();

    // ---- entry panels
    std::array<PanelFrame *, 2> m_Frame1{};
    QLabel *m_Label9 = nullptr;
    std::array<QLabel *, 3> m_Label2{};
    std::array<QPushButton *, 12> m_CommandButton1{};
    std::array<QPushButton *, 2> m_Command1{};
    QLabel *m_Label5 = nullptr;
    QLabel *m_Label6 = nullptr;
    QLabel *m_Label7 = nullptr;
    std::array<DigitList *, 5> m_List2{};
    std::array<DigitList *, 3> m_List3{};
    QWidget *m_Picture1 = nullptr;

    // ---- trip controls
    QPushButton *m_Check1 = nullptr;
    std::array<QPushButton *, 2> m_Command2{};
    QGroupBox *m_grpTape = nullptr;
    QPushButton *m_cmdTapeBack = nullptr;
    QPushButton *m_cmdTapeNext = nullptr;
    QPushButton *m_cmdTapeStop = nullptr;
    QPushButton *m_cmdTapeSet = nullptr;

    // ---- backlight
    QGroupBox *m_Frame2 = nullptr;
    std::array<QPushButton *, 3> m_Option4{};
    QButtonGroup *m_backlightGroup = nullptr;

    // ---- scroll frame
    PanelFrame *m_Frame6 = nullptr;
    QLabel *m_Label3 = nullptr;
    QLabel *m_Label8 = nullptr;
    std::array<QScrollBar *, 2> m_HScroll1{};
    std::array<QLabel *, 2> m_Label1{};
    QCheckBox *m_Check2 = nullptr;

    // ---- buttons and preview pane
    QPushButton *m_Command4 = nullptr;
    QPushButton *m_Command8 = nullptr;
    QPushButton *m_Check4 = nullptr;
    QLabel *m_Label4 = nullptr;
    PictureBox *m_picSeirikenPrev = nullptr;
    QComboBox *m_Combo1 = nullptr;
    QMenu *m_MnuHide = nullptr;
    QAction *m_MnuHideCopy = nullptr;

    // ---- state
    qint16 m_hiddenPanel = 0;
    QString m_routeText;
    qint16 m_sectionNo = 1;
    bool m_routeEntryMode = false;
    QString m_keptDate;
    // Counts the displays begun on the board (stops shown, display clear),
    // so that a display interrupted by a later one leaves the board to it.
    quint32 m_displays = 0;
    std::function<void()> m_quitSequence;
};
