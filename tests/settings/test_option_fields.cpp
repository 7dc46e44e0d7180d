// The one table of option fields 1 to 61: order, types, controls, start-up
// values, and assignment as the settings load does it.
#include "OptionDialogFixture.h"

#include "core/platform/Color.h"
#include "core/platform/RtError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Holds the expected option table as plain data and compares the dialog with it: field order,
// type, control name and start-up value. The tests after that assign values through optionfield
// and read them back, first good ones, then ones that must be refused. Options carry -1 for
// selected and 0 for not, check boxes 1 and 0, lists an index with -1 for no selection, and
// colours a packed number. A change to the dialog's fields therefore has to be made in this table
// as well, at the same position.
struct Expected
{
    int number;
    OptionType type;
    // Compared with the widget's object name, so the index in brackets is part of the text.
    const char *control;
    qint32 startValue; // for text fields: unused (start-up text is empty unless noted)
};

using T = OptionType;
constexpr qint32 rgb(int r, int g, int b)
{
    return colors::rgb(r, g, b);
}

// Rows are matched by position, and the number must then agree. Control indexes do not follow the
// field order: fields 11 and 12 are Option3(7) and Option3(6), and Combo4(4) comes before
// Combo4(3). The meaning of -1 depends on the type: a selected button for field 9, an empty
// selection for the list in field 35.
const Expected kFields[] = {
    {1, T::Text, "Text2(0)", 0},
    {2, T::Text, "Text2(1)", 0},
    {3, T::Check, "Check1", 0}, // the panel set-up ticks it at start-up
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

} // namespace

TEST_F(OptionDialogTest, FieldTableListsEveryOptionInFileOrder)
{
    // Taken by reference, because the loop also checks that optionField hands out pointers into
    // this very list.
    const QList<OptionField> &fields = dlg().optionFields();
    // Must stop the test on a mismatch, since the loop uses one index for both tables.
    ASSERT_EQ(fields.size(), static_cast<qsizetype>(std::size(kFields)));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const Expected &e = kFields[i];
        SCOPED_TRACE(e.number);
        EXPECT_EQ(fields[i].number, e.number);
        EXPECT_EQ(fields[i].type, e.type) << optionfield::typeName(fields[i].type);
        ASSERT_NE(fields[i].control, nullptr);
        EXPECT_EQ(fields[i].control->objectName(), QString::fromLatin1(e.control));
        EXPECT_EQ(dlg().optionField(e.number), &fields[i]);
    }
    // The numbers just outside 1 to 61 yield null, so a caller can test for an unknown field.
    EXPECT_EQ(dlg().optionField(0), nullptr);
    EXPECT_EQ(dlg().optionField(62), nullptr);
}

TEST_F(OptionDialogTest, FieldTableAgreesWithTheSettingsRecord)
{
    // The dialog's controls and the record's fields are the same list.
    ASSERT_EQ(dlg().optionFields().size(), kOptionFieldCount);
    for (const OptionField &f : dlg().optionFields()) {
        SCOPED_TRACE(f.number);
        const FieldType t = settingsField(f.number).type;
        // Has no default branch: a new option type without a case here would go unchecked, though
        // a compiler can warn about it.
        switch (f.type) {
        case T::Text:
            EXPECT_EQ(t, FieldType::Text);
            break;
        case T::Check:
            EXPECT_EQ(t, FieldType::Check);
            break;
        case T::Option:
            EXPECT_EQ(t, FieldType::Option);
            break;
        case T::List:
            EXPECT_EQ(t, FieldType::List);
            break;
        case T::Colour:
            EXPECT_EQ(t, FieldType::Colour);
            break;
        }
    }
}

TEST_F(OptionDialogTest, FieldsHoldTheirStartUpValues)
{
    for (const Expected &e : kFields) {
        SCOPED_TRACE(e.number);
        const OptionField *f = dlg().optionField(e.number);
        ASSERT_NE(f, nullptr);
        if (e.type == T::Text) {
            // Field 61 is the only text field with content at start-up.
            const QString expected = e.number == 61 ? QStringLiteral("2026/03/07") : QString();
            EXPECT_EQ(optionfield::text(*f), expected);
            // Asking for the wrong kind of value is harmless when reading: a text field gives the
            // number 0, and the other types give an empty text.
            EXPECT_EQ(optionfield::value(*f), 0);
        } else {
            EXPECT_EQ(optionfield::value(*f), e.startValue);
            EXPECT_TRUE(optionfield::text(*f).isEmpty());
        }
    }
}

TEST_F(OptionDialogTest, EveryFieldTakesBackWhatItGives)
{
    // Distinct values everywhere, assigned as the load does, read as the save does.
    for (const OptionField &f : dlg().optionFields()) {
        SCOPED_TRACE(f.number);
        switch (f.type) {
        case T::Text: {
            // The number makes each text distinct, so two fields sharing one control would not go
            // unnoticed in the final checks on the label; backslashes and Japanese characters must
            // come back unchanged.
            const QString v = QStringLiteral("C:\\データ\\%1").arg(f.number);
            optionfield::setText(f, v);
            EXPECT_EQ(optionfield::text(f), v);
            break;
        }
        case T::Check:
            optionfield::setValue(f, 1);
            EXPECT_EQ(optionfield::value(f), 1);
            break;
        case T::Option:
            // Read back at once, because selecting a later button of the same group sets this one
            // to 0 again.
            optionfield::setValue(f, -1);
            EXPECT_EQ(optionfield::value(f), -1);
            break;
        case T::List: {
            // The highest index the list accepts; one more is refused.
            const int last = qobject_cast<QComboBox *>(f.control)->count() - 1;
            optionfield::setValue(f, last);
            EXPECT_EQ(optionfield::value(f), last);
            break;
        }
        case T::Colour:
            // Puts n, 2n and 3n into the three bytes. Field 34 gives 0x224466, and as no colour
            // field has a higher number, no byte overflows into the next.
            optionfield::setValue(f, 0x010203 * f.number);
            EXPECT_EQ(optionfield::value(f), 0x010203 * f.number);
            break;
        }
    }
    // The lists still stand at their last entries. The columns count from 1, so index 149 reads
    // 150.
    EXPECT_EQ(dlg().Combo4(4)->currentText(), QStringLiteral("150"));
    EXPECT_EQ(dlg().Combo4(3)->currentText(), QStringLiteral("50"));
    EXPECT_EQ(dlg().Combo2()->currentIndex(), 11);
    EXPECT_EQ(dlg().Combo3()->currentIndex(), 4);
    EXPECT_EQ(dlg().Label10()->text(), QStringLiteral("C:\\データ\\61"));

    // A long path of a settings file comes back whole.
    const QString longPath = QString(40000, QLatin1Char('a'));
    // Longer than the 32767 characters a QLineEdit holds by default; a box left at that limit
    // would cut the path.
    optionfield::setText(*dlg().optionField(57), longPath);
    EXPECT_EQ(optionfield::text(*dlg().optionField(57)), longPath);
}

TEST_F(OptionDialogTest, RefusedValuesRaise380AndChangeNothing)
{
    struct Bad
    {
        int number;
        qint32 value;
    };
    // The list rows sit just outside the accepted range: a list of n entries takes -1 to n-1, so
    // Combo2 with twelve entries refuses 12, and Combo1 refuses -2. The last rows are values of
    // the wrong kind for their field.
    const Bad kBad[] = {
        {24, 50},          // cells are 1..50: index 50 is past the end
        {31, 150},         // columns 1..150
        {7, 12},           // twelve label styles
        {35, 5},           // five font rules
        {44, -2},  {3, 2}, // a check box is 0 or 1
        {36, -1},  {1, 0}, // a text field takes no number
    };
    for (const Bad &b : kBad) {
        SCOPED_TRACE(b.number);
        const OptionField *f = dlg().optionField(b.number);
        ASSERT_NE(f, nullptr);
        const qint32 before = optionfield::value(*f);
        try {
            optionfield::setValue(*f, b.value);
            // Reached only if setValue returned without an exception.
            ADD_FAILURE() << "accepted " << b.value;
        } catch (const RtError &e) {
            EXPECT_EQ(e.number(), 380);
        }
        // Read again after the refusal, to show that the value was not changed before the error
        // was raised.
        EXPECT_EQ(optionfield::value(*f), before);
    }
    EXPECT_THROW(optionfield::setText(*dlg().optionField(3), QStringLiteral("1")), RtError);
    // -1 is a valid list position: nothing selected.
    optionfield::setValue(*dlg().optionField(35), 2);
    // Combo3 starts at -1, so it is first moved to 2; otherwise this assignment would prove
    // nothing.
    optionfield::setValue(*dlg().optionField(35), -1);
    EXPECT_EQ(dlg().Combo3()->currentIndex(), -1);
}

TEST_F(OptionDialogTest, OptionGroupCanEndWithNoSelection)
{
    // The load assigns each button of a group in turn; a group with no -1 field
    // ends with no button selected, and the one given -1 ends selected.
    const auto set = [this](int number, qint32 v) { optionfield::setValue(*dlg().optionField(number), v); };
    set(39, 0);
    set(40, 0);
    EXPECT_FALSE(dlg().Option2(0)->isChecked());
    EXPECT_FALSE(dlg().Option2(1)->isChecked());
    // Qt does not let the checked button of an auto-exclusive group be unchecked directly.
    // Whatever was done to clear the group, exclusivity must be on again afterwards, or a click
    // would no longer unselect the neighbours.
    EXPECT_TRUE(dlg().Option2(0)->autoExclusive());
    set(58, 0);
    set(59, 0);
    set(60, -1);
    // Field 58 was selected at start-up; the 0 cleared it, and only the -1 for field 60 set a new
    // selection.
    EXPECT_FALSE(dlg().Option4(0)->isChecked());
    EXPECT_FALSE(dlg().Option4(1)->isChecked());
    EXPECT_TRUE(dlg().Option4(2)->isChecked());
    // A later -1 in the same group moves the selection.
    set(58, -1);
    EXPECT_TRUE(dlg().Option4(0)->isChecked());
    EXPECT_FALSE(dlg().Option4(2)->isChecked());
    // Any value other than 0 selects, as the file's Boolean does.
    set(41, 1);
    // Field 42 held the start-up selection, so the 1 both selects Option6(0) and takes the
    // selection away from Option6(1).
    EXPECT_TRUE(dlg().Option6(0)->isChecked());
    EXPECT_FALSE(dlg().Option6(1)->isChecked());
}
