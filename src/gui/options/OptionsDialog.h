#pragma once

#include "gui/options/OptionFields.h"

#include <QDialog>

#include <array>

class ColorButton;
class SevenSegmentCell;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The options dialog "オプション". It is created hidden at start-up and lives
// for the whole run; its controls are the live store of every option, which
// the other windows read when they act. Six pages, chosen by the push-style
// buttons on the left; "OK" applies the display options to the board and is
// the only way out.
class OptionsDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit OptionsDialog(QWidget *parent = nullptr);
    ~OptionsDialog() override;

    // ---- the options, field by field (numbers of the settings file)
    const QList<OptionField> &optionFields() const { return m_fields; }
    // The field of a number 1..61, or nullptr.
    const OptionField *optionField(int number) const;

    // ---- public methods
    // Lets the user choose a folder, starting in strDefPath; "" when cancelled.
    QString GetPathString(const QString &strDefPath);
    // Lets the user choose a new colour for a colour button, starting from its colour.
    void GetBtnColor(ColorButton *objBtn);
    // Fills Combo2 with the twelve ticket-number label styles and selects the first.
    void AddComboItem();
    // Carries the display options onto the fare board.
    void SetProp();
    // Gives digitPreview the colours of Command8(0..2), as a colour pick on
    // page 2 does (the settings load calls it after restoring them).
    void updateDegitPreview();

    // ---- event handlers (also called by code, as a click would)
    void Form_Load();
    void Option1_Click(int index);
    void Option5_Click(int index);
    void Command4_Click();
    void Command3_Click(int index);
    void Command10_Click(int index);
    void Check1_Click();
    void Option3_Click(int index);
    void Command5_Click(int index);
    void Command6_Click(int index);
    void Command8_Click(int index);
    void Check3_Click(int index);
    void Command9_Click(int index);
    void cmdSelectSound_Click(int index);
    void chkUseSeiriPrev_Click();
    void Command1_Click();
    void Command11_Click();
    void Command7_Click();

    // Loads the ticket plugin at strFileName into page 5 and onto the control
    // panel (preview size, company names); not 0 when it is a usable plugin,
    // 0 (and nothing changed) otherwise.
    qint32 SetPlgin(const QString &strFileName);

    // Which page frame is in front (0..5).
    int frontPage() const { return m_frontPage; }
    // Which sound frame of page 4 is in front (0 or 1).
    int frontSoundFrame() const { return m_frontSoundFrame; }

    // ---- the window's controls
    QPushButton *Option1(int index) const { return at(m_Option1, index); }
    QGroupBox *Frame1(int index) const { return at(m_Frame1, index); }
    QPushButton *Command4() const { return m_Command4; }

    // page 0: folders
    QLabel *Label3(int index) const { return at(m_Label3, index); }
    QLineEdit *Text2(int index) const { return at(m_Text2, index); }
    QPushButton *Command3(int index) const { return at(m_Command3, index); }
    QPushButton *Command10(int index) const { return at(m_Command10, index); }

    // page 1: panel and ticket-number labels
    QCheckBox *Check1() const { return m_Check1; }
    QGroupBox *Frame3() const { return m_Frame3; }
    QLabel *Label15() const { return m_Label15; }
    QLabel *Label4(int index) const { return at(m_Label4, index); }
    ColorButton *Command5(int index) const { return at(m_Command5, index); }
    QComboBox *Combo2() const { return m_Combo2; }
    QCheckBox *Check2() const { return m_Check2; }
    QGroupBox *Frame4() const { return m_Frame4; }
    QRadioButton *Option3(int index) const { return at(m_Option3, index); }
    QGroupBox *Frame6(int index) const { return at(m_Frame6, index); }
    QLineEdit *txtSelectPanel(int index) const { return at(m_txtSelectPanel, index); }
    QPushButton *Command6(int index) const { return at(m_Command6, index); }
    QLabel *Label5(int index) const { return at(m_Label5, index); }
    QLabel *Label12() const { return m_Label12; }

    // page 2: digit parts and information digits
    QGroupBox *Frame5(int index) const { return at(m_Frame5, index); }
    QLabel *Label6(int index) const { return at(m_Label6, index); }
    ColorButton *Command8(int index) const { return at(m_Command8, index); }
    SevenSegmentCell *digitPreview() const { return m_DegitPreview; }
    QCheckBox *Check3(int index) const { return at(m_Check3, index); }
    QComboBox *Combo4(int index) const { return at(m_Combo4, index); }
    QLabel *Label7() const { return m_Label7; }

    // page 3: stop-name display
    QLabel *Label8(int index) const { return at(m_Label8, index); }
    ColorButton *Command9(int index) const { return at(m_Command9, index); }
    QLabel *Label9() const { return m_Label9; }
    QComboBox *Combo3() const { return m_Combo3; }
    QCheckBox *Check4() const { return m_Check4; }

    // page 4: sounds
    QLabel *Label1(int index) const { return at(m_Label1, index); }
    QLineEdit *txtSelectSound(int index) const { return at(m_txtSelectSound, index); }
    QPushButton *cmdSelectSound(int index) const { return at(m_cmdSelectSound, index); }
    QPushButton *Option5(int index) const { return at(m_Option5, index); }
    QGroupBox *Frame2(int index) const { return at(m_Frame2, index); }
    QGroupBox *Frame8() const { return m_Frame8; }
    QGroupBox *Frame9() const { return m_Frame9; }
    QRadioButton *Option2(int index) const { return at(m_Option2, index); }
    QRadioButton *Option6(int index) const { return at(m_Option6, index); }
    QRadioButton *Option7(int index) const { return at(m_Option7, index); }
    QComboBox *Combo1() const { return m_Combo1; }

    // page 5: ticket preview
    QCheckBox *chkUseSeiriPrev() const { return m_chkUseSeiriPrev; }
    QGroupBox *Frame10() const { return m_Frame10; }
    QLabel *Label2() const { return m_Label2; }
    QLineEdit *txtSeiriPlgDir() const { return m_txtSeiriPlgDir; }
    QPushButton *Command1() const { return m_Command1; }
    QPushButton *Command11() const { return m_Command11; }
    QLabel *Label11() const { return m_Label11; }
    QListWidget *List1() const { return m_List1; }
    QLabel *Label13() const { return m_Label13; }
    QPlainTextEdit *txtPlginComment() const { return m_txtPlginComment; }
    QGroupBox *Frame7() const { return m_Frame7; }
    QRadioButton *Option4(int index) const { return at(m_Option4, index); }
    QLabel *Label14() const { return m_Label14; }
    QLabel *Label10() const { return m_Label10; }
    QPushButton *Command7() const { return m_Command7; }

public slots:
    // The dialog is left only by "OK": Escape and closing do nothing.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    template <typename T, std::size_t N> static T *at(const std::array<T *, N> &a, int index)
    {
        return index >= 0 && static_cast<std::size_t>(index) < N ? a[static_cast<std::size_t>(index)] : nullptr;
    }

    // One builder per page (each in its own file), then the field table.
    void buildPage0(QGroupBox *page);
    void buildPage1(QGroupBox *page);
    void buildPage2(QGroupBox *page);
    void buildPage3(QGroupBox *page);
    void buildPage4(QGroupBox *page);
    void buildPage5(QGroupBox *page);
    void buildFieldTable();
    void groupOptionButtons();
    // Connects page 5's plugin and date buttons to their handlers.
    void connectPage5Plugin();

    // A file picker with the Windows filter pairs, opening at initial; "" when cancelled.
    QString pickFile(const QString &title, const QStringList &filterPairs, const QString &initial = QString());

    QList<OptionField> m_fields;
    int m_frontPage = 0;
    int m_frontSoundFrame = 1;

    std::array<QPushButton *, 6> m_Option1{};
    std::array<QGroupBox *, 6> m_Frame1{};
    QPushButton *m_Command4 = nullptr;

    std::array<QLabel *, 2> m_Label3{};
    std::array<QLineEdit *, 2> m_Text2{};
    std::array<QPushButton *, 2> m_Command3{};
    std::array<QPushButton *, 2> m_Command10{};

    QCheckBox *m_Check1 = nullptr;
    QGroupBox *m_Frame3 = nullptr;
    QLabel *m_Label15 = nullptr;
    std::array<QLabel *, 6> m_Label4{}; // 1..5
    std::array<ColorButton *, 3> m_Command5{};
    QComboBox *m_Combo2 = nullptr;
    QCheckBox *m_Check2 = nullptr;
    QGroupBox *m_Frame4 = nullptr;
    std::array<QRadioButton *, 8> m_Option3{};
    std::array<QGroupBox *, 3> m_Frame6{};
    std::array<QLineEdit *, 3> m_txtSelectPanel{};
    std::array<QPushButton *, 3> m_Command6{};
    std::array<QLabel *, 2> m_Label5{}; // 1
    QLabel *m_Label12 = nullptr;

    std::array<QGroupBox *, 2> m_Frame5{};
    std::array<QLabel *, 4> m_Label6{};
    std::array<ColorButton *, 3> m_Command8{};
    SevenSegmentCell *m_DegitPreview = nullptr;
    std::array<QCheckBox *, 5> m_Check3{};
    std::array<QComboBox *, 5> m_Combo4{};
    QLabel *m_Label7 = nullptr;

    std::array<QLabel *, 2> m_Label8{};
    std::array<ColorButton *, 2> m_Command9{};
    QLabel *m_Label9 = nullptr;
    QComboBox *m_Combo3 = nullptr;
    QCheckBox *m_Check4 = nullptr;

    std::array<QLabel *, 12> m_Label1{}; // 0..5, 7, 9..11
    std::array<QLineEdit *, 11> m_txtSelectSound{};
    std::array<QPushButton *, 11> m_cmdSelectSound{};
    std::array<QPushButton *, 2> m_Option5{};
    std::array<QGroupBox *, 2> m_Frame2{};
    QGroupBox *m_Frame8 = nullptr;
    QGroupBox *m_Frame9 = nullptr;
    std::array<QRadioButton *, 4> m_Option2{};
    std::array<QRadioButton *, 2> m_Option6{};
    std::array<QRadioButton *, 2> m_Option7{};
    QComboBox *m_Combo1 = nullptr;

    QCheckBox *m_chkUseSeiriPrev = nullptr;
    QGroupBox *m_Frame10 = nullptr;
    QLabel *m_Label2 = nullptr;
    QLineEdit *m_txtSeiriPlgDir = nullptr;
    QPushButton *m_Command1 = nullptr;
    QPushButton *m_Command11 = nullptr;
    QLabel *m_Label11 = nullptr;
    QListWidget *m_List1 = nullptr;
    QLabel *m_Label13 = nullptr;
    QPlainTextEdit *m_txtPlginComment = nullptr;
    QGroupBox *m_Frame7 = nullptr;
    std::array<QRadioButton *, 3> m_Option4{};
    QLabel *m_Label14 = nullptr;
    QLabel *m_Label10 = nullptr;
    QPushButton *m_Command7 = nullptr;
};
