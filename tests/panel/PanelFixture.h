#pragma once

#include "gui/panel/ControlPanel.h"

#include "core/platform/Clock.h"
#include "gui/platform/Modal.h"
#include "gui/sound/AnnouncementTape.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// Creates the program's windows fresh for each test case, with a manual
// clock and no queued modal answers, and shows the control panel.
class PanelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clock::setInstance(&m_clock);
        modal::clearPending();
        modal::clearRecords();
        TapeReset();
        m_ctl = std::make_unique<ControlPanel>();
        m_ctl->setQuitSequence([this] { ++m_quits; });
        m_ctl->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        m_ctl.reset();
        TapeReset();
        modal::clearPending();
        Clock::setInstance(nullptr);
    }

    ControlPanel &ctl() { return *m_ctl; }

    // The panel as painted now.
    QImage grabPanel() { return m_ctl->grab().toImage(); }

    // A pixel of the panel, at window coordinates.
    QColor panelPixel(int x, int y) { return grabPanel().pixelColor(x, y); }

    // A widget's top-left corner in window coordinates.
    QPoint inPanel(const QWidget *w, QPoint at = QPoint(0, 0)) { return w->mapTo(m_ctl.get(), at); }

    ManualClock m_clock;
    std::unique_ptr<ControlPanel> m_ctl;
    int m_quits = 0;
};
