#pragma once

// The control panel's tests: the program with the board and the panel shown
// (no start-up run), a confirmed quit counted instead of run, and the
// panel's click and pixel helpers.

#include "support/ProgramTest.h"

#include "gui/panel/ControlPanel.h"
#include "gui/panel/PanelWidgets.h"

// The types of the panel's controls.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

// A ticket plugin shipped with the program, as the build copied it.
inline QString sharedPlugin(const QString &name)
{
    return qEnvironmentVariable("KESTROVA_BUILD_DIR") + QStringLiteral("/share/kestrova/plugins/") + name;
}

class PanelTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        panel().setQuitSequence([this] { ++m_quits; });
        showWindows();
    }

    // Presses keypad keys: digits, 'R' for 系統 and 'S' for 区間.
    void keypad(const char *keys)
    {
        for (const char *k = keys; *k; ++k) {
            const int index = *k == 'R' ? 10 : *k == 'S' ? 11 : *k - '0';
            QTest::mouseClick(panel().keypadKey(index), Qt::LeftButton, {}, QPoint(15, 13));
        }
    }
    // Sets a route from the keypad: route digits, section digits, then リセット.
    void setRouteByKeypad(const char *route, const char *section)
    {
        keypad((QByteArray("R") + route + "S" + section).constData());
        QTest::mouseClick(panel().keypadResetButton(), Qt::LeftButton);
    }
    static void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Each of the board's three stored pictures one solid colour, so that the
    // picture shown tells which backlight state chose it.
    void paintStoredPictures(const QColor (&colours)[3])
    {
        for (int i = 0; i < 3; ++i) {
            QImage picture(691, 249, QImage::Format_RGB32);
            picture.fill(colours[i]);
            board().setStoredPicture(i, picture);
        }
    }

    // The panel as painted now.
    QImage grabPanel() { return panel().grab().toImage(); }
    // A pixel of the panel, at window coordinates.
    QColor panelPixel(int x, int y) { return grabPanel().pixelColor(x, y); }
    // A point of a control in window coordinates.
    QPoint inPanel(const QWidget *w, QPoint at = QPoint(0, 0)) { return w->mapTo(&panel(), at); }

    int m_quits = 0;
};

// The panel's tests that set routes: the sounds recorded, the test's folder
// as fare and announcement folder.
class RoutePanelTest : public PanelTest
{
protected:
    void SetUp() override
    {
        recordSounds();
        PanelTest::SetUp();
        if (HasFatalFailure())
            return;
        useTestFolders();
    }
};
