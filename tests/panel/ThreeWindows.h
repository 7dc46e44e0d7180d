#pragma once

// A fixture that creates the program's three windows fresh for each test
// case: the fare board, the options dialog and the control panel, in the
// order of the start-up, with a manual clock, empty route table, no queued
// modal answers, a fresh sound log and tape, and a folder for fare files.

#include "core/platform/AppInfo.h"
#include "core/platform/Clock.h"
#include "core/route/FareFile.h"
#include "core/route/RouteData.h"
#include "core/sound/SoundChannels.h"
#include "gui/board/FareBoard.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/options/OptionsDialog.h"
#include "gui/panel/ControlPanel.h"
#include "gui/panel/PanelWidgets.h"
#include "gui/platform/Modal.h"
#include "gui/sound/AnnouncementTape.h"
#include "gui/stopname/StopNameDisplay.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A manual clock that can look at the program while it waits.
class WatchingClock final : public ManualClock
{
public:
    void waitExcludingInput(int ms) override
    {
        ++m_waits;
        if (m_onWait)
            m_onWait(ms);
        ManualClock::waitExcludingInput(ms);
    }
    std::function<void(int)> m_onWait;
    int m_waits = 0;
};

// One stop of a test route: name, ticket number and the first data columns.
struct TestStop
{
    QString name;
    qint16 ticket = 0;
    QList<qint16> columns;
};

class ThreeWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Clock::setInstance(&m_clock);
        modal::clearPending();
        modal::clearRecords();
        clearSoundLog();
        TapeReset();
        TapeClearSpokenLog();
        routedata::clearTable();
        routedata::cursor() = RouteCursor{};

        m_board = std::make_unique<FareBoard>();
        m_options = std::make_unique<OptionsDialog>();
        m_ctl = std::make_unique<ControlPanel>();
        m_ctl->setQuitSequence([this] { ++m_quits; });
        m_options->Text2(0)->setText(m_dir.path());
        m_options->Text2(1)->setText(m_dir.path());
        m_board->show();
        m_ctl->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        m_ctl.reset();
        m_options.reset();
        m_board.reset();
        TapeReset();
        modal::clearPending();
        Clock::setInstance(nullptr);
    }

    FareBoard &board() { return *m_board; }
    OptionsDialog &options() { return *m_options; }
    ControlPanel &ctl() { return *m_ctl; }

    // ---- files

    QString path(const QString &name) const { return m_dir.filePath(name); }

    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // Writes <route>.hy3 with the given stops.
    void writeRoute(int route, const QList<TestStop> &stops)
    {
        QVector<StopRecord> records;
        for (const TestStop &s : stops) {
            StopRecord r;
            r.name = s.name;
            r.ticketNumber = s.ticket;
            for (int k = 0; k < s.columns.size(); ++k)
                r.data(k + 1) = s.columns[k];
            records.append(r);
        }
        writeFile(QString::number(route) + QStringLiteral(".hy3"), farefile::encode(records));
    }

    // A route of n stops named "停留所1".. whose fare in cell k is 10 × k + row.
    void writeNumberedRoute(int route, int n)
    {
        QList<TestStop> stops;
        for (int row = 1; row <= n; ++row) {
            TestStop s{QStringLiteral("停%1").arg(row), qint16(row), {}};
            for (int k = 1; k <= 50; ++k)
                s.columns.append(qint16(10 * k + row));
            stops.append(s);
        }
        writeRoute(route, stops);
    }

    // A short, silent WAV file that the sound layer will open.
    QString writeSound(const QString &name)
    {
        const int samples = 80;
        QByteArray b;
        auto u32 = [&b](quint32 v) {
            char c[4];
            qToLittleEndian(v, c);
            b.append(c, 4);
        };
        auto u16 = [&b](quint16 v) {
            char c[2];
            qToLittleEndian(v, c);
            b.append(c, 2);
        };
        b.append("RIFF");
        u32(36 + samples * 2);
        b.append("WAVEfmt ");
        u32(16);
        u16(1);
        u16(1);
        u32(8000);
        u32(16000);
        u16(2);
        u16(16);
        b.append("data");
        u32(samples * 2);
        b.append(QByteArray(samples * 2, '\0'));
        writeFile(name, b);
        return path(name);
    }

    // The files opened on the alias of a suffix, oldest first.
    QStringList playedOn(const QString &suffix) const
    {
        QStringList out;
        const QString alias = QStringLiteral(" alias ") + appinfo::modelName() + suffix + u' ';
        for (const QString &line : soundCommandLog()) {
            if (!line.startsWith(QStringLiteral("open \"")) || !line.contains(alias))
                continue;
            const int end = line.indexOf(u'"', 6);
            out << line.mid(6, end - 6);
        }
        return out;
    }

    // ---- panel

    // Presses keypad keys: digits, 'R' for 系統 and 'S' for 区間.
    void keypad(const char *keys)
    {
        for (const char *k = keys; *k; ++k) {
            const int index = *k == 'R' ? 10 : *k == 'S' ? 11 : *k - '0';
            QTest::mouseClick(ctl().CommandButton1(index), Qt::LeftButton, {}, QPoint(15, 13));
        }
    }

    // Sets a route from the keypad: route digits, section digits, then リセット.
    void setRouteByKeypad(const char *route, const char *section)
    {
        keypad((QByteArray("R") + route + "S" + section).constData());
        QTest::mouseClick(ctl().Command1(1), Qt::LeftButton);
    }

    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Selects an option button as a click does: its group unselects the others.
    static void choose(QRadioButton *option)
    {
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }

    // ---- board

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

    QStringList messages() const
    {
        QStringList out;
        for (const modal::Record &r : modal::records())
            out << r.text;
        return out;
    }

    QTemporaryDir m_dir;
    WatchingClock m_clock;
    std::unique_ptr<FareBoard> m_board;
    std::unique_ptr<OptionsDialog> m_options;
    std::unique_ptr<ControlPanel> m_ctl;
    int m_quits = 0;
};
