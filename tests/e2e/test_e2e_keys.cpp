// Keys typed with xdotool into the real program's control panel and fare
// board drive the same trip as clicks on the panel: after each part of the
// trip the unit's state, read over D-Bus, the board's picture and any
// message box are those of the clicked run. The test runs under
// dbus-run-session.
#include "RemoteFixture.h"

#include <functional>

namespace {

// What a part of the trip leaves on the screen and in the unit.
struct Seen
{
    QJsonObject status;
    QImage board;
    QImage messageBox; // null when none opened
};

// A part of the trip, by clicks and by keys, and the board it ends on.
struct Part
{
    const char *what;
    std::function<void(const KestrovaRun &)> byClicks, byKeys;
    std::function<bool(const QImage &)> shown;
    bool opensMessageBox = false;
};

class E2eKeys : public E2eRemote
{
protected:
    // Gives a window the focus and types the keys (X keysym names) one after the other.
    void typeInto(const QString &window, const QStringList &keys) const
    {
        m_x.focus(window);
        for (const QString &k : keys) {
            m_x.key(k);
            QThread::msleep(120);
        }
    }

    // Runs the trip in a fresh program, by keys or by clicks.
    QList<Seen> drive(const QList<Part> &parts, bool byKeys)
    {
        QList<Seen> seen;
        KestrovaRun run(m_x, m_dir.path(), m_exe);
        run.ownWindowsOnly();
        if (!run.start()) {
            ADD_FAILURE() << run.error().toStdString();
            return seen;
        }
        for (const Part &part : parts) {
            (byKeys ? part.byKeys : part.byClicks)(run);
            Seen s;
            if (part.opensMessageBox) {
                const QString box = m_x.waitForWindow(QStringLiteral("^Kestrova$"), 5000, run.pid());
                EXPECT_FALSE(box.isEmpty()) << part.what;
                if (!box.isEmpty()) {
                    QThread::msleep(300);
                    s.messageBox = m_x.screenshot(box);
                    m_x.focus(box);
                    m_x.key(QStringLiteral("Return"));
                    EXPECT_TRUE(m_x.waitForNoWindow(QStringLiteral("^Kestrova$")));
                }
            }
            boardWhen(run, part.shown);
            QThread::msleep(400); // the stop name drawn and standing still
            s.board = run.boardShot();
            s.status = status(QStringLiteral("K100"));
            seen << s;
        }
        // Ended without the quit: nothing is saved for the next run.
        return seen;
    }
};

TEST_F(E2eKeys, KeysDriveTheSameTripAsClicks)
{
    const auto stopShown = [](QList<int> lit) {
        return [lit](const QImage &b) { return litCells(b) == lit && stopNameDots(b) > 50; };
    };
    const QList<Part> trip = {
        {"route 12 from section 1, and データ送り pressed during the lamp test",
         [](const KestrovaRun &run) {
             run.keypad({QStringLiteral("系統"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("区間"),
                         QStringLiteral("1")});
             run.clickPanel(screen::kKeypadReset, 1000);
             run.clickPanel(screen::kDataForward);
         },
         [this](const KestrovaRun &run) {
             typeInto(run.panel(), {QStringLiteral("r"), QStringLiteral("1"), QStringLiteral("KP_2"),
                                    QStringLiteral("s"), QStringLiteral("1"), QStringLiteral("KP_Enter")});
             QThread::msleep(1000);
             m_x.key(QStringLiteral("Right"));
         },
         stopShown({1, 2})},
        {"two steps on and one back, backlight ON2, the late-night fare",
         [](const KestrovaRun &run) {
             for (const QPoint at : {screen::kDataForward, screen::kDataForward, screen::kDataBack,
                                     screen::kBacklightOn2, screen::kLateNight})
                 run.clickPanel(at, 250);
         },
         [this](const KestrovaRun &run) {
             typeInto(run.board(), {QStringLiteral("space"), QStringLiteral("Next"), QStringLiteral("Left"),
                                    QStringLiteral("F3"), QStringLiteral("l")});
         },
         stopShown({1, 2, 3})},
        {"the display cleared, a step it refuses, the display shown again",
         [](const KestrovaRun &run) {
             for (const QPoint at : {screen::kDisplayClear, screen::kDataForward, screen::kDisplayClear})
                 run.clickPanel(at, 400);
         },
         [this](const KestrovaRun &run) {
             typeInto(run.board(), {QStringLiteral("Delete"), QStringLiteral("Right"), QStringLiteral("c")});
         },
         stopShown({1, 2, 3})},
        {"section 99 of the route's 20 stops refused with its message box",
         [](const KestrovaRun &run) {
             run.keypad({QStringLiteral("区間"), QStringLiteral("9"), QStringLiteral("9")});
             run.clickPanel(screen::kKeypadReset);
         },
         [this](const KestrovaRun &run) {
             typeInto(run.board(), {QStringLiteral("asterisk"), QStringLiteral("9"), QStringLiteral("KP_9"),
                                    QStringLiteral("Return")});
         },
         stopShown({1, 2, 3}), true},
    };

    const QList<Seen> clicked = drive(trip, false);
    ASSERT_EQ(clicked.size(), trip.size());
    // The clicked trip is the one meant.
    const auto json = [](const QJsonObject &o) { return QJsonDocument(o).toJson().toStdString(); };
    const auto cell = [](const Seen &s, int n) {
        return s.status.value(QStringLiteral("Cells")).toArray().at(n - 1).toString();
    };
    EXPECT_EQ(clicked[0].status.value(QStringLiteral("StopNumber")).toInt(), 2);
    EXPECT_EQ(clicked[1].status.value(QStringLiteral("StopNumber")).toInt(), 3);
    EXPECT_EQ(clicked[1].status.value(QStringLiteral("Backlight")).toInt(), 2);
    EXPECT_TRUE(clicked[1].status.value(QStringLiteral("LateNight")).toBool());
    EXPECT_EQ(cell(clicked[1], 1), QStringLiteral("170")) << "the late-night fare shows from the next display on";
    EXPECT_EQ(clicked[2].status.value(QStringLiteral("StopNumber")).toInt(), 3);
    EXPECT_FALSE(clicked[2].status.value(QStringLiteral("DisplayCleared")).toBool());
    EXPECT_EQ(cell(clicked[2], 1), QStringLiteral("340"));
    EXPECT_FALSE(clicked[3].messageBox.isNull());
    EXPECT_EQ(json(clicked[3].status), json(clicked[2].status)) << "the refused section changed nothing";

    const QList<Seen> typed = drive(trip, true);
    ASSERT_EQ(typed.size(), trip.size());
    for (qsizetype i = 0; i < trip.size(); ++i) {
        EXPECT_EQ(json(typed[i].status), json(clicked[i].status)) << trip[i].what;
        EXPECT_EQ(typed[i].board.size(), clicked[i].board.size()) << trip[i].what;
        EXPECT_EQ(difference(typed[i].board, clicked[i].board, clicked[i].board.rect()), 0.0) << trip[i].what;
        EXPECT_EQ(typed[i].messageBox.isNull(), clicked[i].messageBox.isNull()) << trip[i].what;
        if (!clicked[i].messageBox.isNull()) {
            EXPECT_EQ(typed[i].messageBox, clicked[i].messageBox) << "the same message: " << trip[i].what;
        }
    }
}

} // namespace
