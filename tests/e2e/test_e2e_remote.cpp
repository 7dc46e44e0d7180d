// The real program driven from outside on a private session bus (the test
// runs under dbus-run-session): kestrova-ctl and plain D-Bus calls, the
// results read from the interface's properties and from screenshots.
#include "RemoteFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The sample route's stop names and fares, read from its CSV source.
struct SampleStop
{
    // The first column of the stop's CSV line.
    QString name;
    QStringList fares; // cells 1..50 as shown: 0 lights nothing
};
// Gives the tests an expectation that does not pass through the program: one entry per CSV line,
// in the order of the route. A failed open is only noted here, since an ASSERT cannot stand in a
// function that returns a value. The list is then empty, and the caller has to check its size
// before indexing it.
QList<SampleStop> sampleRoute12()
{
    QFile f(QDir(qEnvironmentVariable("KESTROVA_SOURCE_DIR")).filePath(QStringLiteral("samples/12.csv")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QList<SampleStop> stops;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The first line is left out, so stops[0] is the second line of the file, which is stop 1.
    for (const QString &line : lines.mid(1)) {
        // Trimming takes off a carriage return, which would otherwise stick to the last field.
        const QStringList fields = line.trimmed().split(u',');
        SampleStop s{fields.value(0), {}};
        for (int k = 1; k <= 50; ++k) {
            // The fares start at the third column: cell 1 is field 2 and cell 50 is field 51. The
            // column between the name and the fares is passed over. A line that is too short gives
            // empty fares, not a failure, because value() returns an empty string past the end.
            const QString v = fields.value(k + 1);
            // A fare of 0 becomes an empty string, the form in which the Cells property is
            // compared with it.
            s.fares << (v == u"0" ? QString() : v);
        }
        stops << s;
    }
    return stops;
}

// Takes the trip from stop 1 to stop 20 through the client alone and compares four accounts of it
// with the CSV: the properties, the picture of the board, the text status and the output of a
// watch that ran all along.
TEST_F(E2eRemote, RouteTwelveDrivenToItsLastStopByTheClient)
{
    KestrovaRun run(m_x, m_dir.path(), m_exe);
    run.ownWindowsOnly();
    ASSERT_TRUE(run.start()) << run.error().toStdString();
    const QList<SampleStop> route = sampleRoute12();
    // Guards the fixed indexes below, up to route[19].
    ASSERT_EQ(route.size(), 20);

    // The interface the bus shows is the one kept in the tree.
    const Ctl introspection =
        dbusSend(QStringLiteral("K100"), QStringLiteral("org.freedesktop.DBus.Introspectable.Introspect"));
    ASSERT_EQ(introspection.code, 0) << introspection.err.toStdString();
    QFile xml(QDir(qEnvironmentVariable("KESTROVA_SOURCE_DIR"))
                  .filePath(QStringLiteral("src/core/remote/io.kestrova.Unit.xml")));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    // Takes the names of methods, properties and signals only, so the names of arguments and of
    // the interface itself are not counted.
    const QRegularExpression member(QStringLiteral("<(?:method|property|signal) name=\"(\\w+)\""));
    int members = 0;
    for (const QRegularExpressionMatch &m : member.globalMatch(QString::fromUtf8(xml.readAll()))) {
        // The whole attribute with its closing quote is searched for, so a longer name that merely
        // starts the same does not pass.
        const QString name = QStringLiteral("name=\"") + m.captured(1) + u'"';
        EXPECT_TRUE(introspection.out.contains(name)) << name.toStdString();
        ++members;
    }
    // The total is fixed at 20, so a member added to or removed from the XML needs a change here
    // too. It also keeps the loop from passing with no match at all.
    EXPECT_EQ(members, 10 + 9 + 1);

    // Started before the route is set, because the output expected at the end begins with stop 1.
    QProcess watch;
    startCtl(watch, {QStringLiteral("--model"), QStringLiteral("K100"), QStringLiteral("watch")});
    // Time for the watch to be listening; a stop shown earlier would be absent from its output.
    QThread::msleep(300);

    const Ctl set = ctl(QStringLiteral("K100"), {QStringLiteral("route"), QStringLiteral("12"), QStringLiteral("1")});
    ASSERT_EQ(set.code, 0) << set.err.toStdString();
    // Read at once, with no wait: the route command has to return only when stop 1 is already
    // reported.
    QJsonObject s = status(QStringLiteral("K100"));
    EXPECT_EQ(s.value(QStringLiteral("RouteText")).toString(), QStringLiteral("12"));
    EXPECT_EQ(s.value(QStringLiteral("StopNumber")).toInt(), 1);
    EXPECT_EQ(s.value(QStringLiteral("StopCount")).toInt(), 20);
    EXPECT_EQ(s.value(QStringLiteral("StopName")).toString(), route[0].name);

    // Nineteen steps, from stop 1 to stop 20, each of which must succeed before the next is sent.
    for (int stop = 2; stop <= 20; ++stop) {
        const Ctl next = ctl(QStringLiteral("K100"), {QStringLiteral("next")});
        ASSERT_EQ(next.code, 0) << "to stop " << stop << ": " << next.err.toStdString();
    }
    // At the last stop a step does nothing, as データ送り does nothing there.
    EXPECT_EQ(ctl(QStringLiteral("K100"), {QStringLiteral("next")}).code, 0);

    s = status(QStringLiteral("K100"));
    // Still 20 after the twentieth step, so the extra one neither ran past the end nor wrapped
    // round to stop 1.
    EXPECT_EQ(s.value(QStringLiteral("StopNumber")).toInt(), 20);
    EXPECT_EQ(s.value(QStringLiteral("StopName")).toString(), route[19].name);
    QStringList cells;
    for (const QJsonValue &v : s.value(QStringLiteral("Cells")).toArray())
        cells << v.toString();
    // The whole list is compared, so the cells that light nothing must be reported too, as empty
    // strings, and in their places.
    EXPECT_EQ(cells, route[19].fares);
    // The board shows what the interface reports: the same cells lit, a stop name.
    const QImage board =
        boardWhen(run, [&](const QImage &b) { return litCells(b) == cellsWithValues(s) && stopNameDots(b) > 50; });
    // The condition of the wait is checked again, so that a board that never reached it fails here
    // with its cells printed.
    EXPECT_EQ(litCells(board), cellsWithValues(s));
    // Compared with fixed cells as well: the check above would also pass if the board and the
    // interface were wrong in the same way.
    EXPECT_EQ(litCells(board), cellsUpTo(20));
    EXPECT_GT(stopNameDots(board), 50);

    // The plain text status says the same, one line a property.
    const Ctl text = ctl(QStringLiteral("K100"), {QStringLiteral("status")});
    // The line breaks on both sides make this a whole line, so "stop: 2" or the end of another
    // property's line cannot match.
    EXPECT_TRUE(text.out.contains(QStringLiteral("\nstop: 20\n"))) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("\nstop-name: ") + route[19].name + u'\n'));
    EXPECT_TRUE(text.out.startsWith(QStringLiteral("route: 12\n")));

    // The watch printed every stop shown, in order.
    watch.terminate();
    // The exit code is not checked, since the watch was ended by a signal; only what it had
    // printed counts.
    const Ctl watched = runToEnd(watch);
    // Twenty lines of number, tab and name. Stop 1 comes from setting the route and the rest from
    // the steps. The extra step at stop 20 must not have printed a second line for it.
    QStringList expected;
    for (int stop = 1; stop <= 20; ++stop)
        expected << QString::number(stop) + u'\t' + route[stop - 1].name;
    EXPECT_EQ(watched.out.split(u'\n', Qt::SkipEmptyParts), expected);
}

// Follows one refusal from the answer on the bus to the closed message box, then sends values that
// are wrong in themselves. The full status taken before the refusal is the measure that nothing
// moved.
TEST_F(E2eRemote, ARefusedSectionAnswersWithItsMessageAndChangesNothing)
{
    KestrovaRun run(m_x, m_dir.path(), m_exe);
    run.ownWindowsOnly();
    ASSERT_TRUE(run.start()) << run.error().toStdString();
    ASSERT_EQ(ctl(QStringLiteral("K100"), {QStringLiteral("route"), QStringLiteral("12"), QStringLiteral("1")}).code,
              0);
    // One step on, so that a trip thrown back to its start would be noticed.
    ASSERT_EQ(ctl(QStringLiteral("K100"), {QStringLiteral("next")}).code, 0);
    const QImage before = boardWhen(run, [](const QImage &b) { return litCells(b).contains(2); });
    const QJsonObject statusBefore = status(QStringLiteral("K100"));

    // The call returns with the message while its box is still open on the screen.
    const Ctl refused =
        ctl(QStringLiteral("K100"), {QStringLiteral("route"), QStringLiteral("12"), QStringLiteral("30")});
    // Section 30 is refused because route 12 has 20 stops.
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, QStringLiteral("kestrova-ctl: refused: 指定した区間はデータの数よりも多いです...\n"
                                          "  解決法：正しい区間を入力して下さい.\n"));
    ASSERT_TRUE(messageBoxOpen(run)) << "the program shows its message box, as for リセット";
    // While the box is open every command is refused; the properties can be read.
    const Ctl meanwhile = ctl(QStringLiteral("K100"), {QStringLiteral("next")});
    EXPECT_EQ(meanwhile.code, 1);
    EXPECT_TRUE(meanwhile.err.startsWith(QStringLiteral("kestrova-ctl: refused: a message box of the program is open")))
        << meanwhile.err.toStdString();
    // Equality of the whole object covers every property in the status, not just the stop number.
    EXPECT_EQ(status(QStringLiteral("K100")), statusBefore);

    // Closed, the trip is where it was and goes on.
    const QString box = m_x.waitForWindow(QStringLiteral("^Kestrova$"), 2000, run.pid());
    m_x.focus(box);
    m_x.key(QStringLiteral("Return"));
    // The box must be gone before the next command, which would otherwise be refused like the one
    // above.
    ASSERT_TRUE(m_x.waitForNoWindow(QStringLiteral("^Kestrova$")));
    EXPECT_EQ(status(QStringLiteral("K100")), statusBefore);
    // Only the top 220 rows of the picture are compared.
    EXPECT_EQ(difference(run.boardShot(), before, QRect(0, 0, before.width(), 30 + 190)), 0.0);
    EXPECT_EQ(ctl(QStringLiteral("K100"), {QStringLiteral("next")}).code, 0);
    // From stop 2 to stop 3: neither the refused route nor the step sent while the box was open
    // had any effect.
    EXPECT_EQ(status(QStringLiteral("K100")).value(QStringLiteral("StopNumber")).toInt(), 3);

    // Bad values and wrong types: a clear error, nothing changed.
    const Ctl badValue =
        dbusSend(QStringLiteral("K100"), QStringLiteral("io.kestrova.Unit.SetBacklight"), {QStringLiteral("int32:3")});
    // Sent as a plain D-Bus call, so the range is checked by the program and not by the client.
    EXPECT_NE(badValue.code, 0);
    EXPECT_TRUE(badValue.err.contains(QStringLiteral("backlight 3 is out of range: 0 (OFF), 1 (ON1) or 2 (ON2)")))
        << badValue.err.toStdString();
    const Ctl badType = dbusSend(QStringLiteral("K100"), QStringLiteral("io.kestrova.Unit.SetBacklight"),
                                 {QStringLiteral("string:ON1")});
    EXPECT_NE(badType.code, 0);
    // The text of a type error is not fixed here, only that it names the method.
    EXPECT_TRUE(badType.err.contains(QStringLiteral("SetBacklight"))) << badType.err.toStdString();
    const Ctl badRoute = dbusSend(QStringLiteral("K100"), QStringLiteral("io.kestrova.Unit.SetRoute"),
                                  {QStringLiteral("string:../../etc/passwd"), QStringLiteral("string:1")});
    EXPECT_TRUE(badRoute.err.contains(QStringLiteral("is not 1 to 5 digits"))) << badRoute.err.toStdString();
    // Code 2 sets a bad argument apart from the 1 that the client gives for a refusal.
    EXPECT_EQ(ctl(QStringLiteral("K100"), {QStringLiteral("backlight"), QStringLiteral("7")}).code, 2);
    // The backlight was never set in this run, so any of the three bad values taking effect would
    // show as something other than 0.
    EXPECT_EQ(status(QStringLiteral("K100")).value(QStringLiteral("Backlight")).toInt(), 0);
    EXPECT_EQ(status(QStringLiteral("K100")).value(QStringLiteral("StopNumber")).toInt(), 3);
}

TEST_F(E2eRemote, ACommandDuringTheLampTestIsRefusedAndNotKept)
{
    KestrovaRun run(m_x, m_dir.path(), m_exe);
    run.ownWindowsOnly();
    ASSERT_TRUE(run.start()) << run.error().toStdString();
    // Started without waiting for its end: the commands below have to be sent while this one is
    // still running the lamp test.
    QProcess setting;
    startCtl(setting, {QStringLiteral("--model"), QStringLiteral("K100"), QStringLiteral("route"), QStringLiteral("12"),
                       QStringLiteral("1")});
    // All 50 cells lit marks the lamp test beyond doubt, as stop 1 lights only cell 1.
    const QImage lamp = boardWhen(run, [](const QImage &b) { return litCells(b).size() == 50; });
    ASSERT_EQ(litCells(lamp), cellsUpTo(50)) << "the lamp test lights every cell";

    const Ctl next = ctl(QStringLiteral("K100"), {QStringLiteral("next")});
    EXPECT_EQ(next.code, 1);
    EXPECT_EQ(next.err, QStringLiteral("kestrova-ctl: refused: the lamp test is running\n"));
    // A second kind of command, whose effect would show in another property if it were kept:
    // Backlight 2 in place of 0.
    const Ctl clear = ctl(QStringLiteral("K100"), {QStringLiteral("backlight"), QStringLiteral("2")});
    EXPECT_EQ(clear.code, 1);

    // The refused commands must not have disturbed the one that was under way.
    const Ctl set = runToEnd(setting);
    EXPECT_EQ(set.code, 0) << set.err.toStdString();
    // Stop 1, and it stays there: nothing was kept for after the lamp test.
    const QImage stop1 = boardWhen(run, [](const QImage &b) { return litCells(b) == QList<int>{1}; });
    EXPECT_EQ(litCells(stop1), QList<int>{1});
    // A kept command could still run shortly after stop 1 appears, so the state is read a second
    // later.
    QThread::msleep(1000);
    const QJsonObject s = status(QStringLiteral("K100"));
    EXPECT_EQ(s.value(QStringLiteral("StopNumber")).toInt(), 1);
    EXPECT_EQ(s.value(QStringLiteral("Backlight")).toInt(), 0);
    EXPECT_EQ(litCells(run.boardShot()), QList<int>{1});
}

// Runs two models at once on one bus and gives them different routes, stops and backlights, so
// that a command reaching the wrong one shows in either status.
TEST_F(E2eRemote, TwoModelsAreDrivenIndependently)
{
    KestrovaRun k100(m_x, m_dir.path(), m_exe);
    k100.ownWindowsOnly();
    ASSERT_TRUE(k100.start()) << k100.error().toStdString();
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    // The same program copied under the file name K200; the client then reaches it as model K200.
    const QString k200exe = QDir(secondFolder(other)).filePath(QStringLiteral("K200"));
    ASSERT_TRUE(QFile::copy(m_exe, k200exe));
    QFile::setPermissions(k200exe, QFile::permissions(k200exe) | QFileDevice::ExeOwner);
    KestrovaRun k200(m_x, other.path(), k200exe, false);
    k200.ownWindowsOnly();
    ASSERT_TRUE(k200.start()) << k200.error().toStdString();
    ASSERT_NE(k100.board(), k200.board());
    // The boards side by side: both start at the screen's top-left corner.
    m_x.drag(k200.board(), screen::kBoardSurface, screen::kBoardSurface + QPoint(0, 300));
    // An exact position, as the later pictures need the two boards clear of each other.
    ASSERT_EQ(k200.boardGeometry().topLeft(), QPoint(0, 300));

    // No section is given, and the trip starts at stop 1: the two steps below end on stop 3.
    ASSERT_EQ(ctl(QStringLiteral("K100"), {QStringLiteral("route"), QStringLiteral("12")}).code, 0);
    ASSERT_EQ(ctl(QStringLiteral("K200"), {QStringLiteral("route"), QStringLiteral("7"), QStringLiteral("1")}).code, 0);
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(ctl(QStringLiteral("K100"), {QStringLiteral("next")}).code, 0);
    ASSERT_EQ(ctl(QStringLiteral("K200"), {QStringLiteral("backlight"), QStringLiteral("on1")}).code, 0);

    const QJsonObject a = status(QStringLiteral("K100"));
    const QJsonObject b = status(QStringLiteral("K200"));
    EXPECT_EQ(a.value(QStringLiteral("RouteText")).toString(), QStringLiteral("12"));
    EXPECT_EQ(a.value(QStringLiteral("StopNumber")).toInt(), 3);
    EXPECT_EQ(a.value(QStringLiteral("Backlight")).toInt(), 0);
    EXPECT_EQ(b.value(QStringLiteral("RouteText")).toString(), QStringLiteral("7"));
    // Still at its first stop, so the two steps sent to K100 did not reach it.
    EXPECT_EQ(b.value(QStringLiteral("StopNumber")).toInt(), 1);
    EXPECT_EQ(b.value(QStringLiteral("StopCount")).toInt(), 4);
    EXPECT_EQ(b.value(QStringLiteral("Backlight")).toInt(), 1);
    const QImage boardA = boardWhen(k100, [](const QImage &i) { return litCells(i) == QList<int>{1, 2, 3}; });
    EXPECT_EQ(litCells(boardA), cellsUpTo(3));
    EXPECT_EQ(labelPixels(boardA, screen::kLabelOn1), 0) << "K100's backlight stays OFF";
    const QImage boardB = boardWhen(k200, [](const QImage &i) { return litCells(i) == QList<int>{1}; });
    EXPECT_EQ(litCells(boardB), QList<int>{1});
    EXPECT_GT(labelPixels(boardB, screen::kLabelOn1), 200) << "K200's backlight ON1";

    // A model that is not running, and a third instance of a running model:
    // it starts and works without the bus, and says so once.
    const Ctl none = ctl(QStringLiteral("K300"), {QStringLiteral("next")});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err, QStringLiteral("kestrova-ctl: no Kestrova of model K300 is running (io.kestrova.K300 is not on "
                                       "the session bus)\n"));
    QTemporaryDir third;
    ASSERT_TRUE(third.isValid());
    // Started from a folder of its own but from the K100 program, so it wants the bus name that
    // the first instance holds.
    KestrovaRun again(m_x, secondFolder(third), m_exe);
    again.ownWindowsOnly();
    ASSERT_TRUE(again.start()) << again.error().toStdString();
    EXPECT_FALSE(messageBoxOpen(again, 1000));
    QThread::msleep(500);
    // Keeping every line that mentions D-Bus and comparing the whole list also proves that the
    // notice came only once.
    const QStringList said = again.output().split(u'\n').filter(QStringLiteral("D-Bus"));
    EXPECT_EQ(said, QStringList{QStringLiteral("K100: not driven on D-Bus: the name io.kestrova.K100 is taken by "
                                               "another instance of model K100")});
    EXPECT_EQ(status(QStringLiteral("K100")).value(QStringLiteral("StopNumber")).toInt(), 3)
        << "the first still answers";
}

TEST_F(E2eRemote, WithoutASessionBusTheProgramRunsAsAlways)
{
    // Two ways to be without a bus: first no address at all, then an address where nothing
    // listens. Each round gets a fresh folder. It is declared before the run, so it is removed
    // only after the run has been destroyed.
    for (const bool unreachable : {false, true}) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        KestrovaRun run(m_x, secondFolder(dir), m_exe);
        run.ownWindowsOnly();
        // With no bus at all, nothing may start one for the display: a
        // dbus-launch first on the path says when it is run (libdbus looks
        // there once the installed one is missing).
        const QString launcherRan = dir.filePath(QStringLiteral("dbus-launch-ran"));
        if (unreachable) {
            run.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                               QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus")));
        } else {
            run.unsetEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
            const QString bin = dir.filePath(QStringLiteral("bin"));
            ASSERT_TRUE(QDir().mkpath(bin));
            QFile launcher(bin + QStringLiteral("/dbus-launch"));
            ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
            launcher.write("#!/bin/sh\ntouch '" + launcherRan.toUtf8() + "'\nexit 1\n");
            launcher.close();
            launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            // Put in front of the old path, so this script is found before any other dbus-launch
            // while the remaining tools stay reachable.
            run.setEnvironment(QStringLiteral("PATH"), bin + u':' + qEnvironmentVariable("PATH"));
            run.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), dir.path()); // no bus there
        }
        ASSERT_TRUE(run.start()) << run.error().toStdString();
        EXPECT_FALSE(messageBoxOpen(run, 1000)) << "no message box";
        // The panel works as ever: the keypad sets route 12.
        run.keypad({QStringLiteral("系統"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("区間"),
                    QStringLiteral("1")});
        run.clickPanel(screen::kKeypadReset, 300);
        const QImage stop1 = boardWhen(run, [](const QImage &b) { return litCells(b) == QList<int>{1}; });
        EXPECT_EQ(litCells(stop1), QList<int>{1});
        const QStringList said = run.output().split(u'\n').filter(QStringLiteral("D-Bus"));
        // Must hold before said[0] is read below.
        ASSERT_EQ(said.size(), 1) << "said once: " << run.output().toStdString();
        // With no address the whole reason is fixed. With an unreachable one the text is checked
        // only up to the bracket, and the reason inside it is left open.
        EXPECT_TRUE(said[0].startsWith(unreachable ? QStringLiteral("K100: not driven on D-Bus: no session bus (")
                                                   : QStringLiteral("K100: not driven on D-Bus: no session bus "
                                                                    "(DBUS_SESSION_BUS_ADDRESS is not set)")))
            << said[0].toStdString();
        ASSERT_TRUE(run.closePanel(true));
        EXPECT_EQ(run.waitForExit(), 0);
        // Checked only on a machine without the installed launcher, because libdbus tries that one
        // first and the script would not be reached. In the unreachable round no script is
        // written, so the marker cannot exist.
        if (!QFile::exists(QStringLiteral("/usr/bin/dbus-launch"))) {
            EXPECT_FALSE(QFile::exists(launcherRan)) << "dbus-launch was run to start a bus for the display";
        }
    }
    // The client without a bus says so.
    QProcess p;
    QProcessEnvironment env = clientEnvironment();
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // A well-formed address with no socket behind it, so the client fails on connecting and not on
    // reading the address.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/kestrova-no-bus"));
    p.setProcessEnvironment(env);
    p.start(ctlPath(), {QStringLiteral("next")});
    const Ctl r = runToEnd(p);
    // The same code as for a refusal; the message is what tells the two apart.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("kestrova-ctl: no session bus"))) << r.err.toStdString();
}

} // namespace
