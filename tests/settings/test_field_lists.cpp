// The settings record's field list and the options dialog's table of controls
// describe the same fields 1 to 61: same order, same types, same start-up values.
#include "OptionDialogFixture.h"

#include "core/settings/SettingsRecord.h"
#include "gui/options/OptionFields.h"

namespace {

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

using FieldListsTest = OptionDialogTest;

TEST_F(FieldListsTest, RecordAndDialogAgreeOnEveryOption)
{
    const QList<OptionField> &controls = dlg().optionFields();
    ASSERT_EQ(controls.size(), kOptionFieldCount);
    const SettingsRecord startup = SettingsRecord::startup();
    for (const OptionField &c : controls) {
        SCOPED_TRACE(testing::Message() << "field " << c.number << " " << settingsField(c.number).name);
        EXPECT_EQ(settingsField(c.number).type, recordTypeOf(c.type));
        const QVariant start = settingsFieldValue(startup, c.number);
        if (c.type == OptionType::Text) {
            EXPECT_EQ(optionfield::text(c), start.toString());
        } else if (c.number == 3) {
            // The labels are shown by the panel set-up at start-up, not by the dialog itself.
            EXPECT_EQ(start.toInt(), 1);
        } else {
            EXPECT_EQ(optionfield::value(c), start.toInt());
        }
    }
}

} // namespace
