// The options dialog as a view of the settings' options: the table of the
// option fields 1 to 61 (order, types, controls), what showOptions shows and
// chosenOptions reads back, the dialog made on first opening after a
// settings load, and "OK" writing the options back.
#include "OptionsDialogTest.h"

#include "core/platform/Color.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

namespace {

struct Expected
{
    int number;
    OptionType type;
    const char *control;
    qint32 startValue; // for text fields: unused (the start-up text is empty, or the date of the day)
};

using T = OptionType;
constexpr qint32 rgb(int r, int g, int b)
{
    return colors::rgb(r, g, b);
}

const Expected kFields[] = {
    {1, T::Text, "Text2(0)", 0},
    {2, T::Text, "Text2(1)", 0},
    {3, T::Check, "Check1", 1},
    {4, T::Colour, "Command5(0)", rgb(255, 255, 255)},
    {5, T::Colour, "Command5(1)", rgb(192, 255, 192)},
    {6, T::Colour, "Command5(2)", rgb(255, 192, 128)},
    {7, T::List, "Combo2", 0},
    {8, T::Check, "Check2", 0},
    {9, T::Option, "Option3(0)", -1},
    {10, T::Option, "Option3(1)", 0},
    {11, T::Option, "Option3(7)", -1},
    {12, T::Option, "Option3(6)", 0},
    {13, T::Option, "Option3(3)", -1},
    {14, T::Option, "Option3(2)", 0},
    {15, T::Option, "Option3(4)", -1},
    {16, T::Option, "Option3(5)", 0},
    {17, T::Text, "txtSelectPanel(0)", 0},
    {18, T::Text, "txtSelectPanel(1)", 0},
    {19, T::Text, "txtSelectPanel(2)", 0},
    {20, T::Colour, "Command8(0)", rgb(128, 128, 128)},
    {21, T::Colour, "Command8(1)", rgb(150, 150, 150)},
    {22, T::Colour, "Command8(2)", rgb(248, 210, 114)},
    {23, T::Check, "Check3(0)", 0},
    {24, T::List, "Combo4(0)", 0},
    {25, T::Check, "Check3(4)", 0},
    {26, T::Check, "Check3(1)", 0},
    {27, T::List, "Combo4(1)", 0},
    {28, T::Check, "Check3(2)", 0},
    {29, T::List, "Combo4(2)", 0},
    {30, T::Check, "Check3(3)", 0},
    {31, T::List, "Combo4(4)", 0},
    {32, T::List, "Combo4(3)", 0},
    {33, T::Colour, "Command9(0)", rgb(128, 128, 128)},
    {34, T::Colour, "Command9(1)", rgb(255, 255, 0)},
    {35, T::List, "Combo3", -1},
    {36, T::Check, "Check4", 0},
    {37, T::Text, "txtSelectSound(0)", 0},
    {38, T::Text, "txtSelectSound(1)", 0},
    {39, T::Option, "Option2(0)", -1},
    {40, T::Option, "Option2(1)", 0},
    {41, T::Option, "Option6(0)", 0},
    {42, T::Option, "Option6(1)", -1},
    {43, T::Text, "txtSelectSound(7)", 0},
    {44, T::List, "Combo1", 0},
    {45, T::Text, "txtSelectSound(8)", 0},
    {46, T::Text, "txtSelectSound(9)", 0},
    {47, T::Text, "txtSelectSound(10)", 0},
    {48, T::Option, "Option2(2)", -1},
    {49, T::Option, "Option2(3)", 0},
    {50, T::Option, "Option7(0)", -1},
    {51, T::Option, "Option7(1)", 0},
    {52, T::Text, "txtSelectSound(3)", 0},
    {53, T::Text, "txtSelectSound(4)", 0},
    {54, T::Text, "txtSelectSound(5)", 0},
    {55, T::Text, "txtSelectSound(6)", 0},
    {56, T::Check, "chkUseSeiriPrev", 0},
    {57, T::Text, "txtSeiriPlgDir", 0},
    {58, T::Option, "Option4(0)", -1},
    {59, T::Option, "Option4(1)", 0},
    {60, T::Option, "Option4(2)", 0},
    {61, T::Text, "Label10", 0},
};

FieldType recordTypeOf(OptionType t)
{
    switch (t) {
    case OptionType::Text:
        return FieldType::Text;
    case OptionType::Check:
        return FieldType::Check;
    case OptionType::Option:
        return FieldType::Option;
    case OptionType::List:
        return FieldType::List;
    case OptionType::Colour:
        return FieldType::Colour;
    }
    return FieldType::Int32;
}

// A value of every field other than its start-up value, and valid: the last
// item of every list, a choice other than the first in every group, every
// box ticked, a colour and a text of its own for every field.
Options distinctOptions()
{
    Options o;
    o.fareFolder = QStringLiteral("C:\\データ\\運賃");
    o.tapeFolder = QStringLiteral("/srv/放送");
    o.ticketLabelsShown = false;
    o.ticketLabelColors = {rgb(1, 2, 3), rgb(4, 5, 6), rgb(7, 8, 9)};
    o.ticketLabelStyle = optionlists::kTicketLabelStyles - 1;
    o.ticketLabelLeadingZero = true;
    o.panelPictureRule = PanelPictureRule::Individual;
    o.panelPictureSources = {PictureSource::UserFile, PictureSource::UserFile, PictureSource::UserFile};
    o.panelPictureFiles = {QStringLiteral("/srv/off.bmp"), QStringLiteral("/srv/on1.gif"),
                           QStringLiteral("/srv/on2.jpg")};
    o.cellBackColor = rgb(10, 11, 12);
    o.unlitSegmentColor = rgb(13, 14, 15);
    o.litSegmentColor = rgb(16, 17, 18);
    o.stopOrderDigit = {true, optionlists::kCells - 1};
    o.stopOrderFromZero = true;
    o.ticketNumberDigit = {true, 48};
    o.routeNumberDigit = {true, 47};
    o.dataColumnDigit = {true, optionlists::kCells - 1};
    o.dataColumnIndex = optionlists::kDataColumns - 1;
    o.stopNameBackColor = rgb(19, 20, 21);
    o.stopNameDotColor = rgb(22, 23, 24);
    o.stopNameFontMode = optionlists::kStopNameFontModes - 1;
    o.stopNameBold = true;
    o.routeSettingSound = QStringLiteral("/srv/系統.wav");
    o.resetSound = QStringLiteral("/srv/reset.wav");
    o.stepSoundRule = StepSoundRule::ByDataColumn;
    o.stepSoundPlayback = Playback::ToTheEnd;
    o.stepSound = QStringLiteral("/srv/step.wav");
    o.stepSoundColumnIndex = optionlists::kDataColumns - 1;
    o.stepSoundsByColumnValue = {QStringLiteral("/srv/s1.wav"), QStringLiteral("/srv/s2.mp3"),
                                 QStringLiteral("/srv/s3.mid")};
    o.preAnnouncementRule = PreAnnouncementRule::ByFlag;
    o.preAnnouncementPlayback = Playback::Meanwhile;
    o.preAnnouncementSound = QStringLiteral("/srv/chime.wav");
    o.preAnnouncementSoundsByFlag = {QStringLiteral("/srv/f1.wav"), QStringLiteral("/srv/f2.wav"),
                                     QStringLiteral("/srv/f3.wav")};
    o.ticketPreviewUsed = true;
    o.ticketPluginFile = QStringLiteral("/srv/ticket.4SP");
    o.ticketDateRule = TicketDateRule::Fixed;
    o.fixedTicketDate = QStringLiteral("2030/12/24");
    return o;
}

// Every option group without a choice and every list without an item chosen,
// as a settings file may leave them.
Options noChoices()
{
    Options o;
    o.ticketLabelsShown = false;
    o.ticketLabelStyle = -1;
    o.panelPictureRule = PanelPictureRule::None;
    o.panelPictureSources = {PictureSource::None, PictureSource::None, PictureSource::None};
    o.stopOrderDigit = {false, -1};
    o.ticketNumberDigit = {false, -1};
    o.routeNumberDigit = {false, -1};
    o.dataColumnDigit = {false, -1};
    o.dataColumnIndex = -1;
    o.stopNameFontMode = -1;
    o.stepSoundRule = StepSoundRule::None;
    o.stepSoundPlayback = Playback::None;
    o.stepSoundColumnIndex = -1;
    o.preAnnouncementRule = PreAnnouncementRule::None;
    o.preAnnouncementPlayback = Playback::None;
    o.ticketDateRule = TicketDateRule::None;
    o.fixedTicketDate = QString();
    return o;
}

// The first choice of every group and the first item of every list, the
// boxes shown with their lists and a long path of a settings file.
Options firstChoices()
{
    Options o;
    o.panelPictureRule = PanelPictureRule::Automatic;
    o.panelPictureSources = {PictureSource::BuiltIn, PictureSource::UserFile, PictureSource::BuiltIn};
    o.stopOrderDigit = {true, 0};
    o.dataColumnDigit = {true, 0};
    o.stepSoundPlayback = Playback::ToTheEnd;
    o.preAnnouncementPlayback = Playback::Meanwhile;
    o.ticketDateRule = TicketDateRule::KeptAtRouteSetting;
    o.ticketPluginFile = QString(40000, QLatin1Char('a'));
    o.fixedTicketDate = QStringLiteral("2026/03/07");
    return o;
}

// A value of field f other than start (the field's value at start-up).
QVariant otherValue(const OptionField &f, const QVariant &start)
{
    switch (f.type) {
    case OptionType::Text:
        return QStringLiteral("/srv/field %1").arg(f.number);
    case OptionType::Check:
        return 1 - start.toInt();
    case OptionType::Option:
        return start.toInt() == 0 ? -1 : 0;
    case OptionType::List:
        return start.toInt() == 3 ? 2 : 3; // every list has five items at least
    case OptionType::Colour:
        return 0x010203 * f.number;
    }
    return QVariant();
}

// The options a settings file of these option fields gives, field by field.
Options optionsOf(const OptionsBlock &block)
{
    Options o;
    for (int number = kFirstOptionField; number <= kLastOptionField; ++number)
        applyOptionsBlockField(o, block, number);
    return o;
}

using OptionFieldsTest = OptionsDialogTest;

} // namespace

TEST_F(OptionFieldsTest, FieldTableListsEveryOptionInFileOrder)
{
    const QList<OptionField> &fields = dlg().optionFields();
    ASSERT_EQ(fields.size(), static_cast<qsizetype>(std::size(kFields)));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const Expected &e = kFields[i];
        SCOPED_TRACE(e.number);
        EXPECT_EQ(fields[i].number, e.number);
        EXPECT_EQ(fields[i].type, e.type);
        ASSERT_NE(fields[i].control, nullptr);
        EXPECT_EQ(fields[i].control->objectName(), QString::fromLatin1(e.control));
        EXPECT_EQ(dlg().optionField(e.number), &fields[i]);
    }
    EXPECT_EQ(dlg().optionField(0), nullptr);
    EXPECT_EQ(dlg().optionField(62), nullptr);
}

TEST_F(OptionFieldsTest, FieldTableAgreesWithTheSettingsRecord)
{
    // The dialog's controls and the record's fields are the same list.
    ASSERT_EQ(dlg().optionFields().size(), kOptionFieldCount);
    for (const OptionField &f : dlg().optionFields()) {
        SCOPED_TRACE(testing::Message() << "field " << f.number << " " << settingsField(f.number).name);
        EXPECT_EQ(settingsField(f.number).type, recordTypeOf(f.type));
    }
}

TEST_F(OptionFieldsTest, TheDialogShowsTheStartUpOptions)
{
    const SettingsRecord startup = SettingsRecord::startup();
    for (const Expected &e : kFields) {
        SCOPED_TRACE(testing::Message() << "field " << e.number << " " << settingsField(e.number).name);
        const OptionField *f = dlg().optionField(e.number);
        ASSERT_NE(f, nullptr);
        const QVariant shown = optionfield::shown(*f);
        if (e.type == T::Text) {
            const QString expected = e.number == 61 ? QStringLiteral("2026/03/07") : QString();
            EXPECT_EQ(shown.toString(), expected);
        } else {
            EXPECT_EQ(shown.toInt(), e.startValue);
        }
        EXPECT_EQ(shown, settingsFieldValue(startup, e.number));
    }
    EXPECT_EQ(dlg().chosenOptions(), settings().options());
}

TEST_F(OptionFieldsTest, ShowOptionsSetsTheControlOfEachField)
{
    const SettingsRecord startup = SettingsRecord::startup();
    for (const OptionField &f : dlg().optionFields()) {
        SCOPED_TRACE(testing::Message() << "field " << f.number << " " << settingsField(f.number).name);
        SettingsRecord r = startup;
        const QVariant value = otherValue(f, settingsFieldValue(startup, f.number));
        // A button is shown chosen when no later button of its group is: here no other button is.
        if (f.type == OptionType::Option) {
            for (const OptionField &g : dlg().optionFields())
                if (g.type == OptionType::Option)
                    setSettingsFieldValue(r, g.number, 0);
        }
        setSettingsFieldValue(r, f.number, value);
        dlg().showOptions(optionsOf(r.options));
        EXPECT_EQ(optionfield::shown(f), value);
    }
}

TEST_F(OptionFieldsTest, ShownOptionsComeBackAsTheyWere)
{
    struct Case
    {
        const char *name;
        Options options;
    };
    const Case kCases[] = {
        {"start-up", settings().options()}, {"distinct", distinctOptions()},       {"no choices", noChoices()},
        {"first choices", firstChoices()},  {"distinct again", distinctOptions()},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        dlg().showOptions(c.options);
        EXPECT_EQ(dlg().chosenOptions(), c.options);
    }
    // What the distinct options show: the last items of the lists.
    dlg().showOptions(distinctOptions());
    EXPECT_EQ(dlg().infoDigitList(4)->currentText(), QStringLiteral("150"));
    EXPECT_EQ(dlg().infoDigitList(3)->currentText(), QStringLiteral("50"));
    EXPECT_EQ(dlg().ticketLabelStyleList()->currentIndex(), 11);
    EXPECT_EQ(dlg().fontList()->currentIndex(), 4);
    EXPECT_EQ(dlg().fixedDateLabel()->text(), QStringLiteral("2030/12/24"));
    // The digit preview shows the digit colours shown.
    EXPECT_EQ(dlg().digitPreview()->backColor(), distinctOptions().cellBackColor);
    EXPECT_EQ(dlg().digitPreview()->unlitColor(), distinctOptions().unlitSegmentColor);
    EXPECT_EQ(dlg().digitPreview()->litColor(), distinctOptions().litSegmentColor);
    // A long path of a settings file comes back whole.
    dlg().showOptions(firstChoices());
    EXPECT_EQ(dlg().pluginFileBox()->text(), QString(40000, QLatin1Char('a')));
}

TEST_F(OptionFieldsTest, AnOptionGroupCanShowNoChoice)
{
    // A group without a choice shows no button chosen, and its buttons still
    // choose one at a time afterwards.
    dlg().showOptions(noChoices());
    for (QRadioButton *b :
         {dlg().soundRuleOption(0), dlg().soundRuleOption(1), dlg().ticketDateOption(0), dlg().ticketDateOption(1),
          dlg().ticketDateOption(2), dlg().panelPictureOption(0), dlg().panelPictureOption(1)}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_FALSE(b->isChecked());
        ASSERT_NE(b->group(), nullptr);
        EXPECT_TRUE(b->group()->exclusive());
        EXPECT_TRUE(b->autoExclusive());
    }
    showChanged([](Options &o) { o.ticketDateRule = TicketDateRule::Fixed; });
    EXPECT_FALSE(dlg().ticketDateOption(0)->isChecked());
    EXPECT_FALSE(dlg().ticketDateOption(1)->isChecked());
    EXPECT_TRUE(dlg().ticketDateOption(2)->isChecked());
    // A later choice in the same group moves it.
    showChanged([](Options &o) { o.ticketDateRule = TicketDateRule::EachDrawing; });
    EXPECT_TRUE(dlg().ticketDateOption(0)->isChecked());
    EXPECT_FALSE(dlg().ticketDateOption(2)->isChecked());
    dlg().showPage(4);
    dlg().soundRuleOption(0)->click();
    dlg().soundRuleOption(1)->click();
    EXPECT_FALSE(dlg().soundRuleOption(0)->isChecked());
    EXPECT_TRUE(dlg().soundRuleOption(1)->isChecked());
}

TEST_F(OptionFieldsTest, OpeningShowsTheOptionsAsTheyStandAndOkWritesThemBack)
{
    // The dialog, once made, is opened again over options changed meanwhile.
    setOptions([](Options &o) { o.fareFolder = QStringLiteral("/srv/運賃"); });
    dlg().hide();
    QSignalSpy applied(&settings(), &Settings::displayOptionsApplied);
    bool shownAsTheyStood = false;
    modal::pushHandler([this, &shownAsTheyStood](QDialog &d) {
        shownAsTheyStood = &d == &dlg() && dlg().folderBox(0)->text() == QStringLiteral("/srv/運賃") &&
                           dlg().chosenOptions() == settings().options();
        // The user's choices, then "OK".
        dlg().folderBox(1)->setText(QStringLiteral("/srv/放送"));
        dlg().showPage(3);
        dlg().boldBox()->click();
        dlg().okButton()->click();
        return d.result();
    });
    dlg().open(&panel());
    EXPECT_TRUE(shownAsTheyStood);
    EXPECT_EQ(dlg().result(), QDialog::Accepted);
    EXPECT_EQ(settings().options().fareFolder, QStringLiteral("/srv/運賃"));
    EXPECT_EQ(settings().options().tapeFolder, QStringLiteral("/srv/放送"));
    EXPECT_TRUE(settings().options().stopNameBold);
    EXPECT_EQ(settings().options(), dlg().chosenOptions());
    EXPECT_EQ(applied.count(), 1) << "OK applies the display options";
}

// The dialog is not made at start-up; the first "設定..." makes it, showing
// the options the settings file gave, and later openings use the same one.
class OptionsDialogMadeOnOpeningTest : public ProgramTest
{
};

TEST_F(OptionsDialogMadeOnOpeningTest, TheDialogMadeAfterASettingsLoadShowsTheLoadedOptions)
{
    SettingsRecord r = SettingsRecord::startup();
    r.options = toBlock(distinctOptions());
    writeSettings(r);
    start();
    ASSERT_EQ(settings().options(), distinctOptions()) << "the load";
    EXPECT_EQ(program().optionsDialog(), nullptr);

    auto *optionsButton = panel().findChild<QPushButton *>(QStringLiteral("Command4"));
    ASSERT_NE(optionsButton, nullptr);
    OptionsDialog *opened = nullptr;
    modal::pushHandler([&opened](QDialog &d) {
        opened = qobject_cast<OptionsDialog *>(&d);
        return int(QDialog::Accepted);
    });
    optionsButton->click();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened, program().optionsDialog());
    for (const OptionField &f : opened->optionFields()) {
        SCOPED_TRACE(testing::Message() << "field " << f.number << " " << settingsField(f.number).name);
        EXPECT_EQ(optionfield::shown(f), settingsFieldValue(r, f.number));
    }
    EXPECT_EQ(opened->chosenOptions(), distinctOptions());

    OptionsDialog *again = nullptr;
    modal::pushHandler([&again](QDialog &d) {
        again = qobject_cast<OptionsDialog *>(&d);
        return int(QDialog::Accepted);
    });
    optionsButton->click();
    EXPECT_EQ(again, opened);
}
