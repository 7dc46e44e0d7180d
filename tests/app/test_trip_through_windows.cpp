// The trip through the windows, as far as the control panel's own tests
// (tests/gui/panel) leave it: the fare board showing the trip's lamp test,
// cells and stop name; the refusal's message box; the display clear on the
// board and on the controls it leaves usable; a press handled in the middle of
// a display; the tape frame's title and state; the adjust button on the real
// voice. The rules themselves are the core tests' (tests/core/trip,
// tests/core/sound).
#include "gui/panel/PanelTest.h"

#include "core/platform/AppInfo.h"
#include "core/sound/SpeechEngine.h"
#include "core/sound/Voice.h"
#include "gui/sound/VoiceDialog.h"

#include <QSlider>
#include <QTimer>
#include <QWheelEvent>

namespace {

class TripThroughWindowsTest : public RoutePanelTest
{
protected:
    int row() const { return routedata::cursor().index + 1; }
};

} // namespace

TEST_F(TripThroughWindowsTest, TheWheelOnADigitListChoosesAsAClickWould)
{
    const QString setting = writeSound(QStringLiteral("setting.wav"));
    setOptions([&](Options &o) { o.routeSettingSound = setting; });
    settings().setHiddenEntryPanel(1); // the keypad panel to the back, the lists to the front
    QListWidget *section = panel().sectionDigitList(2);
    QTest::mouseClick(section->viewport(), Qt::LeftButton, {}, section->visualItemRect(section->item(0)).center());
    ASSERT_EQ(section->currentRow(), 0);
    QWheelEvent wheel(QPointF(5, 5), section->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(section->viewport(), &wheel);
    EXPECT_EQ(section->currentRow(), 1);
    EXPECT_EQ(sounds().playedOn(QStringLiteral("S1")), QStringList(2, setting));
}

TEST_F(TripThroughWindowsTest, TheBoardShowsTheLampTestThenTheStopsCellsAndName)
{
    writeNumberedRoute(12, 8);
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
    for (int cell = 1; cell <= 50; ++cell) {
        EXPECT_EQ(fare(cell).toInt(), cell < 5 ? 0 : 10 * cell + 5) << cell;
        EXPECT_EQ(fare(cell), trip().cell(cell).value) << cell;
    }
    EXPECT_TRUE(showsStopName(QStringLiteral("停5")));
    // The keypad displays keep their digits.
    EXPECT_EQ(panel().routeDisplay()->text(), QStringLiteral("12"));
    EXPECT_EQ(panel().sectionDisplay()->text(), QStringLiteral("5"));
}

TEST_F(TripThroughWindowsTest, ARefusalIsAMessageBoxOverThePanelAndTheBoardStaysAsItWas)
{
    writeNumberedRoute(12, 6);
    setRouteByKeypad("12", "3");
    ASSERT_TRUE(messages().isEmpty());
    setRouteByKeypad("99", "1");
    ASSERT_EQ(modal::records().size(), 1);
    const modal::Record &r = modal::records().first();
    EXPECT_EQ(r.text, QStringLiteral("指定した系統のデータがありません..."));
    EXPECT_EQ(r.title, appinfo::appTitle());
    EXPECT_EQ(r.icon, modal::Icon::None);
    EXPECT_EQ(r.buttons, modal::Buttons::Ok);
    EXPECT_TRUE(panel().dataForwardButton()->isEnabled());
    EXPECT_TRUE(showsStopName(QStringLiteral("停3")));
    EXPECT_EQ(fare(3).toInt(), 33);
}

TEST_F(TripThroughWindowsTest, TheDisplayClearBlanksTheBoardAndItsReleaseShowsTheSameStop)
{
    writeNumberedRoute(12, 6);
    writeTape(12, {QStringLiteral("\"one\",0,0")});
    setRouteByKeypad("12", "3");
    click(panel().dataForwardButton());
    ASSERT_EQ(row(), 4);
    click(panel().displayClearButton());
    for (int cell = 1; cell <= 50; ++cell)
        EXPECT_TRUE(cellBlank(cell)) << cell;
    EXPECT_TRUE(showsStopName(QString()));
    EXPECT_FALSE(board().clockTimer()->isActive());
    EXPECT_EQ(board().clockCell(0)->value().toString(), QString());
    EXPECT_EQ(board().clockCell(1)->value().toString(), QString());
    // Still usable: backlight, options, version, preview toggle and the clear itself.
    for (QWidget *w :
         std::initializer_list<QWidget *>{panel().backlightButton(1), panel().optionsButton(), panel().versionButton(),
                                          panel().previewToggle(), panel().displayClearButton()})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    click(panel().dataForwardButton()); // locked: nothing happens
    EXPECT_EQ(row(), 4);

    click(panel().displayClearButton());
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
    writeNumberedRoute(12, 4);
    setRouteByKeypad("12", "1");
    ASSERT_TRUE(messages().isEmpty());
    auto pressSoon = [this](QAbstractButton *button) { QTimer::singleShot(0, &panel(), [button] { click(button); }); };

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

// ---- the tape's frame

TEST_F(TripThroughWindowsTest, TheTapeFrameShowsWhetherSpeechIsUsableAndWhetherTheLastLoadWorked)
{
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
    tape().init([]() -> std::unique_ptr<Voice> { return nullptr; });
    EXPECT_EQ(panel().tapeFrame()->title(), QStringLiteral("音合使用不可"));
    EXPECT_FALSE(panel().tapeFrame()->isEnabled());
}

// The dialog itself is tested in tests/gui/sound; here the button, enabled by
// the load, opens it over the panel on the real voice, which keeps its values
// in the speech engine's own file.
TEST_F(TripThroughWindowsTest, TheAdjustButtonOpensTheVoiceDialogOnTheTapesVoice)
{
    tape().init([]() -> std::unique_ptr<Voice> { return SynthesizedVoice::create(); });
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
        engine.waitUntilSynthesised();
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
