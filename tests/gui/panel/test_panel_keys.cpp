// The panel's keys, typed into the control panel and into the fare board:
// each key of the table presses its control, a key whose control cannot be
// clicked does nothing at all, a trip driven by keys ends as the same trip
// driven by clicks, and the keys that stay with the control in focus or with
// the window.
#include "gui/panel/PanelTest.h"

#include "gui/dialogs/MessageDialog.h"
#include "gui/panel/PanelKeys.h"

#include <QShortcut>

#include <ostream>

namespace {

struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

void PrintTo(const Key &k, std::ostream *os)
{
    *os << QKeySequence(k.modifiers | k.key).toString().toStdString()
        << (k.modifiers & Qt::KeypadModifier ? " (keypad)" : "");
}

// Everything a key may change, to tell that one changed nothing, or the same as a click.
struct TripState
{
    QString routeDisplay, sectionDisplay, routeText;
    int section = 0, row = 0;
    QStringList cells;
    QString stopName;
    int backlight = 0;
    bool lateNight = false, cleared = false;
    QStringList keySounds, stepSounds, spoken, messages;
    friend bool operator==(const TripState &, const TripState &) = default;
    friend void PrintTo(const TripState &s, std::ostream *os)
    {
        *os << "keypad " << s.routeDisplay.toStdString() << "-" << s.sectionDisplay.toStdString() << ", route "
            << s.routeText.toStdString() << " from " << s.section << ", row " << s.row << " "
            << s.stopName.toStdString() << ", cells [" << s.cells.join(u',').toStdString() << "], backlight "
            << s.backlight << ", late-night " << s.lateNight << ", cleared " << s.cleared << ", S1 ["
            << s.keySounds.join(u',').toStdString() << "], S2 [" << s.stepSounds.join(u',').toStdString()
            << "], spoken [" << s.spoken.join(u'|').toStdString() << "], messages ["
            << s.messages.join(u'|').toStdString() << "]";
    }
};

class PanelKeysTest : public RoutePanelTest
{
protected:
    void SetUp() override
    {
        RoutePanelTest::SetUp();
        if (HasFatalFailure())
            return;
        writeNumberedRoute(12, 5);
        writeTape(12, {QStringLiteral("\"次は、停2です。\",1,0"), QStringLiteral("\"次は、停3です。\",0,0")});
        prepare();
    }

    // Sounds told apart; every click of a panel's control recorded.
    void prepare()
    {
        useDistinctSounds();
        m_clicked.clear();
        // The list panel's controls are made when first asked for: its "リセット" is watched too.
        panel().listResetButton();
        for (QAbstractButton *b : panel().findChildren<QAbstractButton *>())
            QObject::connect(b, &QAbstractButton::clicked, b, [this, b] { m_clicked << b->objectName(); });
    }

    // A new program, as a new process would start.
    void newRun()
    {
        m_program.reset();
        freshRun();
        panel().setQuitSequence([this] { ++m_quits; });
        showWindows();
        useTestFolders();
        prepare();
    }

    static void type(QWidget *into, Key k) { QTest::keyClick(into, k.key, k.modifiers); }

    // Route 12 from section 1 in the keypad's displays, entered on the trip itself.
    void keypadHoldsRouteTwelve()
    {
        trip().pressRouteKey();
        trip().pressDigit(1);
        trip().pressDigit(2);
        trip().pressSectionKey();
        trip().pressDigit(1);
    }

    TripState state()
    {
        TripState s;
        s.routeDisplay = trip().routeDisplay();
        s.sectionDisplay = trip().sectionDisplay();
        s.routeText = trip().routeText();
        s.section = trip().sectionNo();
        s.row = trip().steppingEnabled() ? routedata::cursor().index + 1 : 0;
        for (int n = 1; n <= 50; ++n) {
            const QList<QChar> lit = board().cell(n)->litPositions();
            s.cells << QString(lit.constData(), lit.size()).trimmed();
        }
        s.stopName = trip().stopName();
        s.backlight = static_cast<int>(trip().backlight());
        s.lateNight = settings().panel().lateNight;
        s.cleared = trip().displayCleared();
        s.keySounds = sounds().playedOn(QStringLiteral("S1"));
        s.stepSounds = sounds().playedOn(QStringLiteral("S2"));
        s.spoken = tape().spokenLog();
        s.messages = messages();
        return s;
    }

    // Every key of the table, once.
    static QList<Key> everyKey()
    {
        QList<Key> keys;
        for (int d = 0; d <= 9; ++d) {
            keys << Key{Qt::Key(Qt::Key_0 + d)} << Key{Qt::Key(Qt::Key_0 + d), Qt::KeypadModifier};
        }
        keys << Key{Qt::Key_R} << Key{Qt::Key_Slash} << Key{Qt::Key_Slash, Qt::KeypadModifier} << Key{Qt::Key_S}
             << Key{Qt::Key_Asterisk, Qt::ShiftModifier} << Key{Qt::Key_Asterisk, Qt::KeypadModifier}
             << Key{Qt::Key_Return} << Key{Qt::Key_Enter, Qt::KeypadModifier} << Key{Qt::Key_Right}
             << Key{Qt::Key_Space} << Key{Qt::Key_PageDown} << Key{Qt::Key_Left} << Key{Qt::Key_PageUp}
             << Key{Qt::Key_Delete} << Key{Qt::Key_C} << Key{Qt::Key_N} << Key{Qt::Key_B} << Key{Qt::Key_Escape}
             << Key{Qt::Key_L} << Key{Qt::Key_F1} << Key{Qt::Key_F2} << Key{Qt::Key_F3};
        return keys;
    }

    QStringList m_clicked;
};

} // namespace

// ---- the table

TEST_F(PanelKeysTest, EachKeyOfTheTablePressesItsControlInThePanelAndInTheBoard)
{
    keypadHoldsRouteTwelve();
    QTest::mouseClick(panel().keypadResetButton(), Qt::LeftButton);
    ASSERT_TRUE(panel().tapeNextButton()->isEnabled()) << "every control can be used";

    std::vector<std::pair<Key, QString>> table;
    for (int d = 0; d <= 9; ++d) {
        const QString key = QStringLiteral("CommandButton1(%1)").arg(d);
        table.push_back({{Qt::Key(Qt::Key_0 + d)}, key});
        table.push_back({{Qt::Key(Qt::Key_0 + d), Qt::KeypadModifier}, key});
    }
    const std::pair<Key, const char *> rows[] = {
        {{Qt::Key_R}, "CommandButton1(10)"},
        {{Qt::Key_R, Qt::ShiftModifier}, "CommandButton1(10)"},
        {{Qt::Key_Slash}, "CommandButton1(10)"},
        {{Qt::Key_Slash, Qt::KeypadModifier}, "CommandButton1(10)"},
        {{Qt::Key_S}, "CommandButton1(11)"},
        {{Qt::Key_Asterisk, Qt::ShiftModifier}, "CommandButton1(11)"},
        {{Qt::Key_Asterisk, Qt::KeypadModifier}, "CommandButton1(11)"},
        {{Qt::Key_Return}, "Command1(1)"},
        {{Qt::Key_Enter, Qt::KeypadModifier}, "Command1(1)"},
        {{Qt::Key_Right}, "Command2(1)"},
        {{Qt::Key_Space}, "Command2(1)"},
        {{Qt::Key_PageDown}, "Command2(1)"},
        {{Qt::Key_Left}, "Command2(0)"},
        {{Qt::Key_PageUp}, "Command2(0)"},
        {{Qt::Key_Delete}, "Check1"},
        {{Qt::Key_C}, "Check1"},
        {{Qt::Key_N}, "cmdTapeNext"},
        {{Qt::Key_B}, "cmdTapeBack"},
        {{Qt::Key_Escape}, "cmdTapeStop"},
        {{Qt::Key_L}, "Check2"},
        {{Qt::Key_F1}, "Option4(0)"},
        {{Qt::Key_F2}, "Option4(1)"},
        {{Qt::Key_F3}, "Option4(2)"},
        // Keys that are not the table's press nothing: those the windows keep
        // (Ctrl+0 and the zoom keys, Alt with a letter), those the controls
        // keep (Up, Down, Home, End, Tab) and any other.
        {{Qt::Key_0, Qt::ControlModifier}, ""},
        {{Qt::Key_Plus, Qt::ControlModifier}, ""},
        {{Qt::Key_Minus, Qt::ControlModifier}, ""},
        {{Qt::Key_C, Qt::AltModifier}, ""},
        {{Qt::Key_N, Qt::MetaModifier}, ""},
        {{Qt::Key_F1, Qt::ControlModifier}, ""},
        {{Qt::Key_Up}, ""},
        {{Qt::Key_Down}, ""},
        {{Qt::Key_Home}, ""},
        {{Qt::Key_End}, ""},
        {{Qt::Key_Tab}, ""},
        {{Qt::Key_Exclam, Qt::ShiftModifier}, ""},
        {{Qt::Key_A}, ""},
        {{Qt::Key_F4}, ""},
        {{Qt::Key_F11}, ""},
        {{Qt::Key_Backspace}, ""},
    };
    for (const auto &[key, control] : rows)
        table.push_back({key, QLatin1String(control)});

    // Each row in both windows: a toggle pressed twice ends as it began.
    for (const auto &[key, control] : table) {
        for (QWidget *window : {static_cast<QWidget *>(&panel()), static_cast<QWidget *>(&board())}) {
            keypadHoldsRouteTwelve();
            m_clicked.clear();
            type(window, key);
            EXPECT_EQ(m_clicked, control.isEmpty() ? QStringList() : QStringList{control})
                << testing::PrintToString(key) << " in " << window->objectName().toStdString();
        }
    }
    EXPECT_EQ(messages(), QStringList()) << "every route setting of Enter took route 12";
}

TEST_F(PanelKeysTest, AKeyDoesWhatAClickOnItsControlDoes)
{
    // The same trip twice: clicked, then typed, half into the panel and half into the board.
    const std::vector<std::pair<Key, std::function<QAbstractButton *()>>> trip = {
        {{Qt::Key_R}, [this] { return panel().keypadKey(10); }},
        {{Qt::Key_1, Qt::KeypadModifier}, [this] { return panel().keypadKey(1); }},
        {{Qt::Key_2}, [this] { return panel().keypadKey(2); }},
        {{Qt::Key_Asterisk, Qt::ShiftModifier}, [this] { return panel().keypadKey(11); }},
        {{Qt::Key_9}, [this] { return panel().keypadKey(9); }},
        {{Qt::Key_Return}, [this] { return panel().keypadResetButton(); }}, // refused: section 9 of 5 stops
        {{Qt::Key_Right}, [this] { return panel().dataForwardButton(); }},  // disabled: no route yet
        {{Qt::Key_S}, [this] { return panel().keypadKey(11); }},
        {{Qt::Key_1}, [this] { return panel().keypadKey(1); }},
        {{Qt::Key_Enter, Qt::KeypadModifier}, [this] { return panel().keypadResetButton(); }},
        {{Qt::Key_Space}, [this] { return panel().dataForwardButton(); }},
        {{Qt::Key_PageDown}, [this] { return panel().dataForwardButton(); }},
        {{Qt::Key_Right}, [this] { return panel().dataForwardButton(); }},
        {{Qt::Key_Left}, [this] { return panel().dataBackButton(); }},
        {{Qt::Key_F2}, [this] { return panel().backlightButton(1); }},
        {{Qt::Key_L}, [this] { return panel().lateNightBox(); }},
        {{Qt::Key_PageUp}, [this] { return panel().dataBackButton(); }},
        {{Qt::Key_N}, [this] { return panel().tapeNextButton(); }},
        {{Qt::Key_B}, [this] { return panel().tapeBackButton(); }},
        {{Qt::Key_Escape}, [this] { return panel().tapeStopButton(); }},
        {{Qt::Key_Delete}, [this] { return panel().displayClearButton(); }},
        {{Qt::Key_Left}, [this] { return panel().dataBackButton(); }}, // disabled while cleared
        {{Qt::Key_L}, [this] { return panel().lateNightBox(); }},      // disabled while cleared
        {{Qt::Key_3}, [this] { return panel().keypadKey(3); }},        // disabled while cleared
        {{Qt::Key_F3}, [this] { return panel().backlightButton(2); }},
        {{Qt::Key_C}, [this] { return panel().displayClearButton(); }},
        {{Qt::Key_F1}, [this] { return panel().backlightButton(0); }},
    };

    for (const auto &step : trip)
        QTest::mouseClick(step.second(), Qt::LeftButton, {}, QPoint(15, 13));
    const TripState clicked = state();
    EXPECT_EQ(clicked.row, 2) << "three forward, two back, the tape's step forward and back";
    EXPECT_TRUE(clicked.lateNight);
    EXPECT_EQ(clicked.backlight, 0);
    EXPECT_EQ(clicked.spoken, QStringList{QStringLiteral("次は、停2です。")}) << "the tape's 戻し at its first";
    EXPECT_EQ(clicked.messages,
              QStringList{
                  QStringLiteral("指定した区間はデータの数よりも多いです...\n  解決法：正しい区間を入力して下さい.")});
    EXPECT_EQ(clicked.stepSounds.size(), 7);

    newRun();
    bool intoBoard = false;
    for (const auto &step : trip) {
        type(intoBoard ? static_cast<QWidget *>(&board()) : &panel(), step.first);
        intoBoard = !intoBoard;
    }
    EXPECT_EQ(state(), clicked);
}

// ---- what a key cannot press

TEST_F(PanelKeysTest, AKeyWhoseControlCannotBeClickedDoesNothingAtAll)
{
    const auto typeAll = [this](const QList<Key> &keys) {
        for (const Key &k : keys) {
            type(&panel(), k);
            type(&board(), k);
        }
    };
    const QList<Key> steppingAndTape{{Qt::Key_Right},  {Qt::Key_Space},  {Qt::Key_PageDown}, {Qt::Key_Left},
                                     {Qt::Key_PageUp}, {Qt::Key_Delete}, {Qt::Key_C},        {Qt::Key_N},
                                     {Qt::Key_B},      {Qt::Key_Escape}};

    // Before the first route: stepping, the clear and the tape.
    const TripState start = state();
    typeAll(steppingAndTape);
    EXPECT_EQ(m_clicked, QStringList());
    EXPECT_EQ(state(), start);

    // While the display is cleared: route entry, stepping, the tape and the late-night fare.
    keypadHoldsRouteTwelve();
    type(&panel(), {Qt::Key_Return});
    type(&board(), {Qt::Key_Delete});
    ASSERT_TRUE(trip().displayCleared());
    m_clicked.clear();
    const TripState cleared = state();
    QList<Key> entry = steppingAndTape;
    entry.removeIf([](const Key &k) { return k.key == Qt::Key_Delete || k.key == Qt::Key_C; });
    entry << Key{Qt::Key_1} << Key{Qt::Key_R} << Key{Qt::Key_S} << Key{Qt::Key_Return} << Key{Qt::Key_L};
    typeAll(entry);
    EXPECT_EQ(m_clicked, QStringList());
    EXPECT_EQ(state(), cleared);
    type(&board(), {Qt::Key_C});
    EXPECT_FALSE(trip().displayCleared()) << "the clear itself can be used";

    // While a dialog or a message box of the program is open: every key.
    const struct
    {
        const char *opens;
        std::function<void()> open;
    } dialogs[] = {
        {"設定...", [this] { click(panel().optionsButton()); }},
        {"ﾊﾞｰｼﾞｮﾝ", [this] { click(panel().versionButton()); }},
        {"a cell's double-click", [this] { board().cellDoubleClicked(7); }},
        {"a message box", [this] { modal::messageBox(&panel(), QStringLiteral("一行目")); }},
    };
    for (const auto &d : dialogs) {
        const TripState before = state();
        bool typed = false;
        modal::pushHandler([&](QDialog &) {
            m_clicked.clear(); // the click that opened it
            typeAll(everyKey());
            typed = true;
            EXPECT_EQ(m_clicked, QStringList()) << d.opens;
            return int(QDialog::Rejected);
        });
        d.open();
        EXPECT_TRUE(typed) << d.opens;
        TripState after = state();
        after.messages = before.messages;
        EXPECT_EQ(after, before) << d.opens;
    }
}

TEST_F(PanelKeysTest, BehindTheListPanelTheKeypadsKeysPressNothingAndEnterSetsTheListsRoute)
{
    settings().setHiddenEntryPanel(1);
    const TripState before = state();
    for (const Key &k : QList<Key>{{Qt::Key_1},
                                   {Qt::Key_5, Qt::KeypadModifier},
                                   {Qt::Key_R},
                                   {Qt::Key_Slash},
                                   {Qt::Key_S},
                                   {Qt::Key_Asterisk, Qt::KeypadModifier}}) {
        type(&panel(), k);
        type(&board(), k);
    }
    EXPECT_EQ(m_clicked, QStringList());
    EXPECT_EQ(state(), before);

    // The lists hold route 00012 from section 001.
    for (int i = 0; i < 5; ++i)
        panel().routeDigitList(i)->setCurrentRow(i == 3 ? 1 : i == 4 ? 2 : 0);
    for (int i = 0; i < 3; ++i)
        panel().sectionDigitList(i)->setCurrentRow(i == 2 ? 1 : 0);
    type(&board(), {Qt::Key_Return});
    EXPECT_EQ(m_clicked, QStringList{QStringLiteral("Command1(0)")});
    EXPECT_EQ(trip().routeText(), QStringLiteral("00012"));
    EXPECT_EQ(trip().stopName(), QStringLiteral("停1"));

    // In front again, the keypad takes its keys.
    settings().setHiddenEntryPanel(0);
    m_clicked.clear();
    type(&board(), {Qt::Key_7});
    EXPECT_EQ(m_clicked, QStringList{QStringLiteral("CommandButton1(7)")});
}

// ---- clashes: the control in focus, the window, a held key

TEST_F(PanelKeysTest, TheTableWinsOverTheControlInFocusWhichKeepsTheOtherKeys)
{
    keypadHoldsRouteTwelve();
    click(panel().keypadResetButton());
    m_clicked.clear();

    // Space on a button in focus ("設定...") steps; the button is not pressed.
    panel().optionsButton()->setFocus();
    type(panel().optionsButton(), {Qt::Key_Space});
    EXPECT_EQ(m_clicked, QStringList{QStringLiteral("Command2(1)")});
    EXPECT_EQ(modal::pendingCount(), 0);
    EXPECT_EQ(optionsDialog().isVisible(), false);

    // The late-night box, which a click leaves in focus: Space steps and leaves it as it is.
    click(panel().lateNightBox());
    ASSERT_TRUE(settings().panel().lateNight);
    m_clicked.clear();
    type(panel().lateNightBox(), {Qt::Key_Space});
    EXPECT_EQ(m_clicked, QStringList{QStringLiteral("Command2(1)")});
    EXPECT_TRUE(settings().panel().lateNight);

    // With the list panel in front, a digit list in focus chooses the digit
    // typed (with a list's sound) and keeps Up and Down; Right steps.
    settings().setHiddenEntryPanel(1);
    QListWidget *hundreds = panel().sectionDigitList(0);
    hundreds->setCurrentRow(0);
    hundreds->setFocus();
    m_clicked.clear();
    const QStringList keySounds = sounds().playedOn(QStringLiteral("S1"));
    type(hundreds, {Qt::Key_3});
    EXPECT_EQ(hundreds->currentRow(), 3);
    EXPECT_EQ(sounds().playedOn(QStringLiteral("S1")), keySounds + QStringList{path(QStringLiteral("reset.wav"))});
    type(hundreds, {Qt::Key_Up});
    EXPECT_EQ(hundreds->currentRow(), 2);
    type(hundreds, {Qt::Key_Right});
    EXPECT_EQ(hundreds->currentRow(), 2);
    EXPECT_EQ(m_clicked, QStringList{QStringLiteral("Command2(1)")});

    // With the keypad in front, the digit goes to the keypad even where a list has the focus.
    settings().setHiddenEntryPanel(0);
    m_clicked.clear();
    type(hundreds, {Qt::Key_5});
    EXPECT_EQ(hundreds->currentRow(), 2);
    EXPECT_EQ(m_clicked, QStringList{QStringLiteral("CommandButton1(5)")});
}

TEST_F(PanelKeysTest, AWindowInFullScreenKeepsEscapeAndTheWindowsShortcutsKeepTheirModifiers)
{
    keypadHoldsRouteTwelve();
    click(panel().keypadResetButton());
    ASSERT_TRUE(panel().tapeStopButton()->isEnabled());

    // Escape leaves a full-screen board before it stops the tape.
    board().showFullScreen();
    ASSERT_TRUE(board().isFullScreen());
    m_clicked.clear();
    type(&board(), {Qt::Key_Escape});
    EXPECT_EQ(m_clicked, QStringList());
    type(&panel(), {Qt::Key_Escape});
    EXPECT_EQ(m_clicked, QStringList{QStringLiteral("cmdTapeStop")}) << "the panel is not in full screen";
    board().showNormal();
    m_clicked.clear();
    type(&board(), {Qt::Key_Escape});
    EXPECT_EQ(m_clicked, QStringList{QStringLiteral("cmdTapeStop")});
    // The board's own full screen (F11): Escape leaves it, and stops nothing.
    type(&board(), {Qt::Key_F11});
    ASSERT_TRUE(board().shownFullScreen());
    m_clicked.clear();
    type(&board(), {Qt::Key_Escape});
    EXPECT_FALSE(board().shownFullScreen());
    EXPECT_EQ(m_clicked, QStringList());

    // A key of the board with Ctrl is the board's (Ctrl+0: the board back
    // at 1x), and so is a shortcut of the board with Ctrl; one on a key of
    // the table gives way to the table.
    board().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&board()));
    settings().setZoom(2);
    QShortcut withCtrl(QKeySequence(Qt::ControlModifier | Qt::Key_Q), &board());
    QShortcut onTapeNext(QKeySequence(Qt::Key_N), &board());
    int ctrlShortcuts = 0, tapeShortcuts = 0;
    QObject::connect(&withCtrl, &QShortcut::activated, &board(), [&] { ++ctrlShortcuts; });
    QObject::connect(&onTapeNext, &QShortcut::activated, &board(), [&] { ++tapeShortcuts; });
    m_clicked.clear();
    type(&board(), {Qt::Key_0, Qt::ControlModifier});
    type(&board(), {Qt::Key_Q, Qt::ControlModifier});
    type(&board(), {Qt::Key_N});
    EXPECT_EQ(settings().boardView().zoom, 1);
    EXPECT_EQ(ctrlShortcuts, 1);
    EXPECT_EQ(tapeShortcuts, 0);
    EXPECT_EQ(m_clicked, QStringList{QStringLiteral("cmdTapeNext")});
}

TEST_F(PanelKeysTest, AHeldKeyPressesItsControlOnce)
{
    keypadHoldsRouteTwelve();
    click(panel().keypadResetButton());
    m_clicked.clear();
    QTest::keyPress(&board(), Qt::Key_Right);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&board(), &repeat);
    }
    QTest::keyRelease(&board(), Qt::Key_Right);
    EXPECT_EQ(m_clicked, QStringList{QStringLiteral("Command2(1)")});
    EXPECT_EQ(routedata::cursor().index + 1, 2);
}

// ---- the list of the keys

TEST_F(PanelKeysTest, TheVersionBoxListsTheKeysAfterTheCredits)
{
    QString shown;
    modal::pushHandler([&](QDialog &d) {
        if (auto *box = qobject_cast<MessageDialog *>(&d))
            shown = box->textLabel()->text();
        return int(QDialog::Accepted);
    });
    click(panel().versionButton());
    const QString version =
        ControlPanel::versionText(appinfo::modelName(), appinfo::versionMajor(), appinfo::versionMinor(),
                                  appinfo::versionRevision(), m_clock.now().date().year());
    EXPECT_EQ(shown, version + u'\n' + PanelKeys::keyList());
}
