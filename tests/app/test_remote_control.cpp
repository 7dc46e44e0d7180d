// The unit driven from outside (the D-Bus interface), called directly
// without a bus: every command does what its control does, is refused with
// the reason while its control cannot be used and leaves nothing for later,
// and refuses bad values without changing anything.
#include "app/RemoteControl.h"
#include "core/remote/RemoteNames.h"
#include "support/ProgramTest.h"

#include <QCheckBox>
#include <QDBusAbstractAdaptor>
#include <QMetaMethod>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <string_view>

// Readable failures: the error's name and text.
void PrintTo(const RemoteControl::Refusal &r, std::ostream *os)
{
    *os << r.name.toStdString() << ": " << r.message.toStdString();
}

namespace {

const QString kDisabled = remote::kDisabledError;
const QString kRefused = remote::kRefusedError;
const QString kInvalid = remote::kInvalidArgsError;

// Everything a command may change, to tell that a refused one changed nothing.
struct UnitState
{
    QString routeText;
    int section = 0, stop = 0, stops = 0;
    QString stopName;
    QStringList cells;
    int backlight = 0;
    bool lateNight = false, cleared = false;
    QStringList spoken;
    QStringList keySounds, stepSounds;
    friend bool operator==(const UnitState &, const UnitState &) = default;
    friend void PrintTo(const UnitState &u, std::ostream *os)
    {
        *os << "route " << u.routeText.toStdString() << " from " << u.section << ", stop " << u.stop << "/" << u.stops
            << " " << u.stopName.toStdString() << ", cells [" << u.cells.join(u',').toStdString() << "], backlight "
            << u.backlight << ", late-night " << u.lateNight << ", cleared " << u.cleared << ", spoken ["
            << u.spoken.join(u'|').toStdString() << "], S1 [" << u.keySounds.join(u',').toStdString() << "], S2 ["
            << u.stepSounds.join(u',').toStdString() << "]";
    }
};

class RemoteControlTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        writeNumberedRoute(12, 5);
        writeTape(12, {QStringLiteral("\"次は、停2です。\",1,0"), QStringLiteral("\"次は、停3です。\",1,0")});
        prepare();
    }
    // A program with key, route-setting and step sounds, driven from outside.
    void prepare()
    {
        useTestFolders();
        useDistinctSounds();
        showWindows();
        m_remote = std::make_unique<RemoteControl>(program());
    }
    // The same again in a new program, as a new process would start.
    void newRun()
    {
        m_remote.reset();
        m_program.reset();
        freshRun();
        prepare();
    }
    void TearDown() override
    {
        m_remote.reset();
        ProgramTest::TearDown();
    }

    RemoteControl &remote() { return *m_remote; }
    const std::optional<RemoteControl::Refusal> &outcome() const { return m_remote->lastRefusal(); }

    QPushButton *panelButton(const char *objectName)
    {
        auto *b = panel().findChild<QPushButton *>(QLatin1String(objectName));
        EXPECT_NE(b, nullptr) << objectName;
        return b;
    }

    UnitState state()
    {
        RemoteControl &r = remote();
        return {r.routeText(),
                r.section(),
                r.stopNumber(),
                r.stopCount(),
                r.stopName(),
                r.cells(),
                r.backlight(),
                r.lateNight(),
                r.displayCleared(),
                tape().spokenLog(),
                playedOn(QStringLiteral("S1")),
                playedOn(QStringLiteral("S2"))};
    }

    // Every command with harmless arguments, by name.
    std::vector<std::pair<const char *, std::function<void()>>> everyCommand()
    {
        return {
            {"SetRoute", [this] { remote().SetRoute(QStringLiteral("12"), QStringLiteral("2")); }},
            {"Forward", [this] { remote().Forward(); }},
            {"Back", [this] { remote().Back(); }},
            {"SetDisplayCleared", [this] { remote().SetDisplayCleared(!remote().displayCleared()); }},
            {"SetBacklight", [this] { remote().SetBacklight(2); }},
            {"SetLateNight", [this] { remote().SetLateNight(!remote().lateNight()); }},
            {"TapeNext", [this] { remote().TapeNext(); }},
            {"TapeBack", [this] { remote().TapeBack(); }},
            {"TapeStop", [this] { remote().TapeStop(); }},
            {"Say", [this] { remote().Say(QStringLiteral("次は、市役所前です。")); }},
        };
    }

    std::unique_ptr<RemoteControl> m_remote;
};

TEST_F(RemoteControlTest, EachCommandDoesWhatItsControlDoes)
{
    // The same trip twice: by the panel's controls, then from outside.
    const auto byClicks = [this] {
        trip().pressRouteKey(); // the keypad's display is what リセット sets
        for (int d : {1, 2})
            trip().pressDigit(d);
        trip().pressSectionKey();
        trip().pressDigit(1);
        panelButton("Command1(1)")->click();
        panelButton("Command2(1)")->click();
        panelButton("Command2(1)")->click();
        panelButton("Command2(0)")->click();
        panelButton("Option4(1)")->click();
        panel().findChild<QCheckBox *>(QStringLiteral("Check2"))->click();
        panelButton("cmdTapeNext")->click();
        panelButton("Check1")->click();
        panelButton("Check1")->click();
    };
    const auto fromOutside = [this] {
        // What the keypad entry itself sounds, as above.
        trip().pressRouteKey();
        for (int d : {1, 2})
            trip().pressDigit(d);
        trip().pressSectionKey();
        trip().pressDigit(1);
        RemoteControl &r = remote();
        r.SetRoute(QStringLiteral("12"), QStringLiteral("1"));
        r.Forward();
        r.Forward();
        r.Back();
        r.SetBacklight(1);
        r.SetLateNight(true);
        r.TapeNext();
        r.SetDisplayCleared(true);
        r.SetDisplayCleared(false);
        EXPECT_EQ(outcome(), std::nullopt);
    };
    byClicks();
    const UnitState clicked = state();
    EXPECT_EQ(clicked.stop, 3) << "two forward, one back, the tape's step";
    EXPECT_TRUE(clicked.lateNight);
    EXPECT_EQ(clicked.backlight, 1);
    EXPECT_EQ(clicked.spoken, QStringList{QStringLiteral("次は、停2です。")});

    newRun();
    fromOutside();
    EXPECT_EQ(state(), clicked);
    EXPECT_EQ(messages(), QStringList{});
}

TEST_F(RemoteControlTest, PropertiesShowTheTripAndTheCellsAsLit)
{
    EXPECT_EQ(state(),
              (UnitState{QString(), 1, 0, 0, QString(), QStringList(50, QString()), 0, false, false, {}, {}, {}}));
    QSignalSpy stops(&remote(), &RemoteControl::StopChanged);
    remote().SetRoute(QStringLiteral("0012"), QStringLiteral("2"));
    remote().Forward();
    EXPECT_EQ(remote().routeText(), QStringLiteral("0012"));
    EXPECT_EQ(remote().section(), 2);
    EXPECT_EQ(remote().stopNumber(), 3);
    EXPECT_EQ(remote().stopCount(), 5);
    EXPECT_EQ(remote().stopName(), QStringLiteral("停3"));
    // From the starting section's cell on, 10 × k + 3; cell 1 keeps the 0 of the lamp test, which lights nothing.
    const QStringList cells = remote().cells();
    ASSERT_EQ(cells.size(), 50);
    EXPECT_EQ(cells[0], QString());
    EXPECT_TRUE(cellBlank(1));
    for (int k = 2; k <= 50; ++k)
        EXPECT_EQ(cells[k - 1], QString::number(10 * k + 3)) << "cell " << k;
    ASSERT_EQ(stops.size(), 2);
    EXPECT_EQ(stops[0], (QVariantList{2, QStringLiteral("停2")}));
    EXPECT_EQ(stops[1], (QVariantList{3, QStringLiteral("停3")}));

    // The late-night fare doubles what the cells show; the display clear blanks them, the stop stays.
    remote().SetLateNight(true);
    remote().Forward();
    EXPECT_EQ(remote().cells()[1], QString::number(2 * (20 + 4)));
    remote().SetDisplayCleared(true);
    EXPECT_EQ(remote().cells(), QStringList(50, QString()));
    EXPECT_TRUE(remote().displayCleared());
    EXPECT_EQ(remote().stopName(), QStringLiteral("停4"));
    EXPECT_EQ(stops.size(), 3) << "nothing is shown while cleared";
    remote().SetDisplayCleared(false);
    ASSERT_EQ(stops.size(), 4);
    EXPECT_EQ(stops[3], (QVariantList{4, QStringLiteral("停4")}));
}

TEST_F(RemoteControlTest, BadValuesAreRefusedAndChangeNothing)
{
    remote().SetRoute(QStringLiteral("12"), QStringLiteral("1"));
    remote().Forward();
    const UnitState before = state();
    const QStringList messagesBefore = messages();
    const struct
    {
        std::function<void()> call;
        QString message;
    } cases[] = {
        {[this] { remote().SetRoute(QString(), QStringLiteral("1")); },
         QStringLiteral("route \"\" is not 1 to 5 digits")},
        {[this] { remote().SetRoute(QStringLiteral("123456"), QStringLiteral("1")); },
         QStringLiteral("route \"123456\" is not 1 to 5 digits")},
        {[this] { remote().SetRoute(QStringLiteral("../12"), QStringLiteral("1")); },
         QStringLiteral("route \"../12\" is not 1 to 5 digits")},
        {[this] { remote().SetRoute(QStringLiteral("１２"), QStringLiteral("1")); },
         QStringLiteral("route \"１２\" is not 1 to 5 digits")},
        {[this] { remote().SetRoute(QStringLiteral("12"), QString()); },
         QStringLiteral("section \"\" is not 1 to 3 digits")},
        {[this] { remote().SetRoute(QStringLiteral("12"), QStringLiteral("1000")); },
         QStringLiteral("section \"1000\" is not 1 to 3 digits")},
        {[this] { remote().SetRoute(QStringLiteral("12"), QStringLiteral("-1")); },
         QStringLiteral("section \"-1\" is not 1 to 3 digits")},
        {[this] { remote().SetBacklight(-1); },
         QStringLiteral("backlight -1 is out of range: 0 (OFF), 1 (ON1) or 2 (ON2)")},
        {[this] { remote().SetBacklight(3); },
         QStringLiteral("backlight 3 is out of range: 0 (OFF), 1 (ON1) or 2 (ON2)")},
        {[this] { remote().Say(QString()); }, QStringLiteral("the text to say is empty")},
        {[this] { remote().Say(QStringLiteral("  \n")); }, QStringLiteral("the text to say is empty")},
        {[this] { remote().Say(QString(2001, u'あ')); },
         QStringLiteral("the text to say is longer than 2000 characters")},
    };
    for (const auto &c : cases) {
        c.call();
        EXPECT_EQ(outcome(), (RemoteControl::Refusal{kInvalid, c.message}));
        EXPECT_EQ(state(), before) << c.message.toStdString();
    }
    EXPECT_EQ(messages(), messagesBefore);
    // The longest values the keypad can enter are taken.
    remote().SetRoute(QStringLiteral("00012"), QStringLiteral("001"));
    EXPECT_EQ(outcome(), std::nullopt);
    remote().Say(QString(2000, u'あ'));
    EXPECT_EQ(outcome(), std::nullopt);
}

TEST_F(RemoteControlTest, ARefusedRouteAnswersWithTheMessageBeforeTheBoxAndKeepsTheTrip)
{
    remote().SetRoute(QStringLiteral("12"), QStringLiteral("1"));
    remote().Forward();
    const struct
    {
        QString route, section, message;
    } cases[] = {
        {QStringLiteral("13"), QStringLiteral("1"), QStringLiteral("指定した系統のデータがありません...")},
        {QStringLiteral("12"), QStringLiteral("9"),
         QStringLiteral("指定した区間はデータの数よりも多いです...\n  解決法：正しい区間を入力して下さい.")},
    };
    for (const auto &c : cases) {
        const UnitState before = state();
        modal::clearRecords();
        // The caller has its answer when the box opens, not when it is closed.
        std::optional<RemoteControl::Refusal> answeredAtTheBox;
        modal::pushHandler([&](QDialog &) {
            answeredAtTheBox = outcome();
            return int(modal::Ok);
        });
        remote().SetRoute(c.route, c.section);
        EXPECT_EQ(answeredAtTheBox, (RemoteControl::Refusal{kRefused, c.message}));
        EXPECT_EQ(outcome(), (RemoteControl::Refusal{kRefused, c.message}));
        EXPECT_EQ(messages(), QStringList{c.message}) << "the box is shown as for リセット";
        UnitState after = state();
        after.keySounds.removeLast(); // the route setting's key sound, as リセット plays it
        EXPECT_EQ(after, before);
    }
}

TEST_F(RemoteControlTest, ADisabledControlIsRefusedWithTheReasonAndNothingIsKept)
{
    // Before the first route setting only the stepping and the tape wait for one.
    const UnitState start = state();
    for (const char *name : {"Forward", "Back", "SetDisplayCleared", "TapeNext", "TapeBack", "TapeStop"}) {
        for (const auto &[command, call] : everyCommand())
            if (std::string_view(command) == name)
                call();
        EXPECT_EQ(outcome(), (RemoteControl::Refusal{kDisabled, QStringLiteral("no route has been set yet")})) << name;
    }
    EXPECT_EQ(state(), start);

    // During the lamp test every command is refused, and none is carried out after it.
    int refusedInLampTest = 0;
    m_clock.m_onWait = [&](int) {
        if (!trip().lampTestRunning())
            return;
        for (const auto &[command, call] : everyCommand()) {
            call();
            EXPECT_EQ(outcome(), (RemoteControl::Refusal{kDisabled, QStringLiteral("the lamp test is running")}))
                << command;
            refusedInLampTest += outcome().has_value();
        }
    };
    remote().SetRoute(QStringLiteral("12"), QStringLiteral("1"));
    m_clock.m_onWait = nullptr;
    EXPECT_EQ(refusedInLampTest, int(everyCommand().size()));
    EXPECT_EQ(outcome(), std::nullopt) << "the route setting itself";
    EXPECT_EQ(remote().stopNumber(), 1);
    EXPECT_EQ(remote().backlight(), 0);
    EXPECT_FALSE(remote().lateNight());
    EXPECT_TRUE(tape().spokenLog().isEmpty());

    // While the display is cleared: what the clear disables; the backlight and the clear itself still work.
    remote().SetDisplayCleared(true);
    const UnitState cleared = state();
    for (const char *name : {"SetRoute", "Forward", "Back", "SetLateNight", "TapeNext", "TapeBack", "TapeStop"}) {
        for (const auto &[command, call] : everyCommand())
            if (std::string_view(command) == name)
                call();
        EXPECT_EQ(outcome(), (RemoteControl::Refusal{kDisabled, QStringLiteral("the display is cleared")})) << name;
    }
    EXPECT_EQ(state(), cleared);
    remote().SetBacklight(2);
    EXPECT_EQ(outcome(), std::nullopt);
    remote().SetDisplayCleared(false);
    EXPECT_EQ(outcome(), std::nullopt);
    EXPECT_EQ(remote().stopNumber(), 1);
}

// A step sound played to its end waits in an event loop, where the panel's
// clicks are held back until the step is done; a call arriving there cannot
// be held, and is refused.
TEST_F(RemoteControlTest, ACallWhileAStepWaitsForItsSoundIsRefused)
{
    recordSounds();
    newRun();
    setOptions([](Options &o) { o.stepSoundPlayback = Playback::ToTheEnd; });
    remote().SetRoute(QStringLiteral("12"), QStringLiteral("1"));
    int calls = 0;
    sounds().setOnPlay([&](const PlayedSound &played) {
        if (!played.toTheEnd)
            return;
        // What the wait for the sound's end does: an event loop of its own,
        // in which the call is delivered.
        QEventLoop wait;
        QTimer::singleShot(0, &wait, [&] {
            remote().Forward();
            ++calls;
            wait.quit();
        });
        wait.exec();
    });
    panelButton("Command2(1)")->click();
    sounds().setOnPlay(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(outcome(),
              (RemoteControl::Refusal{kDisabled, QStringLiteral("the unit is busy with the previous command")}));
    EXPECT_EQ(remote().stopNumber(), 2) << "the click's step only";
    remote().Forward();
    EXPECT_EQ(outcome(), std::nullopt);
    EXPECT_EQ(remote().stopNumber(), 3);
}

TEST_F(RemoteControlTest, EveryCommandIsRefusedWhileADialogOfTheProgramIsOpen)
{
    remote().SetRoute(QStringLiteral("12"), QStringLiteral("1"));
    const UnitState before = state();
    const struct
    {
        const char *opens;
        std::function<void()> open;
        QString reason;
    } dialogs[] = {
        {"設定...", [this] { panelButton("Command4")->click(); },
         QStringLiteral("a dialog of the program is open (\"オプション\")")},
        {"ﾊﾞｰｼﾞｮﾝ", [this] { panelButton("Command8")->click(); },
         QStringLiteral("a dialog of the program is open (\"%1\")").arg(appinfo::appTitle())},
        {"a cell's double-click", [this] { board().cellDoubleClicked(7); },
         QStringLiteral("a dialog of the program is open (\"桁の設定\")")},
        {"a message box", [this] { modal::messageBox(&panel(), QStringLiteral("一行目\n二行目")); },
         QStringLiteral("a message box of the program is open (\"一行目\")")},
    };
    for (const auto &d : dialogs) {
        int refused = 0;
        modal::pushHandler([&](QDialog &) {
            for (const auto &[command, call] : everyCommand()) {
                call();
                EXPECT_EQ(outcome(), (RemoteControl::Refusal{kDisabled, d.reason})) << d.opens << ": " << command;
                refused += outcome().has_value();
            }
            return int(QDialog::Rejected);
        });
        d.open();
        QApplication::processEvents();
        EXPECT_EQ(refused, int(everyCommand().size())) << d.opens;
        UnitState after = state();
        after.keySounds = before.keySounds;
        EXPECT_EQ(after, before) << d.opens;
    }
    // Closed again, the commands work.
    remote().Forward();
    EXPECT_EQ(outcome(), std::nullopt);
    EXPECT_EQ(remote().stopNumber(), 2);
}

// The interface's adaptor is written from its description; every method and
// property it has must reach this object (a name that drifted apart would be
// called in vain and answer as done).
TEST_F(RemoteControlTest, TheAdaptorReachesEveryMethodAndProperty)
{
    auto *adaptor = remote().findChild<QDBusAbstractAdaptor *>();
    ASSERT_NE(adaptor, nullptr);
    const QMetaObject *meta = adaptor->metaObject();
    int methods = 0;
    // During the lamp test each call is refused, which shows that it arrived.
    m_clock.m_onWait = [&](int) {
        if (!trip().lampTestRunning())
            return;
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            if (m.methodType() != QMetaMethod::Slot)
                continue;
            remote().SetBacklight(9); // an outcome of its own before each
            QGenericArgument args[3];
            QString text = QStringLiteral("1");
            bool flag = true;
            int level = 1;
            for (int p = 0; p < m.parameterCount() && p < 3; ++p) {
                if (m.parameterType(p) == QMetaType::QString)
                    args[p] = Q_ARG(QString, text);
                else if (m.parameterType(p) == QMetaType::Bool)
                    args[p] = Q_ARG(bool, flag);
                else if (m.parameterType(p) == QMetaType::Int)
                    args[p] = Q_ARG(int, level);
            }
            ASSERT_TRUE(m.invoke(adaptor, Qt::DirectConnection, args[0], args[1], args[2]))
                << m.methodSignature().data();
            EXPECT_EQ(outcome(), (RemoteControl::Refusal{kDisabled, QStringLiteral("the lamp test is running")}))
                << m.methodSignature().data();
            ++methods;
        }
    };
    remote().SetRoute(QStringLiteral("12"), QStringLiteral("1"));
    m_clock.m_onWait = nullptr;
    EXPECT_EQ(methods, int(everyCommand().size()));

    int properties = 0;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const char *name = meta->property(i).name();
        EXPECT_EQ(adaptor->property(name), remote().property(name)) << name;
        EXPECT_TRUE(remote().property(name).isValid()) << name;
        ++properties;
    }
    EXPECT_EQ(properties, 9);
}

} // namespace
