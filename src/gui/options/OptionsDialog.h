#pragma once

#include "gui/options/OptionFields.h"

#include <QDialog>
#include <QPointer>

#include <array>

class ColorButton;
class SevenSegmentCell;
class Settings;
class TicketPreview;
struct AlternationOptions;
struct Options;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The options dialog "オプション", a view of the options of the settings. It
// is made the first time it is opened and kept for the rest of the run. It
// shows the options as they stand each time it opens; "OK", the only way
// out, writes them back and applies the display options to the board.
//
// Seven pages, chosen by the push-style buttons on the left: 0 the folders,
// 1 the ticket-number labels and the panel pictures, 2 the digit cells'
// colours and the information digits, 3 the stop-name display, 4 the sounds,
// 5 the ticket preview, 6 the alternating fares (kept in <model>.ini, not in
// the settings file, whose fields are the other pages').
class OptionsDialog final : public QDialog
{
    Q_OBJECT
public:
    OptionsDialog(Settings &settings, TicketPreview &preview, QWidget *parent = nullptr);
    ~OptionsDialog() override;

    // Runs the dialog modally over owner (the control panel), showing the
    // options as they stand.
    void open(QWidget *owner);

    // Every control set from options (the dependent enabling follows, as a
    // user's change would do), and the options the controls show.
    void showOptions(const Options &options);
    Options chosenOptions() const;

    // ---- the options, field by field (the numbers of the settings file)
    const QList<OptionField> &optionFields() const { return m_fields; }
    // The field of a number 1..61, or nullptr.
    const OptionField *optionField(int number) const;

    // ---- what the controls do (also called by code, as a click would)
    // Fills the lists of cells and data columns and the label styles.
    void fillLists();
    // Brings page index (0..6) to the front.
    void showPage(int index);
    // Brings the sound page's frame index to the front: 0 the sounds before
    // an announcement, 1 the sounds at stepping.
    void showSoundFrame(int index);
    // "OK": the options written back, the display options applied, the dialog closed.
    void acceptOptions();
    void pickFolder(int index);
    void openFolder(int index);
    void updateTicketLabelFrame();
    void updatePictureFrames();
    void pickTicketLabelColor(int index);
    void pickPictureFile(int index);
    void pickDigitColor(int index);
    void updateInfoDigitLists(int index);
    void pickStopNameColor(int index);
    void pickSoundFile(int index);
    void updatePreviewFrame();
    void pickPlugin();
    void clearPlugin();
    void pickFixedDate();
    void updateAlternationFrames();

    // Lets the user choose a folder, starting in start; "" when cancelled.
    QString askFolder(const QString &start);
    // Lets the user choose a new colour for a colour button, starting from its colour.
    void pickButtonColor(ColorButton *button);
    // Fills the label style list with the twelve ticket-number label styles and selects the first.
    void fillTicketLabelStyles();
    // Gives the digit preview the colours of the three digit colour buttons.
    void updateDigitPreview();

    // Which page is in front (0..6).
    int frontPage() const { return m_frontPage; }
    // Which frame of the sound page is in front (0 or 1).
    int frontSoundFrame() const { return m_frontSoundFrame; }

    // ---- the window's controls
    QPushButton *pageButton(int index) const { return at(m_pageButtons, index); }
    QGroupBox *page(int index) const { return at(m_pages, index); }
    QPushButton *okButton() const { return m_okButton; }

    // page 0: folders (0 the fare data, 1 the announcement data)
    QLabel *folderCaption(int index) const { return at(m_folderCaptions, index); }
    QLineEdit *folderBox(int index) const { return at(m_folderBoxes, index); }
    QPushButton *folderPickButton(int index) const { return at(m_folderPickButtons, index); }
    QPushButton *openFolderButton(int index) const { return at(m_openFolderButtons, index); }

    // page 1: ticket-number labels and panel pictures
    QCheckBox *ticketLabelsBox() const { return m_ticketLabelsBox; }
    QGroupBox *ticketLabelFrame() const { return m_ticketLabelFrame; }
    QLabel *ticketLabelNote() const { return m_ticketLabelNote; }
    // 1 the colours' heading, 2..4 OFF, ON1, ON2, 5 the style's heading
    QLabel *ticketLabelCaption(int index) const { return at(m_ticketLabelCaptions, index); }
    // 0 OFF, 1 ON1, 2 ON2
    ColorButton *ticketLabelColorButton(int index) const { return at(m_ticketLabelColorButtons, index); }
    QComboBox *ticketLabelStyleList() const { return m_ticketLabelStyleList; }
    QCheckBox *leadingZeroBox() const { return m_leadingZeroBox; }
    QGroupBox *panelPictureFrame() const { return m_panelPictureFrame; }
    // 0 automatic, 1 individual; built-in and user file: 7 and 6 OFF, 3 and 2 ON1, 4 and 5 ON2
    QRadioButton *panelPictureOption(int index) const { return at(m_panelPictureOptions, index); }
    // 0 OFF, 1 ON1, 2 ON2 (also for the picture files and their buttons)
    QGroupBox *pictureStateFrame(int index) const { return at(m_pictureStateFrames, index); }
    QLineEdit *pictureFileBox(int index) const { return at(m_pictureFileBoxes, index); }
    QPushButton *pictureFileButton(int index) const { return at(m_pictureFileButtons, index); }
    // 1 the note on user pictures
    QLabel *pictureNote(int index) const { return at(m_pictureNotes, index); }
    QLabel *pictureNoteHighlight() const { return m_pictureNoteHighlight; }

    // page 2: digit cells and information digits
    // 0 the colours, 1 the information digits
    QGroupBox *digitFrame(int index) const { return at(m_digitFrames, index); }
    // 0..2 the colours' captions, 3 the preview's
    QLabel *digitColorCaption(int index) const { return at(m_digitColorCaptions, index); }
    // 0 background, 1 unlit segments, 2 lit segments
    ColorButton *digitColorButton(int index) const { return at(m_digitColorButtons, index); }
    SevenSegmentCell *digitPreview() const { return m_digitPreview; }
    // 0 stop order, 1 ticket number, 2 route number, 3 a data column, 4 stop order counted from 0
    QCheckBox *infoDigitBox(int index) const { return at(m_infoDigitBoxes, index); }
    // the cell of 0 stop order, 1 ticket number, 2 route number, 3 a data column; 4 that data column
    QComboBox *infoDigitList(int index) const { return at(m_infoDigitLists, index); }
    QLabel *infoDigitNote() const { return m_infoDigitNote; }

    // page 3: stop-name display (0 background, 1 lit dots)
    QLabel *stopNameColorCaption(int index) const { return at(m_stopNameColorCaptions, index); }
    ColorButton *stopNameColorButton(int index) const { return at(m_stopNameColorButtons, index); }
    QLabel *fontCaption() const { return m_fontCaption; }
    QComboBox *fontList() const { return m_fontList; }
    QCheckBox *boldBox() const { return m_boldBox; }

    // page 4: sounds
    // captions: 0 route setting, 1 reset, 2 the data column, 3..5 its values 1..3,
    // 7 the note, 9..11 the announcement flags 1..3
    QLabel *soundCaption(int index) const { return at(m_soundCaptions, index); }
    // sounds: 0 route setting, 1 reset, 3 before every announcement, 4..6 by the
    // announcement's flag 1..3, 7 every step, 8..10 by the data column's value 1..3
    QLineEdit *soundFileBox(int index) const { return at(m_soundFileBoxes, index); }
    QPushButton *soundFileButton(int index) const { return at(m_soundFileButtons, index); }
    // 0 the sounds before an announcement, 1 the sounds at stepping
    QPushButton *soundFrameButton(int index) const { return at(m_soundFrameButtons, index); }
    QGroupBox *soundFrame(int index) const { return at(m_soundFrames, index); }
    QGroupBox *stepPlaybackFrame() const { return m_stepPlaybackFrame; }
    QGroupBox *prePlaybackFrame() const { return m_prePlaybackFrame; }
    // step sound: 0 always the same, 1 by a data column; before an announcement:
    // 2 always the same, 3 by the announcement's flag
    QRadioButton *soundRuleOption(int index) const { return at(m_soundRuleOptions, index); }
    // 0 played to its end first, 1 played meanwhile
    QRadioButton *stepPlaybackOption(int index) const { return at(m_stepPlaybackOptions, index); }
    QRadioButton *prePlaybackOption(int index) const { return at(m_prePlaybackOptions, index); }
    QComboBox *stepSoundColumnList() const { return m_stepSoundColumnList; }

    // page 5: ticket preview
    QCheckBox *previewUsedBox() const { return m_previewUsedBox; }
    QGroupBox *pluginFrame() const { return m_pluginFrame; }
    QLabel *pluginCaption() const { return m_pluginCaption; }
    QLineEdit *pluginFileBox() const { return m_pluginFileBox; }
    QPushButton *pluginPickButton() const { return m_pluginPickButton; }
    QPushButton *pluginClearButton() const { return m_pluginClearButton; }
    QLabel *pluginPropertiesCaption() const { return m_pluginPropertiesCaption; }
    QListWidget *pluginPropertyList() const { return m_pluginPropertyList; }
    QLabel *pluginCommentCaption() const { return m_pluginCommentCaption; }
    QPlainTextEdit *pluginCommentBox() const { return m_pluginCommentBox; }
    QGroupBox *ticketDateFrame() const { return m_ticketDateFrame; }
    // 0 the date of each drawing, 1 the date of the route setting, 2 a fixed date
    QRadioButton *ticketDateOption(int index) const { return at(m_ticketDateOptions, index); }
    QLabel *fixedDateCaption() const { return m_fixedDateCaption; }
    QLabel *fixedDateLabel() const { return m_fixedDateLabel; }
    QPushButton *fixedDateButton() const { return m_fixedDateButton; }

    // page 6: alternating fares
    // 0 the fares alone, 1 with the child fares, 2 with the IC fares
    QRadioButton *alternationOption(int index) const { return at(m_alternationOptions, index); }
    // the period, 1 to 10 s (item index + 1)
    QComboBox *alternationPeriodList() const { return m_alternationPeriodList; }
    QGroupBox *childRoundingFrame() const { return m_childRoundingFrame; }
    // 0 up to 10 yen, 1 up to 1 yen
    QRadioButton *childRoundingOption(int index) const { return at(m_childRoundingOptions, index); }
    QGroupBox *icFareFrame() const { return m_icFareFrame; }
    // the first of the fifty IC columns, 1 to 101 (item index + 1)
    QComboBox *icColumnList() const { return m_icColumnList; }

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

    // Chooses buttons[index] and shows frames[index] alone, in front; an
    // index outside them does nothing.
    template <std::size_t N>
    static bool bringToFront(const std::array<QPushButton *, N> &buttons, const std::array<QGroupBox *, N> &frames,
                             int index)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= N)
            return false;
        buttons[static_cast<std::size_t>(index)]->setChecked(true);
        for (std::size_t i = 0; i < N; ++i)
            frames[i]->setVisible(i == static_cast<std::size_t>(index));
        frames[static_cast<std::size_t>(index)]->raise();
        return true;
    }

    // The page buttons and the pages, then one builder per page (each in a
    // file of its own), then the table of the option fields.
    void buildPages();
    void buildFoldersPage();
    void buildLabelsAndPicturesPage();
    void buildDigitsPage();
    void buildStopNamePage();
    void buildSoundsPage();
    void buildTicketPreviewPage();
    void buildAlternationPage();
    // The alternation page's controls from the options, and back.
    void showAlternation(const AlternationOptions &alternation);
    AlternationOptions chosenAlternation() const;
    void buildFieldTable();
    void groupOptionButtons();
    // The ticket preview page's description of the plugin, as the ticket preview holds it.
    void showPluginDescription();

    // A file picker with the Windows filter pairs, opening at initial; "" when cancelled.
    QString pickFile(const QString &title, const QStringList &filterPairs, const QString &initial = QString());

    Settings &m_settings;
    TicketPreview &m_preview;
    QPointer<QWidget> m_owner;
    QList<OptionField> m_fields;
    int m_frontPage = 0;
    int m_frontSoundFrame = 1;

    std::array<QPushButton *, 7> m_pageButtons{};
    std::array<QGroupBox *, 7> m_pages{};
    QPushButton *m_okButton = nullptr;

    std::array<QLabel *, 2> m_folderCaptions{};
    std::array<QLineEdit *, 2> m_folderBoxes{};
    std::array<QPushButton *, 2> m_folderPickButtons{};
    std::array<QPushButton *, 2> m_openFolderButtons{};

    QCheckBox *m_ticketLabelsBox = nullptr;
    QGroupBox *m_ticketLabelFrame = nullptr;
    QLabel *m_ticketLabelNote = nullptr;
    std::array<QLabel *, 6> m_ticketLabelCaptions{}; // 1..5
    std::array<ColorButton *, 3> m_ticketLabelColorButtons{};
    QComboBox *m_ticketLabelStyleList = nullptr;
    QCheckBox *m_leadingZeroBox = nullptr;
    QGroupBox *m_panelPictureFrame = nullptr;
    std::array<QRadioButton *, 8> m_panelPictureOptions{};
    std::array<QGroupBox *, 3> m_pictureStateFrames{};
    std::array<QLineEdit *, 3> m_pictureFileBoxes{};
    std::array<QPushButton *, 3> m_pictureFileButtons{};
    std::array<QLabel *, 2> m_pictureNotes{}; // 1
    QLabel *m_pictureNoteHighlight = nullptr;

    std::array<QGroupBox *, 2> m_digitFrames{};
    std::array<QLabel *, 4> m_digitColorCaptions{};
    std::array<ColorButton *, 3> m_digitColorButtons{};
    SevenSegmentCell *m_digitPreview = nullptr;
    std::array<QCheckBox *, 5> m_infoDigitBoxes{};
    std::array<QComboBox *, 5> m_infoDigitLists{};
    QLabel *m_infoDigitNote = nullptr;

    std::array<QLabel *, 2> m_stopNameColorCaptions{};
    std::array<ColorButton *, 2> m_stopNameColorButtons{};
    QLabel *m_fontCaption = nullptr;
    QComboBox *m_fontList = nullptr;
    QCheckBox *m_boldBox = nullptr;

    std::array<QLabel *, 12> m_soundCaptions{};     // 0..5, 7, 9..11
    std::array<QLineEdit *, 11> m_soundFileBoxes{}; // all but 2
    std::array<QPushButton *, 11> m_soundFileButtons{};
    std::array<QPushButton *, 2> m_soundFrameButtons{};
    std::array<QGroupBox *, 2> m_soundFrames{};
    QGroupBox *m_stepPlaybackFrame = nullptr;
    QGroupBox *m_prePlaybackFrame = nullptr;
    std::array<QRadioButton *, 4> m_soundRuleOptions{};
    std::array<QRadioButton *, 2> m_stepPlaybackOptions{};
    std::array<QRadioButton *, 2> m_prePlaybackOptions{};
    QComboBox *m_stepSoundColumnList = nullptr;

    QCheckBox *m_previewUsedBox = nullptr;
    QGroupBox *m_pluginFrame = nullptr;
    QLabel *m_pluginCaption = nullptr;
    QLineEdit *m_pluginFileBox = nullptr;
    QPushButton *m_pluginPickButton = nullptr;
    QPushButton *m_pluginClearButton = nullptr;
    QLabel *m_pluginPropertiesCaption = nullptr;
    QListWidget *m_pluginPropertyList = nullptr;
    QLabel *m_pluginCommentCaption = nullptr;
    QPlainTextEdit *m_pluginCommentBox = nullptr;
    QGroupBox *m_ticketDateFrame = nullptr;
    std::array<QRadioButton *, 3> m_ticketDateOptions{};
    QLabel *m_fixedDateCaption = nullptr;
    QLabel *m_fixedDateLabel = nullptr;
    QPushButton *m_fixedDateButton = nullptr;

    std::array<QRadioButton *, 3> m_alternationOptions{};
    QLabel *m_alternationPeriodCaption = nullptr;
    QComboBox *m_alternationPeriodList = nullptr;
    QLabel *m_alternationPeriodUnit = nullptr;
    QGroupBox *m_childRoundingFrame = nullptr;
    std::array<QRadioButton *, 2> m_childRoundingOptions{};
    QGroupBox *m_icFareFrame = nullptr;
    QComboBox *m_icColumnList = nullptr;
};
