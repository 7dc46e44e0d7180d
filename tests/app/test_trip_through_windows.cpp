// The trip through the windows: a click on each control of the control panel
// sends its command to the trip or the tape, the fare board shows the trip's
// cells and stop name, a refusal shows its message box, and the panel's
// enabling follows the trip and the tape. The rules themselves are the core
// tests' (tests/core/trip, tests/core/sound).
#include "support/ProgramTest.h"

#include "core/platform/AppInfo.h"
#include "core/sound/SpeechEngine.h"
#include "core/sound/Voice.h"
#include "gui/panel/PanelWidgets.h"
#include "gui/sound/VoiceDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWheelEvent>

namespace {

const QString kNoRoute = QStringLiteral("指定した系統のデータがありません...");

class TripThroughWindowsTest : public ProgramTest
{
protected:
    // The program with its windows shown, its sounds recorded and the test's
    // folder as fare and announcement folder.
    void showProgram()
    {
        recordSounds();
        showWindows();
        useTestFolders();
    }

    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Presses keypad keys: digits, 'R' for 系統 and 'S' for 区間.
    void keypad(const char *keys)
    {
        for (const char *k = keys; *k; ++k) {
            const int index = *k == 'R' ? 10 : *k == 'S' ? 11 : *k - '0';
            QTest::mouseClick(panel().keypadKey(index), Qt::LeftButton, {}, QPoint(15, 13));
        }
    }
    // Route digits, section digits, then the keypad panel's "リセット".
    void setRouteByKeypad(const char *route, const char *section)
    {
        keypad((QByteArray("R") + route + "S" + section).constData());
        click(panel().keypadResetButton());
    }
    void clickListItem(QListWidget *list, int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    int row() const { return routedata::cursor().index + 1; }
};

} // namespace

TEST_F(TripThroughWindowsTest, KeypadKeysSendTheirDigitsAndTheDisplaysShowTheTrips)
{
    showProgram();
    const struct
    {
        const char *keys;
        const char *route;
        const char *section;
    } steps[] = {{"12", "", "12"}, {"R123456", "12345", "12"}, {"S0079", "12345", "007"}, {"R", "", "007"}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.keys);
        keypad(s.keys);
        EXPECT_EQ(trip().routeDisplay(), QString::fromLatin1(s.route));
        EXPECT_EQ(trip().sectionDisplay(), QString::fromLatin1(s.section));
        EXPECT_EQ(panel().routeDisplay()->text(), QString::fromLatin1(s.route));
        EXPECT_EQ(panel().sectionDisplay()->text(), QString::fromLatin1(s.section));
    }
    const QString reset = writeSound(QStringLiteral("reset.wav"));
    setOptions([&](Options &o) { o.resetSound = reset; });
    sounds().clear();
    keypad("R1S2");
    EXPECT_EQ(sounds().playedOn(QStringLiteral("S1")), QStringList(4, reset)) << "every key sends its command";
}

TEST_F(TripThroughWindowsTest, TheDigitListsSoundTheirChoiceAndTheWheelChoosesToo)
{
    showProgram();
    const QString reset = writeSound(QStringLiteral("reset.wav"));
    const QString setting = writeSound(QStringLiteral("setting.wav"));
    setOptions([&](Options &o) {
        o.resetSound = reset;
        o.routeSettingSound = setting;
    });
    settings().setHiddenEntryPanel(1); // the keypad panel to the back, the lists to the front
    QListWidget *route = panel().routeDigitList(4);
    clickListItem(route, 0);
    EXPECT_EQ(sounds().playedOn(QStringLiteral("S1")), QStringList{reset});
    QListWidget *section = panel().sectionDigitList(2);
    clickListItem(section, 0);
    EXPECT_EQ(sounds().playedOn(QStringLiteral("S1")), (QStringList{reset, setting}));
    // The wheel moves a list's choice by one, as a click would choose it.
    QWheelEvent wheel(QPointF(5, 5), section->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(section->viewport(), &wheel);
    EXPECT_EQ(section->currentRow(), 1);
    EXPECT_EQ(sounds().playedOn(QStringLiteral("S1")), (QStringList{reset, setting, setting}));
}

TEST_F(TripThroughWindowsTest, TheListsResetReadsTheChosenDigitsLeadingZerosKept)
{
    showProgram();
    writeNumberedRoute(12, 5);
    settings().setHiddenEntryPanel(1);
    const int routeDigits[5] = {0, 0, 0, 1, 2};
    for (int i = 0; i < 5; ++i)
        panel().routeDigitList(i)->setCurrentRow(routeDigits[i]);
    for (int i = 0; i < 3; ++i)
        panel().sectionDigitList(i)->setCurrentRow(0);
    click(panel().listResetButton());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(trip().routeText(), QStringLiteral("00012"));
    EXPECT_EQ(trip().sectionNo(), 1); // 000 is section 1
    EXPECT_EQ(routedata::cursor().count, 5);
    EXPECT_EQ(routedata::routeTable()(1).name, QStringLiteral("停1"));
}

TEST_F(TripThroughWindowsTest, AListWithoutAChoiceGivesNoDigit)
{
    showProgram();
    writeNumberedRoute(12, 5);
    panel().routeDigitList(3)->setCurrentRow(1);
    panel().routeDigitList(4)->setCurrentRow(2);
    panel().sectionDigitList(2)->setCurrentRow(3);
    click(panel().listResetButton());
    EXPECT_EQ(trip().routeText(), QStringLiteral("12"));
    EXPECT_EQ(trip().sectionNo(), 3);
    EXPECT_EQ(routedata::cursor().index, 2);
}

TEST_F(TripThroughWindowsTest, TheKeypadResetSetsTheRouteAndTheBoardShowsTheLampTestThenTheStop)
{
    showProgram();
    writeNumberedRoute(12, 8);
    // Before a route is set, neither stepping nor the display clear can be used.
    EXPECT_FALSE(panel().dataBackButton()->isEnabled());
    EXPECT_FALSE(panel().dataForwardButton()->isEnabled());
    EXPECT_FALSE(panel().displayClearButton()->isEnabled());
    bool allLit = true;
    bool nameShown = false;
    m_clock.m_onWait = [&](int) {
        for (int cell = 1; cell <= 50; ++cell)
            allLit = allLit && cellAllLit(cell);
        nameShown = showsStopName(QStringLiteral("系統選別中"));
    };
    setRouteByKeypad("12", "5");
    m_clock.m_onWait = nullptr;
    ASSERT_TRUE(messages().isEmpty());
    EXPECT_EQ(m_clock.m_waits, 1);
    EXPECT_TRUE(allLit);
    EXPECT_TRUE(nameShown);
    // Cells below the section hold the 0 of the lamp test; the rest the fares of row 5.
    for (int cell = 1; cell <= 4; ++cell)
        EXPECT_EQ(fare(cell).toInt(), 0) << cell;
    for (int cell = 5; cell <= 50; ++cell)
        EXPECT_EQ(fare(cell).toInt(), 10 * cell + 5) << cell;
    for (int cell = 1; cell <= 50; ++cell)
        EXPECT_EQ(fare(cell), trip().cell(cell).value) << cell;
    EXPECT_TRUE(showsStopName(QStringLiteral("停5")));
    EXPECT_TRUE(panel().dataBackButton()->isEnabled());
    EXPECT_TRUE(panel().dataForwardButton()->isEnabled());
    EXPECT_TRUE(panel().displayClearButton()->isEnabled());
    // The keypad displays keep their digits.
    EXPECT_EQ(panel().routeDisplay()->text(), QStringLiteral("12"));
    EXPECT_EQ(panel().sectionDisplay()->text(), QStringLiteral("5"));
}

TEST_F(TripThroughWindowsTest, ARefusalShowsItsMessageBoxAndTheButtonsStayAsTheyWere)
{
    showProgram();
    writeNumberedRoute(12, 6);
    setRouteByKeypad("12", "3");
    ASSERT_TRUE(messages().isEmpty());
    setRouteByKeypad("99", "1");
    ASSERT_EQ(modal::records().size(), 1);
    const modal::Record &r = modal::records().first();
    EXPECT_EQ(r.text, kNoRoute);
    EXPECT_EQ(r.title, appinfo::appTitle());
    EXPECT_EQ(r.icon, modal::Icon::None);
    EXPECT_EQ(r.buttons, modal::Buttons::Ok);
    EXPECT_TRUE(panel().dataForwardButton()->isEnabled());
    EXPECT_TRUE(showsStopName(QStringLiteral("停3")));
}

TEST_F(TripThroughWindowsTest, ARefusedFirstSettingLeavesSteppingOff)
{
    showProgram();
    setOptions([this](Options &o) { o.fareFolder = path(QStringLiteral("no-such-folder")); });
    writeNumberedRoute(12, 4);
    setRouteByKeypad("12", "1");
    EXPECT_EQ(messages(), QStringList{RtError::standardDescription(RtError::PathNotFound)});
    EXPECT_FALSE(panel().dataForwardButton()->isEnabled());
    EXPECT_FALSE(panel().displayClearButton()->isEnabled());
}

TEST_F(TripThroughWindowsTest, TheDataButtonsStepAndTheBoardShowsEachStop)
{
    showProgram();
    writeNumberedRoute(12, 3);
    setRouteByKeypad("12", "1");
    click(panel().dataForwardButton());
    click(panel().dataForwardButton());
    EXPECT_EQ(row(), 3);
    EXPECT_EQ(fare(1).toInt(), 13);
    EXPECT_TRUE(showsStopName(QStringLiteral("停3")));
    click(panel().dataBackButton());
    EXPECT_EQ(row(), 2);
    EXPECT_EQ(fare(50).toInt(), 502);
    EXPECT_TRUE(showsStopName(QStringLiteral("停2")));
}

TEST_F(TripThroughWindowsTest, TheLateNightBoxSendsItsStateAndFollowsTheSettings)
{
    showProgram();
    writeRoute(5, {{QStringLiteral("駅前"), 1, {230, -1}}, {QStringLiteral("二"), 2, {240}}});
    click(panel().lateNightBox());
    EXPECT_TRUE(settings().panel().lateNight);
    setRouteByKeypad("5", "1");
    EXPECT_EQ(fare(1).toInt(), 460);
    EXPECT_EQ(fare(2).toInt(), -1);
    click(panel().lateNightBox());
    EXPECT_FALSE(settings().panel().lateNight);
    click(panel().dataForwardButton());
    EXPECT_EQ(fare(1).toInt(), 240);
    settings().setLateNight(true);
    EXPECT_TRUE(panel().lateNightBox()->isChecked());
}

TEST_F(TripThroughWindowsTest, TheDisplayClearBlanksAndLocksThePanelThenRestoresTheSameStop)
{
    showProgram();
    writeNumberedRoute(12, 6);
    writeTape(12, {QStringLiteral("\"one\",0,0")});
    setRouteByKeypad("12", "3");
    click(panel().dataForwardButton());
    ASSERT_EQ(row(), 4);
    ASSERT_TRUE(panel().tapeFrame()->isEnabled());
    click(panel().displayClearButton());
    ASSERT_TRUE(panel().displayClearButton()->isChecked());
    EXPECT_TRUE(trip().displayCleared());
    for (int cell = 1; cell <= 50; ++cell)
        EXPECT_TRUE(cellBlank(cell)) << cell;
    EXPECT_TRUE(showsStopName(QString()));
    EXPECT_FALSE(board().clockTimer()->isActive());
    EXPECT_EQ(board().clockCell(0)->value().toString(), QString());
    EXPECT_EQ(board().clockCell(1)->value().toString(), QString());
    for (QWidget *w :
         std::initializer_list<QWidget *>{panel().entryPanel(0), panel().entryPanel(1), panel().dataBackButton(),
                                          panel().dataForwardButton(), panel().tapeFrame(), panel().scrollFrame()})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Still usable: backlight, options, version, preview toggle and the clear itself.
    for (QWidget *w :
         std::initializer_list<QWidget *>{panel().backlightButton(1), panel().optionsButton(), panel().versionButton(),
                                          panel().previewToggle(), panel().displayClearButton()})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    click(panel().dataForwardButton()); // locked: nothing happens
    EXPECT_EQ(row(), 4);

    click(panel().displayClearButton());
    EXPECT_FALSE(panel().displayClearButton()->isChecked());
    EXPECT_FALSE(trip().displayCleared());
    EXPECT_TRUE(panel().dataForwardButton()->isEnabled());
    EXPECT_TRUE(panel().scrollFrame()->isEnabled());
    EXPECT_TRUE(panel().entryPanel(1)->isEnabled());
    EXPECT_EQ(panel().tapeFrame()->isEnabled(), tape().available());
    EXPECT_EQ(board().clockTimer()->isActive(), !board().clockCell(0)->isHidden());
    // The same stop again, from the section on; the cells below stay blank.
    EXPECT_TRUE(showsStopName(QStringLiteral("停4")));
    for (int cell = 3; cell <= 50; ++cell)
        EXPECT_EQ(fare(cell).toInt(), 10 * cell + 4) << cell;
    EXPECT_TRUE(cellBlank(1));
    EXPECT_TRUE(cellBlank(2));
}

// The options button draws the stop name again for new stop-name settings,
// but a cleared display stays blank until it is released.
TEST_F(TripThroughWindowsTest, TheOptionsLeaveAClearedDisplayBlank)
{
    showProgram();
    writeNumberedRoute(12, 4);
    setRouteByKeypad("12", "2");
    click(panel().displayClearButton());
    ASSERT_TRUE(showsStopName(QString()));
    modal::pushHandler([](QDialog &) { return int(QDialog::Accepted); });
    click(panel().optionsButton());
    EXPECT_EQ(modal::pendingCount(), 0);
    EXPECT_TRUE(showsStopName(QString()));
    EXPECT_TRUE(cellBlank(5));
    click(panel().displayClearButton());
    EXPECT_TRUE(showsStopName(QStringLiteral("停2")));
}

// A press that the board's repaint lets through while a stop is being shown
// (held back during the lamp test or a sound played to its end, say) runs in
// the middle of that display; what it shows must stay, not be overwritten by
// the stop name of the display it interrupted.
TEST_F(TripThroughWindowsTest, APressHandledWhileAStopIsShownKeepsWhatItShows)
{
    showProgram();
    writeNumberedRoute(12, 4);
    setRouteByKeypad("12", "1");
    ASSERT_TRUE(messages().isEmpty());
    auto pressSoon = [this](QAbstractButton *button) {
        QTimer::singleShot(0, &panel(), [this, button] { click(button); });
    };

    // Data forward pressed during the lamp test of a new setting: row 2 is shown, name and fares.
    m_clock.m_onWait = [&](int) { pressSoon(panel().dataForwardButton()); };
    setRouteByKeypad("12", "1");
    m_clock.m_onWait = nullptr;
    EXPECT_EQ(row(), 2);
    EXPECT_EQ(fare(1).toInt(), 12);
    EXPECT_TRUE(showsStopName(QStringLiteral("停2")));

    // Data forward pressed again while row 3 is being shown: row 4 it is.
    pressSoon(panel().dataForwardButton());
    click(panel().dataForwardButton());
    EXPECT_EQ(row(), 4);
    EXPECT_EQ(fare(1).toInt(), 14);
    EXPECT_TRUE(showsStopName(QStringLiteral("停4")));

    // Display clear pressed while a stop is being shown: the board stays blank.
    pressSoon(panel().displayClearButton());
    click(panel().dataBackButton());
    EXPECT_TRUE(panel().displayClearButton()->isChecked());
    EXPECT_TRUE(cellBlank(1));
    EXPECT_TRUE(showsStopName(QString()));
}

TEST_F(TripThroughWindowsTest, TheTicketPreviewShowsThePictureOfEachStop)
{
    showProgram();
    writeNumberedRoute(12, 3);
    setOptions([](Options &o) {
        o.ticketPreviewUsed = true;
        o.ticketPluginFile = QStringLiteral(KESTROVA_SOURCE_DIR "/assets/plugins/standard.4SP");
    });
    setRouteByKeypad("12", "1");
    PictureBox *shown = panel().ticketPreview();
    EXPECT_EQ(shown->image(), preview().image());
    // Turned off: the next display clears the picture, and the panel shows it cleared.
    setOptions([](Options &o) { o.ticketPreviewUsed = false; });
    shown->image().fill(Qt::red);
    click(panel().dataForwardButton());
    EXPECT_EQ(shown->image().pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(shown->image(), preview().image());
    EXPECT_TRUE(showsStopName(QStringLiteral("停2")));
}

// ---- the tape's frame

TEST_F(TripThroughWindowsTest, TheTapeFrameShowsWhetherSpeechIsUsableAndALoadEnablesItsButtons)
{
    showProgram();
    const QList<QPushButton *> buttons{panel().tapeBackButton(), panel().tapeNextButton(), panel().tapeStopButton(),
                                       panel().tapeAdjustButton()};
    const auto buttonsOn = [&] {
        for (QPushButton *b : buttons)
            if (!b->isEnabledTo(panel().tapeFrame()))
                return false;
        return true;
    };
    EXPECT_EQ(panel().tapeFrame()->title(), QStringLiteral("音合使用可"));
    EXPECT_TRUE(panel().tapeFrame()->isEnabled());
    EXPECT_FALSE(buttonsOn()) << "only a successful load enables the buttons";

    writeNumberedRoute(12, 3);
    writeTape(12, {QStringLiteral("\"one\",0,0")});
    setRouteByKeypad("12", "1");
    EXPECT_TRUE(panel().tapeFrame()->isEnabled());
    EXPECT_TRUE(buttonsOn());

    // A route without an announcement file: the frame goes off, the buttons' own state stays.
    writeNumberedRoute(13, 3);
    setRouteByKeypad("13", "1");
    EXPECT_FALSE(panel().tapeFrame()->isEnabled());
    EXPECT_TRUE(buttonsOn());

    // No voice: the frame says so and stays off.
    tape().init(nullptr);
    EXPECT_EQ(panel().tapeFrame()->title(), QStringLiteral("音合使用不可"));
    EXPECT_FALSE(panel().tapeFrame()->isEnabled());
}

TEST_F(TripThroughWindowsTest, TheTapeButtonsStepByTheFlagOfTheAnnouncementArrivedAt)
{
    showProgram();
    writeNumberedRoute(12, 6);
    writeTape(12, {QStringLiteral("\"one\",0,0"), QStringLiteral("\"two\",1,0"), QStringLiteral("\"three\",0,0"),
                   QStringLiteral("\"four\",1,0")});
    setRouteByKeypad("12", "1");
    ASSERT_EQ(tape().count(), 4);
    click(panel().tapeNextButton()); // announcement 1, flag 0
    EXPECT_EQ(row(), 1);
    click(panel().tapeNextButton()); // announcement 2, flag 1: data forward
    EXPECT_EQ(row(), 2);
    click(panel().tapeNextButton());
    click(panel().tapeNextButton()); // announcement 4, flag 1
    EXPECT_EQ(row(), 3);
    click(panel().tapeNextButton()); // stays on 4, whose flag steps again
    EXPECT_EQ(tape().position(), 4);
    EXPECT_EQ(row(), 4);
    click(panel().tapeBackButton()); // onto 3, flag 0
    EXPECT_EQ(row(), 4);
    click(panel().tapeBackButton()); // onto 2, flag 1: data back
    EXPECT_EQ(row(), 3);
    EXPECT_TRUE(showsStopName(QStringLiteral("停3")));
    EXPECT_EQ(voice()->spoken().last(), QStringLiteral("two"));
    const int stops = voice()->stops();
    click(panel().tapeStopButton());
    EXPECT_EQ(voice()->stops(), stops + 1);
}

// The dialog itself is tested in tests/gui/sound; here the button, enabled by
// the load, opens it over the panel on the real voice, which keeps its values
// in the speech engine's own file.
TEST_F(TripThroughWindowsTest, TheAdjustButtonOpensTheVoiceDialogOnTheTapesVoice)
{
    realVoice();
    showProgram();
    ASSERT_TRUE(tape().available()) << "the dictionary and the Japanese voice are installed by scripts/setup";
    writeNumberedRoute(12, 3);
    writeTape(12, {QStringLiteral("\"one\",0,0")});
    setRouteByKeypad("12", "1");
    ASSERT_TRUE(panel().tapeAdjustButton()->isEnabled());
    SpeechEngine &engine = static_cast<SynthesizedVoice *>(tape().voice())->engine();

    QString title;
    QWidget *parent = nullptr;
    QString sampleKana;
    modal::pushHandler([&](QDialog &d) {
        title = d.windowTitle();
        parent = d.parentWidget();
        d.show();
        d.findChild<QSlider *>(QStringLiteral("sldSpeed"))->setValue(250);
        d.findChild<QSlider *>(QStringLiteral("sldPitch"))->setValue(70);
        d.findChild<QSlider *>(QStringLiteral("sldVolume"))->setValue(120);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdSample")), Qt::LeftButton);
        sampleKana = engine.lastKana();
        return int(QDialog::Accepted);
    });
    click(panel().tapeAdjustButton());
    EXPECT_EQ(modal::pendingCount(), 0) << "the dialog was opened";
    EXPECT_EQ(title, QStringLiteral("音声の調節"));
    EXPECT_EQ(parent, &panel());
    EXPECT_FALSE(sampleKana.isEmpty()) << "the sample button speaks";
    EXPECT_EQ(sampleKana, engine.toKana(VoiceDialog::sampleText()));
    const VoiceParams chosen{250, 70, 120};
    EXPECT_EQ(tape().voice()->params(), chosen);
    EXPECT_EQ(SpeechEngine::loadParams(), chosen) << "kept in the engine's own file";
}
