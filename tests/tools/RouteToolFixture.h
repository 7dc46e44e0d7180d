/*
 * Starts the built command-line tool as a child process for each call and hands back its exit
 * code, its raw output and its error text. SetUp finds the executable through KESTROVA_BUILD_DIR
 * and has to pass before run is called, since run starts m_tool as it stands.
 */
#pragma once

// Runs the real kestrova-route of the build in a folder of its own.

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

class RouteToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_tool = QString::fromLocal8Bit(qgetenv("KESTROVA_BUILD_DIR")) + QStringLiteral("/kestrova-route");
        ASSERT_TRUE(QFileInfo(m_tool).isExecutable()) << m_tool.toStdString();
    }

    ToolRun run(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        p.setProcessEnvironment(env);
        p.start(m_tool, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        ToolRun r;
        // A crashed tool gives -1, which matches neither the 0 nor the 1 a test expects.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QString m_tool;
};
