#pragma once

// The whole program in one test process: the start-up makes the three windows
// through the window registry as the real program does, with the executable
// (model K100) and its settings file in a temporary folder, a manual clock,
// no queued modal answers, and the program-wide state of a fresh run.

#include "app/Program.h"
#include "core/platform/AppInfo.h"
#include "core/platform/Clock.h"
#include "core/route/RouteData.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsRecord.h"
#include "core/sound/SoundChannels.h"
#include "gui/board/FareBoard.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/options/OptionsDialog.h"
#include "gui/panel/ControlPanel.h"
#include "gui/platform/Modal.h"
#include "gui/sound/AnnouncementTape.h"
#include "gui/stopname/StopNameDisplay.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class ProgramFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        appinfo::setExecutablePath(m_dir.filePath(QStringLiteral("K100")));
        Clock::setInstance(&m_clock);
        modal::clearPending();
        freshRun();
    }

    void TearDown() override
    {
        m_program.reset();
        EXPECT_EQ(modal::pendingCount(), 0) << "a queued answer was not used";
        modal::clearPending();
        TapeReset();
        Clock::setInstance(nullptr);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    // What a new process starts with.
    void freshRun()
    {
        modal::clearRecords();
        settingsio::settingsRecord() = SettingsRecord::startup();
        routedata::clearTable();
        routedata::cursor() = RouteCursor{};
        TapeReset();
        clearSoundLog();
    }

    // Starts the program: the board's load runs, the settings are loaded.
    void start()
    {
        m_program = std::make_unique<startup::Program>();
        m_program->setEndProgram([this] { ++m_ends; });
        m_program->start();
        QApplication::processEvents();
    }

    // Ends this run's windows and starts a new run.
    void restart()
    {
        m_program.reset();
        freshRun();
        m_ends = 0;
        start();
    }

    // Asks the panel to close with the given answer to the question; true when it closed.
    bool closePanel(int answer)
    {
        modal::setNextAnswer(answer);
        return ctl().close();
    }

    FareBoard &board() { return *m_program->board(); }
    ControlPanel &ctl() { return *m_program->ctl(); }
    OptionsDialog &options() { return *m_program->option(); }

    QString settingsPath() const { return m_dir.filePath(QStringLiteral("K100.in4")); }
    bool settingsExist() const { return QFile::exists(settingsPath()); }
    QByteArray settingsBytes() const
    {
        QFile f(settingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    SettingsRecord savedRecord() const
    {
        SettingsRecord r;
        decodeSettings(settingsBytes(), r);
        return r;
    }
    void writeSettings(const SettingsRecord &r) { writeSettingsFile(settingsPath(), r); }
    void writeSettingsBytes(const QByteArray &bytes)
    {
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The texts of the message boxes asked for so far.
    QStringList messages() const
    {
        QStringList out;
        for (const modal::Record &r : modal::records())
            out << r.text;
        return out;
    }

    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    ManualClock m_clock;
    std::unique_ptr<startup::Program> m_program;
    int m_ends = 0;
};
