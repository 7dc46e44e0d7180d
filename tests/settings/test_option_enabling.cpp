// Dependent enabling on the options dialog, after clicks and after assignment from code.
#include "OptionDialogFixture.h"

#include "core/platform/Color.h"
#include "gui/options/ColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

// How a controlling state is changed: by a click on the control or by the
// settings load assigning the field.
enum class By { Click, Code };

// The text ends up in the name of the parameterized tests, so it must be made of letters, digits
// or underscores and differ for each value, or gtest refuses the name.
const char *byName(By by)
{
    return by == By::Click ? "click" : "code";
}

// Brings the box to the wanted state by one of two routes. The by-code route goes through the
// field number alone, so box and field must name the same control, such as Check1 and field 3. The
// closing assertion catches a mismatch, but it only leaves this helper; the calling test runs on.
void setCheck(OptionsDialog &d, QCheckBox *box, int field, bool on, By by)
{
    if (by == By::Click) {
        // A click toggles, so it is sent only when the state differs; a box already in the wanted
        // state would otherwise be flipped away from it. The point near the left edge aims at the
        // box itself, since the middle of a wide check box can lie beyond its caption, where a
        // click does nothing.
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    } else {
        // Check fields take 1 for ticked, not the -1 that option buttons use.
        optionfield::setValue(*d.optionField(field), on ? 1 : 0);
    }
    ASSERT_EQ(box->isChecked(), on);
}

// Can only turn a button on. To leave a choice, the tests select another button of the same group,
// as with Option3(0) after Option3(1).
void select(OptionsDialog &d, QRadioButton *button, int field, By by)
{
    if (by == By::Click)
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    else
        optionfield::setValue(*d.optionField(field), -1);
    ASSERT_TRUE(button->isChecked());
}

} // namespace

// Adds the By parameter to the dialog fixture, so the tests written with TEST_P run once with
// clicks and once with assignment from code.
class OptionEnablingTest : public OptionDialogTest, public ::testing::WithParamInterface<By>
{
};

TEST_P(OptionEnablingTest, LabelFrameFollowsCheck1AndKeepsItsValues)
{
    dlg().Option1_Click(1);
    // The settled starting state: the box is off, its frame is barred, and the box itself can
    // still be clicked.
    EXPECT_FALSE(dlg().Check1()->isChecked());
    EXPECT_FALSE(dlg().Frame3()->isEnabled());
    EXPECT_TRUE(dlg().Check1()->isEnabled());

    setCheck(dlg(), dlg().Check1(), 3, true, GetParam());
    EXPECT_TRUE(dlg().Frame3()->isEnabled());
    EXPECT_TRUE(dlg().Command5(2)->isEnabled());
    EXPECT_TRUE(dlg().Combo2()->isEnabled());
    // These three values differ from the start-up ones (index 0, unticked, another colour), so a
    // reset on barring the frame would show up below.
    dlg().Combo2()->setCurrentIndex(5);
    dlg().Check2()->setChecked(true);
    dlg().Command5(1)->setColor(colors::rgb(1, 2, 3));

    setCheck(dlg(), dlg().Check1(), 3, false, GetParam());
    EXPECT_FALSE(dlg().Frame3()->isEnabled());
    EXPECT_FALSE(dlg().Command5(0)->isEnabled());
    EXPECT_FALSE(dlg().Check2()->isEnabled());
    EXPECT_TRUE(dlg().Check1()->isEnabled()); // the title stays usable
    // Barred captions stay readable on the grey background.
    for (QWidget *w : {static_cast<QWidget *>(dlg().Label4(1)), static_cast<QWidget *>(dlg().Check2())}) {
        // Renders the widget and looks for its darkest pixel on the grey scale, where 0 is black
        // and 255 white. At least one pixel must reach 150 or less; a caption drawn in a pale grey
        // would stay above that.
        const QImage img = w->grab().toImage();
        int darkest = 255;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                darkest = qMin(darkest, qGray(img.pixel(x, y)));
        EXPECT_LE(darkest, 150) << w->objectName().toStdString();
    }
    EXPECT_EQ(dlg().Combo2()->currentIndex(), 5);
    EXPECT_TRUE(dlg().Check2()->isChecked());
    EXPECT_EQ(dlg().Command5(1)->color(), colors::rgb(1, 2, 3));
}

// Fields 9 and 10 are the two buttons of one group, Option3(0) and Option3(1). The frames come and
// go with that choice, while what was set inside them has to outlast being hidden.
TEST_P(OptionEnablingTest, PictureFramesShowOnlyForIndividualSetting)
{
    dlg().Option1_Click(1);
    // A widget counts as visible only while its parents are shown too, so this check needs page 1
    // to be the current one.
    const auto framesShown = [this](bool shown) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(dlg().Frame6(i)->isVisible(), shown);
            EXPECT_EQ(dlg().Frame6(i)->isEnabled(), shown);
        }
    };
    framesShown(false);

    select(dlg(), dlg().Option3(1), 10, GetParam());
    framesShown(true);
    // Each picture frame has its own choice.
    select(dlg(), dlg().Option3(2), 14, GetParam());
    dlg().txtSelectPanel(1)->setText(QStringLiteral("/srv/on1.bmp"));
    // Option3(7) and Option3(4) are the start-up choices of the other two frames; picking
    // Option3(2) must not unselect them.
    EXPECT_TRUE(dlg().Option3(7)->isChecked());
    EXPECT_TRUE(dlg().Option3(4)->isChecked());

    select(dlg(), dlg().Option3(0), 9, GetParam());
    framesShown(false);
    EXPECT_TRUE(dlg().Option3(2)->isChecked());
    EXPECT_EQ(dlg().txtSelectPanel(1)->text(), QStringLiteral("/srv/on1.bmp"));

    select(dlg(), dlg().Option3(1), 10, GetParam());
    framesShown(true);
}

TEST_P(OptionEnablingTest, InformationDigitListsFollowTheirBoxes)
{
    dlg().Option1_Click(2);
    struct Case
    {
        // The index within Check3, while field is the number of that same box in the option table:
        // Check3(1) is field 26, not 24.
        int check;
        int field;
        QList<QWidget *> controlled;
    };
    const Case kCases[] = {
        {0, 23, {dlg().Combo4(0), dlg().Check3(4)}},
        {1, 26, {dlg().Combo4(1)}},
        {2, 28, {dlg().Combo4(2)}},
        {3, 30, {dlg().Combo4(4), dlg().Combo4(3)}},
    };
    // Boxes are ticked one after another and stay ticked, so the lists of later rows must still be
    // barred at each step.
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.check);
        for (QWidget *w : c.controlled)
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        setCheck(dlg(), dlg().Check3(c.check), c.field, true, GetParam());
        for (QWidget *w : c.controlled)
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        // The other lists do not follow this box.
        for (const Case &other : kCases) {
            // Rows up to the current one are already switched on and prove nothing here. With box
            // 1 just ticked, only the lists of boxes 2 and 3 are looked at.
            if (other.check <= c.check)
                continue;
            for (QWidget *w : other.controlled)
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        }
    }
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.check);
        setCheck(dlg(), dlg().Check3(c.check), c.field, false, GetParam());
        for (QWidget *w : c.controlled)
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }
}

// Check3(4) is itself controlled by Check3(0). Barring it must keep its tick, and its own state
// must not reach Combo4(0).
TEST_P(OptionEnablingTest, CountingFromZeroKeepsItsStateWhileBarred)
{
    dlg().Option1_Click(2);
    setCheck(dlg(), dlg().Check3(0), 23, true, GetParam());
    // Has to follow the ticking of Check3(0): a disabled box ignores mouse clicks.
    setCheck(dlg(), dlg().Check3(4), 25, true, GetParam());
    setCheck(dlg(), dlg().Check3(0), 23, false, GetParam());
    EXPECT_FALSE(dlg().Check3(4)->isEnabled());
    EXPECT_TRUE(dlg().Check3(4)->isChecked());
    // Check3(4) controls nothing.
    setCheck(dlg(), dlg().Check3(0), 23, true, GetParam());
    setCheck(dlg(), dlg().Check3(4), 25, false, GetParam());
    EXPECT_TRUE(dlg().Combo4(0)->isEnabled());
}

TEST_P(OptionEnablingTest, TicketPreviewFramesFollowTheirBox)
{
    dlg().Option1_Click(5);
    for (QGroupBox *f : {dlg().Frame10(), dlg().Frame7()}) {
        EXPECT_FALSE(f->isVisible());
        EXPECT_FALSE(f->isEnabled());
    }
    // Filled in while the frames are still hidden; the text must come through both showing and
    // hiding.
    dlg().txtSeiriPlgDir()->setText(QStringLiteral("/srv/ticket.4SP"));
    setCheck(dlg(), dlg().chkUseSeiriPrev(), 56, true, GetParam());
    for (QGroupBox *f : {dlg().Frame10(), dlg().Frame7()}) {
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->isEnabled());
    }
    // Comes after the box is ticked, because the click needs a visible, enabled button.
    select(dlg(), dlg().Option4(2), 60, GetParam());
    setCheck(dlg(), dlg().chkUseSeiriPrev(), 56, false, GetParam());
    EXPECT_FALSE(dlg().Frame7()->isVisible());
    EXPECT_TRUE(dlg().Option4(2)->isChecked());
    EXPECT_EQ(dlg().txtSeiriPlgDir()->text(), QStringLiteral("/srv/ticket.4SP"));
}

// Each run is named after its route, such as LabelFrameFollowsCheck1AndKeepsItsValues/click.
INSTANTIATE_TEST_SUITE_P(ByClickAndByCode, OptionEnablingTest, ::testing::Values(By::Click, By::Code),
                         [](const ::testing::TestParamInfo<By> &info) { return std::string(byName(info.param)); });

TEST_F(OptionDialogTest, PanelFramesShowWhenNeitherPanelChoiceIsSelected)
{
    // A settings file may select neither; only the automatic choice hides them.
    optionfield::setValue(*dlg().optionField(9), 0);
    // With both fields at 0 the group has no selected button at all, a state that clicks cannot
    // produce.
    optionfield::setValue(*dlg().optionField(10), 0);
    dlg().Option1_Click(1);
    EXPECT_TRUE(dlg().Frame6(0)->isVisible());
    optionfield::setValue(*dlg().optionField(9), -1);
    EXPECT_FALSE(dlg().Frame6(0)->isVisible());
}

// Every option group is a group of its own, also where a frame of other
// option buttons lies inside the same frame: choosing one button of a group
// unselects the other buttons of that group and no button of another group.
TEST_F(OptionDialogTest, EachOptionGroupChoosesOnItsOwn)
{
    struct Case
    {
        int page;
        QRadioButton *pick;
        std::vector<QRadioButton *> sameGroup;
        // Selected buttons of other groups at the moment this row runs, which depends on the rows
        // before it.
        std::vector<QRadioButton *> keepSelected;
    };
    OptionsDialog &d = dlg();
    dlg().Option1_Click(1);
    QTest::mouseClick(d.Option3(1), Qt::LeftButton, {},
                      QPoint(6, d.Option3(1)->height() / 2)); // show the picture frames
    // The order of rows matters, as the selections add up: the second row moves its group from
    // Option3(7) to Option3(6), so later rows expect Option3(6) to stay selected.
    const Case cases[] = {
        {1, d.Option3(1), {d.Option3(0)}, {d.Option3(7), d.Option3(3), d.Option3(4)}},
        {1, d.Option3(6), {d.Option3(7)}, {d.Option3(1), d.Option3(3), d.Option3(4)}},
        {1, d.Option3(2), {d.Option3(3)}, {d.Option3(1), d.Option3(6), d.Option3(4)}},
        {1, d.Option3(5), {d.Option3(4)}, {d.Option3(1), d.Option3(6), d.Option3(2)}},
        {4, d.Option2(1), {d.Option2(0)}, {d.Option6(1), d.Option2(2), d.Option7(0)}},
        {4, d.Option6(0), {d.Option6(1)}, {d.Option2(1), d.Option2(2), d.Option7(0)}},
        {4, d.Option2(3), {d.Option2(2)}, {d.Option2(1), d.Option6(0), d.Option7(0)}},
        {4, d.Option7(1), {d.Option7(0)}, {d.Option2(1), d.Option6(0), d.Option2(3)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pick->objectName().toStdString());
        d.Option1_Click(c.page);
        // Page 4 shows one of two sound frames at a time. Option2(1) and Option6(0) are in frame
        // 1, Option2(3) and Option7(1) in frame 0.
        if (c.page == 4)
            d.Option5_Click(c.pick == d.Option2(1) || c.pick == d.Option6(0) ? 1 : 0);
        ASSERT_TRUE(c.pick->isVisible());
        QTest::mouseClick(c.pick, Qt::LeftButton, {}, QPoint(6, c.pick->height() / 2));
        EXPECT_TRUE(c.pick->isChecked());
        for (QRadioButton *b : c.sameGroup)
            EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
        for (QRadioButton *b : c.keepSelected)
            EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
    }
}
