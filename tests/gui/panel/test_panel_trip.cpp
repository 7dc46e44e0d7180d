// The control panel as the trip's view: each control sends its command to
// the trip (or the settings, the tape, the ticket preview), and the panel
// shows their state. The trip's own rules are the core's tests.
#include "PanelTest.h"

#include "gui/sound/VoiceDialog.h"

#include <cmath>

namespace {

// Chooses digit d in a digit list: scrolled to it, a click on it.
void chooseDigit(QListWidget *list, int d)
{
    QListWidgetItem *item = list->item(d);
    list->scrollToItem(item, QAbstractItemView::PositionAtTop);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

} // namespace

class PanelOnTripTest : public RoutePanelTest
{
protected:
    void SetUp() override
    {
        RoutePanelTest::SetUp();
        if (HasFatalFailure())
            return;
        setOptions([](Options &o) {
            o.routeSettingSound = QStringLiteral("route.wav");
            o.resetSound = QStringLiteral("key.wav");
            o.stepSound = QStringLiteral("step.wav");
        });
        writeNumberedRoute(12, 4);
        writeTape(12, {QStringLiteral("一つ目,0,0"), QStringLiteral("二つ目,1,0")});
    }

    // What the trip allows now, as the panel shows it.
    struct Enabling
    {
        bool clear = false;
        bool back = false;
        bool forward = false;
        bool entryPanels = false;
        bool scrollFrame = false;
        bool tapeFrame = false;

        friend bool operator==(const Enabling &, const Enabling &) = default;
    };
    Enabling enabling()
    {
        ControlPanel &p = panel();
        return {p.displayClearButton()->isEnabled(), p.dataBackButton()->isEnabled(),
                p.dataForwardButton()->isEnabled(),  p.entryPanel(0)->isEnabled() && p.entryPanel(1)->isEnabled(),
                p.scrollFrame()->isEnabled(),        p.tapeFrame()->isEnabled()};
    }
};

TEST_F(PanelOnTripTest, KeypadKeysFillTheDisplaysAndItsResetSetsTheRoute)
{
    keypad("R12");
    EXPECT_EQ(panel().routeDisplay()->text(), QStringLiteral("12"));
    EXPECT_EQ(panel().sectionDisplay()->text(), QString());
    keypad("S3");
    EXPECT_EQ(panel().sectionDisplay()->text(), QStringLiteral("3"));
    EXPECT_EQ(panel().displayDash()->text(), QStringLiteral("-"));
    // Every key sends its press: 系統, 1, 2, 区間, 3.
    EXPECT_EQ(sounds().playedOn(QStringLiteral("S1")), QStringList(5, QStringLiteral("key.wav")));
    // 系統 starts the route afresh.
    keypad("R");
    EXPECT_EQ(panel().routeDisplay()->text(), QString());
    keypad("12");
    click(panel().keypadResetButton());
    EXPECT_EQ(trip().routeText(), QStringLiteral("12"));
    EXPECT_EQ(trip().sectionNo(), 3);
    EXPECT_EQ(trip().shownRow(), 3);
    EXPECT_TRUE(showsStopName(QStringLiteral("停3")));
    // The trip's refusal is the panel's message box.
    modal::clearRecords();
    keypad("R99S1");
    click(panel().keypadResetButton());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("指定した系統のデータがありません...")});
    EXPECT_EQ(trip().routeText(), QStringLiteral("12"));
}

TEST_F(PanelOnTripTest, TheListsChooseTheDigitsTheirResetSets)
{
    // Route 012 from the last three route lists, section 2 from the last section list.
    chooseDigit(panel().routeDigitList(2), 0);
    chooseDigit(panel().routeDigitList(3), 1);
    chooseDigit(panel().routeDigitList(4), 2);
    EXPECT_EQ(sounds().playedOn(QStringLiteral("S1")), QStringList(3, QStringLiteral("key.wav")))
        << "a route list sends the route list's choice";
    sounds().clear();
    chooseDigit(panel().sectionDigitList(2), 2);
    EXPECT_EQ(sounds().playedOn(QStringLiteral("S1")), QStringList{QStringLiteral("route.wav")})
        << "a section list sends the section list's choice";
    click(panel().listResetButton());
    EXPECT_EQ(trip().routeText(), QStringLiteral("012"));
    EXPECT_EQ(trip().sectionNo(), 2);
    EXPECT_EQ(trip().shownRow(), 2);
    // The keypad's displays are the keypad's: the lists leave them alone.
    EXPECT_EQ(panel().routeDisplay()->text(), QString());
}

TEST_F(PanelOnTripTest, SteppingAndTheDisplayClearWaitForTheFirstRouteSetting)
{
    const Enabling before{false, false, false, true, true, true};
    ASSERT_EQ(enabling(), before);
    // A refused setting leaves them waiting, and the tape as it was: a
    // refused route's announcements are not read.
    setRouteByKeypad("99", "1");
    EXPECT_EQ(enabling(), before);
    // They wait through the lamp test, and stay usable through a later one.
    QList<Enabling> duringLampTest;
    m_clock.m_onWait = [&](int) { duringLampTest << enabling(); };
    setRouteByKeypad("12", "1");
    const Enabling usable{true, true, true, true, true, true};
    EXPECT_EQ(enabling(), usable);
    setRouteByKeypad("12", "2");
    ASSERT_EQ(duringLampTest.size(), 2);
    EXPECT_EQ(duringLampTest[0], before);
    EXPECT_EQ(duringLampTest[1], usable);
}

TEST_F(PanelOnTripTest, TheDisplayClearHoldsTheEntryStepAndScrollControlsUntilReleased)
{
    setRouteByKeypad("12", "1");
    click(panel().displayClearButton());
    EXPECT_TRUE(trip().displayCleared());
    EXPECT_TRUE(panel().displayClearButton()->isChecked());
    EXPECT_EQ(enabling(), (Enabling{true, false, false, false, false, false}));
    EXPECT_TRUE(cellBlank(1));

    click(panel().displayClearButton());
    EXPECT_FALSE(trip().displayCleared());
    EXPECT_FALSE(panel().displayClearButton()->isChecked());
    EXPECT_EQ(enabling(), (Enabling{true, true, true, true, true, true}));
    EXPECT_EQ(fare(1), QVariant::fromValue<qint16>(11));

    // Where no voice could be made the tape frame stays disabled after the release.
    tape().init([]() -> std::unique_ptr<Voice> { return nullptr; });
    click(panel().displayClearButton());
    click(panel().displayClearButton());
    EXPECT_EQ(enabling(), (Enabling{true, true, true, true, true, false}));
}

// The display clear disables the keypad: its keys dim as every other
// disabled button does. How much a caption stands out, as the eye sees it:
// the widest lightness difference between its pixels and its face, over the
// middle of the button where the caption lies.
TEST_F(PanelOnTripTest, TheKeypadsKeysDimAsEveryOtherDisabledButton)
{
    const auto lightness = [](const QColor &c) { return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF(); };
    const auto standsOut = [&](QAbstractButton *button) {
        const QImage shot = grabPanel();
        const QRect r(inPanel(button), button->size());
        const QRect middle = r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4);
        const double face = lightness(shot.pixelColor(r.left() + 4, r.center().y())); // left of the caption
        double widest = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x)
                widest = qMax(widest, std::abs(lightness(shot.pixelColor(x, y)) - face));
        return widest;
    };
    setRouteByKeypad("12", "1");
    QList<QAbstractButton *> keys;
    for (int i = 0; i < 12; ++i)
        keys << panel().keypadKey(i);
    QAbstractButton *reset = panel().keypadResetButton(); // a button as the style draws it
    QList<double> enabled;
    for (QAbstractButton *b : keys)
        enabled << standsOut(b);
    const double resetEnabled = standsOut(reset);

    click(panel().displayClearButton());
    ASSERT_FALSE(panel().keypadKey(5)->isEnabled());
    const double resetShare = standsOut(reset) / resetEnabled;
    ASSERT_LT(resetShare, 0.5) << "the style dims a disabled caption";
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        ASSERT_GT(enabled[i], 0.25) << "an enabled key's caption reads";
        const double share = standsOut(keys[i]) / enabled[i];
        EXPECT_LT(share, resetShare * 1.5) << "dimmed " << share << " against the style's " << resetShare;
    }
    // Released, they read as before.
    click(panel().displayClearButton());
    for (int i = 0; i < 12; ++i)
        EXPECT_DOUBLE_EQ(standsOut(keys[i]), enabled[i]) << i;
}

TEST_F(PanelOnTripTest, TheDataButtonsStepTheTrip)
{
    setRouteByKeypad("12", "2");
    sounds().clear();
    click(panel().dataForwardButton());
    EXPECT_EQ(trip().shownRow(), 3);
    click(panel().dataForwardButton());
    EXPECT_EQ(trip().shownRow(), 4);
    click(panel().dataBackButton());
    EXPECT_EQ(trip().shownRow(), 3);
    EXPECT_TRUE(showsStopName(QStringLiteral("停3")));
    EXPECT_EQ(sounds().playedOn(QStringLiteral("S2")), QStringList(3, QStringLiteral("step.wav")));
}

TEST_F(PanelOnTripTest, TheTapeButtonsSendTheTapesCommands)
{
    const QPushButton *buttons[] = {panel().tapeBackButton(), panel().tapeNextButton(), panel().tapeStopButton(),
                                    panel().tapeAdjustButton()};
    for (const QPushButton *b : buttons)
        ASSERT_FALSE(b->isEnabled());
    setRouteByKeypad("12", "1");
    for (const QPushButton *b : buttons)
        EXPECT_TRUE(b->isEnabled());
    ASSERT_NE(voice(), nullptr);

    click(panel().tapeNextButton());
    EXPECT_EQ(voice()->spoken(), QStringList{QStringLiteral("一つ目")});
    EXPECT_EQ(trip().shownRow(), 1);
    click(panel().tapeNextButton()); // its step flag steps the stop too
    EXPECT_EQ(voice()->spoken().last(), QStringLiteral("二つ目"));
    EXPECT_EQ(trip().shownRow(), 2);
    click(panel().tapeBackButton());
    EXPECT_EQ(voice()->spoken().last(), QStringLiteral("一つ目"));
    EXPECT_EQ(trip().shownRow(), 2);

    const int stops = voice()->stops();
    click(panel().tapeStopButton());
    EXPECT_EQ(voice()->stops(), stops + 1);

    QString title;
    QWidget *owner = nullptr;
    modal::pushHandler([&](QDialog &d) {
        if (qobject_cast<VoiceDialog *>(&d)) {
            title = d.windowTitle();
            owner = d.parentWidget();
        }
        return int(QDialog::Rejected);
    });
    click(panel().tapeAdjustButton());
    EXPECT_EQ(title, QStringLiteral("音声の調節"));
    EXPECT_EQ(owner, &panel());
}

TEST_F(PanelOnTripTest, TheBacklightButtonsSendTheStateAndShowTheTrips)
{
    click(panel().backlightButton(1));
    EXPECT_EQ(trip().backlight(), Backlight::On1);
    click(panel().backlightButton(2));
    EXPECT_EQ(trip().backlight(), Backlight::On2);
    trip().setBacklight(Backlight::Off);
    EXPECT_TRUE(panel().backlightButton(0)->isChecked());
    EXPECT_FALSE(panel().backlightButton(1)->isChecked());
    EXPECT_FALSE(panel().backlightButton(2)->isChecked());
}

TEST_F(PanelOnTripTest, TheLateNightBoxSendsTheFareRuleAndShowsTheSettings)
{
    setRouteByKeypad("12", "1");
    click(panel().lateNightBox());
    EXPECT_TRUE(settings().panel().lateNight);
    click(panel().dataForwardButton());
    EXPECT_EQ(fare(1), QVariant::fromValue<qint16>(24)) << "the next stop's fares doubled";
    settings().setLateNight(false);
    EXPECT_FALSE(panel().lateNightBox()->isChecked());
}

TEST_F(PanelOnTripTest, TheCompanyListShowsThePluginsCompaniesAndSendsTheChoice)
{
    EXPECT_EQ(panel().companyList()->count(), 0);
    ASSERT_TRUE(preview().loadPlugin(sharedPlugin(QStringLiteral("barcode-company.4SP"))));
    QStringList shown;
    for (int i = 0; i < panel().companyList()->count(); ++i)
        shown << panel().companyList()->itemText(i);
    EXPECT_EQ(shown, preview().companies());
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(panel().companyList()->currentIndex(), 0);
    panel().companyList()->setCurrentIndex(2);
    EXPECT_EQ(preview().company(), 2);
    // The names of a plugin loaded again are added; the choice stays shown.
    ASSERT_TRUE(preview().loadPlugin(sharedPlugin(QStringLiteral("barcode-company.4SP"))));
    EXPECT_EQ(panel().companyList()->count(), 6);
    EXPECT_EQ(panel().companyList()->currentIndex(), 2);
    EXPECT_EQ(preview().company(), 2);
    // The list starts afresh when the preview's does.
    ASSERT_TRUE(preview().loadPlugin(sharedPlugin(QStringLiteral("standard.4SP")), true));
    EXPECT_EQ(panel().companyList()->count(), 0);
    EXPECT_EQ(preview().company(), -1);
}

TEST_F(PanelOnTripTest, ThePreviewShowsTheTicketDrawnAtTheStopAtItsSize)
{
    const QString plugin = sharedPlugin(QStringLiteral("barcode-company.4SP"));
    ASSERT_TRUE(preview().loadPlugin(plugin));
    EXPECT_EQ(panel().ticketPreview()->size(), preview().size());
    setOptions([&plugin](Options &o) {
        o.ticketPreviewUsed = true;
        o.ticketPluginFile = plugin;
    });
    setRouteByKeypad("12", "1");
    const QImage first = preview().image();
    EXPECT_EQ(panel().ticketPreview()->image(), first.convertToFormat(panel().ticketPreview()->image().format()));
    click(panel().dataForwardButton());
    EXPECT_NE(preview().image(), first) << "drawn afresh at the next stop";
    EXPECT_EQ(panel().ticketPreview()->image(),
              preview().image().convertToFormat(panel().ticketPreview()->image().format()));
}
