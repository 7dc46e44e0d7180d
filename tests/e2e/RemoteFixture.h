/*
 * Runs the clients, kestrova-ctl and dbus-send, as child processes to their end and hands back
 * exit code and output for a test to compare. ctl() joins startCtl() and runToEnd(), which a test
 * can also call apart to do something while the client runs. The clients get the test's own
 * environment and not the X session's; they meet the program on the session bus whose address both
 * inherit.
 */
#pragma once

// The end-to-end fixture for runs driven from outside on a private session
// bus (the test runs under dbus-run-session): kestrova-ctl and plain D-Bus
// calls, with their exit codes and output.

#include "E2eFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

// The code stays -1 for a client that did not start, did not end in time or crashed.
struct Ctl
{
    int code = -1;
    QString out, err;
};

class E2eRemote : public E2eTest
{
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        // A fatal failure in the base's SetUp() leaves that function alone, so this check is still
        // made.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "run under dbus-run-session";
    }

    static QProcessEnvironment clientEnvironment()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A leak report at exit would change the exit code and the error output that the tests
        // compare.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        return env;
    }

    // Runs a program to its end: its exit code and output.
    static Ctl runToEnd(QProcess &p, int timeoutMs = 20000)
    {
        Ctl r;
        // False also for a process that never started, which is therefore reported as "did not
        // end" too.
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished(2000);
            r.err = QStringLiteral("did not end");
            return r;
        }
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err += QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    QString ctlPath() const { return QDir(m_build).filePath(QStringLiteral("kestrova-ctl")); }

    // Returns nothing because ASSERT_TRUE needs a void function. After a failed start the caller
    // goes on, and runToEnd() gives it the code -1.
    void startCtl(QProcess &p, const QStringList &args) const
    {
        p.setProcessEnvironment(clientEnvironment());
        p.start(ctlPath(), args);
        ASSERT_TRUE(p.waitForStarted(5000));
    }

    Ctl ctl(const QStringList &args) const
    {
        QProcess p;
        startCtl(p, args);
        return runToEnd(p);
    }
    Ctl ctl(const QString &model, const QStringList &args) const
    {
        // The option goes before the command: model M with status and --json runs "kestrova-ctl
        // --model M status --json".
        return ctl(QStringList{QStringLiteral("--model"), model} + args);
    }

    QJsonObject status(const QString &model) const
    {
        const Ctl r = ctl(model, {QStringLiteral("status"), QStringLiteral("--json")});
        // EXPECT, since the function returns a value. Output that is no JSON object gives an empty
        // object.
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

    // A plain D-Bus call with dbus-send ("type:value" arguments).
    Ctl dbusSend(const QString &model, const QString &method, const QStringList &args = {}) const
    {
        QProcess p;
        p.setProcessEnvironment(clientEnvironment());
        // The model is the last part of the bus name, which picks the instance. With --print-reply
        // dbus-send waits for the answer, so an error reply shows in the exit code. The method is
        // written in full, interface and member.
        p.start(QStringLiteral("dbus-send"), QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                                         QStringLiteral("--dest=io.kestrova.") + model,
                                                         QStringLiteral("/io/kestrova/Unit"), method} +
                                                 args);
        return runToEnd(p);
    }

    // Fare cells that hold a value, as the interface reports them.
    static QList<int> cellsWithValues(const QJsonObject &status)
    {
        QList<int> out;
        const QJsonArray cells = status.value(QStringLiteral("Cells")).toArray();
        // Indexes count from 0 and cells from 1: the values "", "210", "" give the list {2},
        // numbered as litCells() does.
        for (qsizetype i = 0; i < cells.size(); ++i)
            if (!cells[i].toString().isEmpty())
                out << int(i + 1);
        return out;
    }

    // A folder of its own with the sample routes, for a second instance.
    QString secondFolder(QTemporaryDir &dir) const
    {
        const QString shipped = QDir(m_build).filePath(QStringLiteral("share/kestrova"));
        QDir().mkpath(dir.filePath(QStringLiteral("share")));
        // Linked and not copied: when dir is removed, the link goes and the shipped files stay.
        // The caller keeps dir for as long as the instance runs.
        QFile::link(shipped, dir.filePath(QStringLiteral("share/kestrova")));
        for (const char *sample : {"12.hy3", "7.hy3", "12tp.csv"})
            QFile::copy(QDir(shipped).filePath(QStringLiteral("samples/") + QLatin1String(sample)),
                        dir.filePath(QLatin1String(sample)));
        return dir.path();
    }

    bool messageBoxOpen(const KestrovaRun &run, int timeoutMs = 5000) const
    {
        // The pattern is closed at both ends, so the board, whose title goes on after the name,
        // does not match.
        return !m_x.waitForWindow(QStringLiteral("^Kestrova$"), timeoutMs, run.pid()).isEmpty();
    }
};
