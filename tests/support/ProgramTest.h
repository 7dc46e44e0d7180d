#pragma once

// The one fixture base of the tests that make windows. Each test case gets a
// fresh program (the core objects and the windows, made when first asked for)
// and a fresh copy of every program-wide state: a manual clock, no queued or
// recorded modal answers, an empty route table, an empty sound log, the
// executable (model K100) and its settings file in a temporary folder of its
// own, and an empty configuration folder.

#include "app/Program.h"
#include "core/platform/AppInfo.h"
#include "core/platform/Clock.h"
#include "core/route/RouteData.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsFile.h"
#include "core/sound/AnnouncementTape.h"
#include "core/sound/SoundChannels.h"
#include "core/ticket/TicketPreview.h"
#include "core/trip/Trip.h"
#include "gui/board/FareBoard.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/options/OptionsDialog.h"
#include "gui/panel/ControlPanel.h"
#include "gui/platform/Modal.h"
#include "gui/stopname/StopNameDisplay.h"
#include "support/FolderTest.h"
#include "support/Recorders.h"
#include "support/TestFiles.h"
#include "support/WatchingClock.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ProgramTest : public FolderTest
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
        modal::clearRecords();
        Clock::setInstance(nullptr);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    // What a new process starts with.
    void freshRun()
    {
        modal::clearRecords();
        routedata::clearTable();
        routedata::cursor() = RouteCursor{};
        clearSoundLog();
    }

    // ---- the program

    // The program, made on first use with its windows hidden and no start-up
    // run. A recording voice speaks the announcements unless realVoice().
    Program &program()
    {
        if (!m_program) {
            m_program = m_recordSound ? std::make_unique<Program>(std::make_unique<RecordingSound>())
                                      : std::make_unique<Program>();
            m_program->setEndProgram([this] { ++m_ends; });
            if (!m_realVoice)
                useRecordingVoice();
        }
        return *m_program;
    }
    // Before the program is made: its sounds go to a recorder (sounds()) instead of the mixer.
    void recordSounds() { m_recordSound = true; }
    // Before the program is made: the announcements are spoken by the real speech synthesis.
    void realVoice() { m_realVoice = true; }
    // Gives the tape a fresh recording voice (voice()).
    void useRecordingVoice()
    {
        m_voice = nullptr;
        tape().init([this]() -> std::unique_ptr<Voice> {
            auto voice = std::make_unique<RecordingVoice>();
            m_voice = voice.get();
            return voice;
        });
    }

    // Runs the program's start-up: the windows shown, the settings loaded.
    void start()
    {
        program().start();
        QApplication::processEvents();
    }
    // Shows the board and the panel without the start-up.
    void showWindows()
    {
        board().show();
        panel().show();
        QApplication::processEvents();
    }
    // Ends this run and starts a new one, as a new process would.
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
        return panel().close();
    }

    Settings &settings() { return program().settings(); }
    Trip &trip() { return program().trip(); }
    AnnouncementTape &tape() { return program().tape(); }
    TicketPreview &preview() { return program().preview(); }
    FareBoard &board() { return program().board(); }
    ControlPanel &panel() { return program().panel(); }
    // The options dialog, made now if need be (hidden).
    OptionsDialog &optionsDialog() { return program().makeOptionsDialog(); }
    // Only after recordSounds().
    RecordingSound &sounds() { return static_cast<RecordingSound &>(program().sound()); }
    // The tape's recording voice (nullptr where none was made).
    RecordingVoice *voice() { return m_voice; }

    // Changes the options as the options dialog's "OK" would, without the dialog.
    void setOptions(const std::function<void(Options &)> &change, bool applyToBoard = false)
    {
        Options o = settings().options();
        change(o);
        settings().setOptions(o);
        if (applyToBoard)
            settings().applyDisplayOptions();
    }
    // A sound file of its own for the keypad's keys, the route setting and
    // every step, so that the sound log tells them apart.
    void useDistinctSounds()
    {
        setOptions([this](Options &o) {
            o.resetSound = writeSound(QStringLiteral("key.wav"));
            o.routeSettingSound = writeSound(QStringLiteral("reset.wav"));
            o.stepSoundRule = StepSoundRule::Always;
            o.stepSound = writeSound(QStringLiteral("step.wav"));
        });
    }
    // The fare and announcement folders are this test's folder.
    void useTestFolders()
    {
        setOptions([this](Options &o) {
            o.fareFolder = m_dir.path();
            o.tapeFolder = m_dir.path();
        });
    }

    // ---- files (and those of FolderTest)

    QString settingsPath() const { return m_dir.filePath(QStringLiteral("K100.in4")); }
    bool settingsExist() const { return QFile::exists(settingsPath()); }
    QByteArray settingsBytes() const { return testsupport::readBytes(settingsPath()); }
    SettingsRecord savedRecord() const
    {
        SettingsRecord r;
        decodeSettings(settingsBytes(), r);
        return r;
    }
    void writeSettings(const SettingsRecord &r) { writeSettingsFile(settingsPath(), r); }
    void writeSettingsBytes(const QByteArray &bytes) { testsupport::writeBytes(settingsPath(), bytes); }

    // ---- what happened

    // The files the mixer opened on the channel of a suffix ("S1"), oldest first.
    QStringList playedOn(const QString &suffix) const
    {
        QStringList out;
        const QString alias = QStringLiteral(" alias ") + appinfo::modelName() + suffix + u' ';
        for (const QString &line : soundCommandLog()) {
            if (!line.startsWith(QStringLiteral("open \"")) || !line.contains(alias))
                continue;
            const qsizetype end = line.indexOf(u'"', 6);
            out << line.mid(6, end - 6);
        }
        return out;
    }

    // The texts of the message boxes asked for so far.
    QStringList messages() const
    {
        QStringList out;
        for (const modal::Record &r : modal::records())
            out << r.text;
        return out;
    }

    // ---- the board

    QVariant fare(int cell) { return board().cell(cell)->value(); }
    bool cellBlank(int cell)
    {
        for (QChar c : board().cell(cell)->litPositions())
            if (c != u' ')
                return false;
        return true;
    }
    bool cellAllLit(int cell)
    {
        const QList<QChar> lit = board().cell(cell)->litPositions();
        if (lit.isEmpty())
            return false;
        for (QChar c : lit)
            if (c != u'8')
                return false;
        return true;
    }
    // True when the stop-name display shows text, as a fresh display of the
    // same look would draw it.
    bool showsStopName(const QString &text)
    {
        StopNameDisplay *shown = board().stopNameDisplay();
        StopNameDisplay reference;
        reference.setBackColor(shown->backColor());
        reference.setForeColor(shown->foreColor());
        reference.setFontMode(shown->fontMode());
        reference.setFontBold(shown->fontBold());
        reference.setMode(shown->mode());
        reference.resize(shown->size());
        reference.setStopName(text);
        return reference.strip() == shown->strip();
    }

    QByteArray m_oldConfig;
    WatchingClock m_clock;
    std::unique_ptr<Program> m_program;
    RecordingVoice *m_voice = nullptr;
    bool m_recordSound = false;
    bool m_realVoice = false;
    int m_ends = 0;
};
