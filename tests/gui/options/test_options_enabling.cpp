// Dependent enabling on the options dialog, after clicks and after options shown from the settings.
#include "OptionsDialogTest.h"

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

// How a controlling state is changed: by a click on the control, or by the
// settings handing the dialog options to show.
enum class By { Click, Code };

// Checks which controls of the options dialog are enabled or visible as others change, and that
// barred or hidden controls keep their values. Each OptionEnablingTest runs twice, once clicking
// the controls and once showing changed options; setCheck and choose hide the difference, so the
// test bodies are the same for both. OptionGroupsTest runs once and checks that option buttons
// exclude each other only within their group. State builds up within a test, so the order of its
// steps matters.
const char *byName(By by)
{
    return by == By::Click ? "click" : "code";
}

// What a check box shows: an option that is on or off, or whether an
// information digit is shown.
using Flag = bool Options::*;
using Digit = InfoDigit Options::*;

} // namespace

// In the Code run the control itself is not touched, so the change passed along with it must set
// the very option that this control shows. Otherwise the assertion at the end of the helper fails.
class OptionEnablingTest : public OptionsDialogTest, public ::testing::WithParamInterface<By>
{
protected:
    // Ticks or unticks box, which shows the option set by change.
    void setCheck(QCheckBox *box, const std::function<void(Options &, bool)> &change, bool on)
    {
        if (GetParam() == By::Click) {
            // A click toggles the box, so one already in the wanted state must be left alone.
            if (box->isChecked() != on)
                clickIndicator(box);
        } else {
            // showChanged starts from what the dialog shows now, not from the settings, so values
            // a test has put into other controls are carried along.
            showChanged([&](Options &o) { change(o, on); });
        }
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(box->isChecked(), on);
    }
    void setCheck(QCheckBox *box, Flag flag, bool on)
    {
        const auto change = [flag](Options &o, bool v) { o.*flag = v; };
        setCheck(box, change, on);
    }
    void setCheck(QCheckBox *box, Digit digit, bool on)
    {
        // Only the shown part changes; the rest of the digit's setting stays as the dialog had it.
        const auto change = [digit](Options &o, bool v) { (o.*digit).shown = v; };
        setCheck(box, change, on);
    }

    // Chooses button, which shows the choice made by change.
    void choose(QRadioButton *button, const std::function<void(Options &)> &change)
    {
        // No check of the present state is needed here, as clicking a chosen option button leaves
        // it chosen.
        if (GetParam() == By::Click)
            clickIndicator(button);
        else
            showChanged(change);
        ASSERT_TRUE(button->isChecked());
    }
};

TEST_P(OptionEnablingTest, LabelFrameFollowsItsTitleBoxAndKeepsItsValues)
{
    dlg().showPage(1);
    // At start-up the labels are shown.
    EXPECT_TRUE(dlg().ticketLabelsBox()->isChecked());
    EXPECT_TRUE(dlg().ticketLabelFrame()->isEnabled());
    setCheck(dlg().ticketLabelsBox(), &Options::ticketLabelsShown, false);
    EXPECT_FALSE(dlg().ticketLabelFrame()->isEnabled());
    // The box must not be barred together with its frame, or no click could turn the labels on
    // again.
    EXPECT_TRUE(dlg().ticketLabelsBox()->isEnabled());

    setCheck(dlg().ticketLabelsBox(), &Options::ticketLabelsShown, true);
    EXPECT_TRUE(dlg().ticketLabelFrame()->isEnabled());
    EXPECT_TRUE(dlg().ticketLabelColorButton(2)->isEnabled());
    EXPECT_TRUE(dlg().ticketLabelStyleList()->isEnabled());
    // These three values are set while the frame is enabled and read again at the end, after it
    // has been barred.
    dlg().ticketLabelStyleList()->setCurrentIndex(5);
    dlg().leadingZeroBox()->setChecked(true);
    dlg().ticketLabelColorButton(1)->setColor(colors::rgb(1, 2, 3));

    setCheck(dlg().ticketLabelsBox(), &Options::ticketLabelsShown, false);
    EXPECT_FALSE(dlg().ticketLabelFrame()->isEnabled());
    EXPECT_FALSE(dlg().ticketLabelColorButton(0)->isEnabled());
    EXPECT_FALSE(dlg().leadingZeroBox()->isEnabled());
    EXPECT_TRUE(dlg().ticketLabelsBox()->isEnabled()); // the title stays usable
    // Barred captions stay readable on the grey background.
    for (QWidget *w :
         {static_cast<QWidget *>(dlg().ticketLabelCaption(1)), static_cast<QWidget *>(dlg().leadingZeroBox())}) {
        const QImage img = w->grab().toImage();
        // The widget is drawn in its barred state and searched for its darkest pixel, from 0 for
        // black to 255 for white. A caption drawn in grey 160 with nothing darker around it would
        // exceed the limit of 150 and fail.
        int darkest = 255;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                darkest = qMin(darkest, qGray(img.pixel(x, y)));
        EXPECT_LE(darkest, 150) << w->objectName().toStdString();
    }
    EXPECT_EQ(dlg().ticketLabelStyleList()->currentIndex(), 5);
    EXPECT_TRUE(dlg().leadingZeroBox()->isChecked());
    EXPECT_EQ(dlg().ticketLabelColorButton(1)->color(), colors::rgb(1, 2, 3));
}

TEST_P(OptionEnablingTest, PictureFramesShowOnlyForIndividualSetting)
{
    // isVisible is true only if every parent is visible too, so the page has to be in front before
    // its frames can count as shown.
    dlg().showPage(1);
    const auto framesShown = [this](bool shown) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(dlg().pictureStateFrame(i)->isVisible(), shown);
            EXPECT_EQ(dlg().pictureStateFrame(i)->isEnabled(), shown);
        }
    };
    framesShown(false);

    const auto individual = [](Options &o) { o.panelPictureRule = PanelPictureRule::Individual; };
    choose(dlg().panelPictureOption(1), individual);
    framesShown(true);
    // Each picture frame has its own choice.
    choose(dlg().panelPictureOption(2), [](Options &o) { o.panelPictureSources[1] = PictureSource::UserFile; });
    dlg().pictureFileBox(1)->setText(QStringLiteral("/srv/on1.bmp"));
    // The buttons pair up as 7 and 6, 3 and 2, 4 and 5, and button 2 sets the source at index 1.
    // The other two pairs must therefore still stand at 7 and 4.
    EXPECT_TRUE(dlg().panelPictureOption(7)->isChecked());
    EXPECT_TRUE(dlg().panelPictureOption(4)->isChecked());

    choose(dlg().panelPictureOption(0), [](Options &o) { o.panelPictureRule = PanelPictureRule::Automatic; });
    framesShown(false);
    // Hiding the frames must not reset what was chosen or typed in them.
    EXPECT_TRUE(dlg().panelPictureOption(2)->isChecked());
    EXPECT_EQ(dlg().pictureFileBox(1)->text(), QStringLiteral("/srv/on1.bmp"));

    choose(dlg().panelPictureOption(1), individual);
    framesShown(true);
}

TEST_P(OptionEnablingTest, InformationDigitListsFollowTheirBoxes)
{
    dlg().showPage(2);
    struct Case
    {
        int check;
        Digit digit;
        QList<QWidget *> controlled;
    };
    // Two boxes control more than one widget: box 0 also bars box 4, which sets counting from 0,
    // and box 3 bars the lists 4 and 3.
    const Case kCases[] = {
        {0, &Options::stopOrderDigit, {dlg().infoDigitList(0), dlg().infoDigitBox(4)}},
        {1, &Options::ticketNumberDigit, {dlg().infoDigitList(1)}},
        {2, &Options::routeNumberDigit, {dlg().infoDigitList(2)}},
        {3, &Options::dataColumnDigit, {dlg().infoDigitList(4), dlg().infoDigitList(3)}},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.check);
        for (QWidget *w : c.controlled)
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        setCheck(dlg().infoDigitBox(c.check), c.digit, true);
        for (QWidget *w : c.controlled)
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        // The other lists do not follow this box.
        for (const Case &other : kCases) {
            // The boxes are ticked in rising order and stay ticked, so only the lists of later
            // boxes must still be disabled. After box 1 these are the lists of boxes 2 and 3.
            if (other.check <= c.check)
                continue;
            for (QWidget *w : other.controlled)
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        }
    }
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.check);
        setCheck(dlg().infoDigitBox(c.check), c.digit, false);
        for (QWidget *w : c.controlled)
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }
}

TEST_P(OptionEnablingTest, CountingFromZeroKeepsItsStateWhileBarred)
{
    dlg().showPage(2);
    setCheck(dlg().infoDigitBox(0), &Options::stopOrderDigit, true);
    // Box 0 must be ticked first, because a click on box 4 has no effect while it is disabled.
    setCheck(dlg().infoDigitBox(4), &Options::stopOrderFromZero, true);
    setCheck(dlg().infoDigitBox(0), &Options::stopOrderDigit, false);
    EXPECT_FALSE(dlg().infoDigitBox(4)->isEnabled());
    EXPECT_TRUE(dlg().infoDigitBox(4)->isChecked());
    // Counting from 0 controls nothing.
    setCheck(dlg().infoDigitBox(0), &Options::stopOrderDigit, true);
    setCheck(dlg().infoDigitBox(4), &Options::stopOrderFromZero, false);
    // Unticking box 4 must not bar the list, which follows box 0 alone.
    EXPECT_TRUE(dlg().infoDigitList(0)->isEnabled());
}

TEST_P(OptionEnablingTest, TicketPreviewFramesFollowTheirBox)
{
    dlg().showPage(5);
    for (QGroupBox *f : {dlg().pluginFrame(), dlg().ticketDateFrame()}) {
        EXPECT_FALSE(f->isVisible());
        EXPECT_FALSE(f->isEnabled());
    }
    // The path is entered while its frame is still hidden, and must outlast both showing and
    // hiding the frame.
    dlg().pluginFileBox()->setText(QStringLiteral("/srv/ticket.4SP"));
    setCheck(dlg().previewUsedBox(), &Options::ticketPreviewUsed, true);
    for (QGroupBox *f : {dlg().pluginFrame(), dlg().ticketDateFrame()}) {
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->isEnabled());
    }
    // The date option can be clicked only now that its frame is visible and enabled.
    choose(dlg().ticketDateOption(2), [](Options &o) { o.ticketDateRule = TicketDateRule::Fixed; });
    setCheck(dlg().previewUsedBox(), &Options::ticketPreviewUsed, false);
    EXPECT_FALSE(dlg().ticketDateFrame()->isVisible());
    EXPECT_TRUE(dlg().ticketDateOption(2)->isChecked());
    EXPECT_EQ(dlg().pluginFileBox()->text(), QStringLiteral("/srv/ticket.4SP"));
}

// The second argument names the runs "click" and "code", so a failure tells which way of changing
// the state broke.
INSTANTIATE_TEST_SUITE_P(ByClickAndByCode, OptionEnablingTest, ::testing::Values(By::Click, By::Code),
                         [](const ::testing::TestParamInfo<By> &info) { return std::string(byName(info.param)); });

using OptionGroupsTest = OptionsDialogTest;

// Clicks cannot take an exclusive group back to no choice, so this state is reached through the
// options only.
TEST_F(OptionGroupsTest, PanelFramesShowWhenNeitherPanelChoiceIsChosen)
{
    // A settings file may choose neither; only the automatic choice hides them.
    showChanged([](Options &o) { o.panelPictureRule = PanelPictureRule::None; });
    dlg().showPage(1);
    EXPECT_TRUE(dlg().pictureStateFrame(0)->isVisible());
    showChanged([](Options &o) { o.panelPictureRule = PanelPictureRule::Automatic; });
    EXPECT_FALSE(dlg().pictureStateFrame(0)->isVisible());
}

// Every option group is a group of its own, also where a frame of other
// option buttons lies inside the same frame: choosing one button of a group
// unselects the other buttons of that group and no button of another group.
TEST_F(OptionGroupsTest, EachOptionGroupChoosesOnItsOwn)
{
    struct Case
    {
        // The page must be in front for pick to be clickable. After the click the buttons in
        // sameGroup must be off and those in keepSelected still on.
        int page;
        QRadioButton *pick;
        std::vector<QRadioButton *> sameGroup;
        std::vector<QRadioButton *> keepSelected;
    };
    OptionsDialog &d = dlg();
    dlg().showPage(1);
    clickIndicator(d.panelPictureOption(1)); // show the picture frames
    // The cases build on one another and cannot be reordered freely. The second one chooses button
    // 6 instead of 7, for example, so the third and fourth expect 6 to be still selected.
    const Case cases[] = {
        {1,
         d.panelPictureOption(1),
         {d.panelPictureOption(0)},
         {d.panelPictureOption(7), d.panelPictureOption(3), d.panelPictureOption(4)}},
        {1,
         d.panelPictureOption(6),
         {d.panelPictureOption(7)},
         {d.panelPictureOption(1), d.panelPictureOption(3), d.panelPictureOption(4)}},
        {1,
         d.panelPictureOption(2),
         {d.panelPictureOption(3)},
         {d.panelPictureOption(1), d.panelPictureOption(6), d.panelPictureOption(4)}},
        {1,
         d.panelPictureOption(5),
         {d.panelPictureOption(4)},
         {d.panelPictureOption(1), d.panelPictureOption(6), d.panelPictureOption(2)}},
        {4,
         d.soundRuleOption(1),
         {d.soundRuleOption(0)},
         {d.stepPlaybackOption(1), d.soundRuleOption(2), d.prePlaybackOption(0)}},
        {4,
         d.stepPlaybackOption(0),
         {d.stepPlaybackOption(1)},
         {d.soundRuleOption(1), d.soundRuleOption(2), d.prePlaybackOption(0)}},
        {4,
         d.soundRuleOption(3),
         {d.soundRuleOption(2)},
         {d.soundRuleOption(1), d.stepPlaybackOption(0), d.prePlaybackOption(0)}},
        {4,
         d.prePlaybackOption(1),
         {d.prePlaybackOption(0)},
         {d.soundRuleOption(1), d.stepPlaybackOption(0), d.soundRuleOption(3)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pick->objectName().toStdString());
        d.showPage(c.page);
        // Page 4 needs the right sound frame in front as well: soundRuleOption(1) and
        // stepPlaybackOption(0) lie in frame 1, soundRuleOption(3) and prePlaybackOption(1) in
        // frame 0.
        if (c.page == 4)
            d.showSoundFrame(c.pick == d.soundRuleOption(1) || c.pick == d.stepPlaybackOption(0) ? 1 : 0);
        // Stops here if the wrong page or frame is in front, before a click that could not reach
        // the button.
        ASSERT_TRUE(c.pick->isVisible());
        clickIndicator(c.pick);
        EXPECT_TRUE(c.pick->isChecked());
        for (QRadioButton *b : c.sameGroup)
            EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
        for (QRadioButton *b : c.keepSelected)
            EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
    }
}
