/*
 * Runs a real options dialog over start-up settings and a hand-set clock, and fails any test that
 * leaves a queued modal answer unused.
 */
#pragma once

#include "core/platform/Clock.h"
#include "core/settings/SettingsRecord.h"
#include "gui/options/OptionsDialog.h"
#include "gui/platform/Modal.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// A fresh options dialog for each test, created on a fixed day, with no
// modal answers left over.
class OptionDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_clock.setWall(QDateTime(QDate(2026, 3, 7), QTime(8, 15, 0)));
        Clock::setInstance(&m_clock);
        modal::clearPending();
        modal::clearRecords();
        // Reset before the dialog is built, so changes an earlier test made to this shared record
        // cannot reach it.
        settingsio::settingsRecord() = SettingsRecord::startup();
        m_dialog = std::make_unique<OptionsDialog>();
        m_dialog->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        m_dialog.reset();
        EXPECT_EQ(modal::pendingCount(), 0) << "a queued answer was not used";
        modal::clearPending();
        // The clock is a fixture member and dies with it, so the global pointer must be dropped
        // here.
        Clock::setInstance(nullptr);
    }

    OptionsDialog &dlg() { return *m_dialog; }

    // Gives null unless a child has both this object name and type T.
    template <typename T = QWidget> T *find(const QString &name) { return m_dialog->findChild<T *>(name); }

    ManualClock m_clock;
    std::unique_ptr<OptionsDialog> m_dialog;
};
