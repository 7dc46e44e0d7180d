#include "app/Program.h"

#include "app/Windows.h"
#include "core/platform/FaceTable.h"
#include "core/sound/SoundChannels.h"
#include "gui/board/BoardSetup.h"
#include "gui/board/FareBoard.h"
#include "gui/options/OptionsDialog.h"
#include "gui/options/SettingsLoadSave.h"
#include "gui/panel/ControlPanel.h"
#include "gui/sound/AnnouncementTape.h"
#include "gui/stopname/StopNameDisplay.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace startup {
namespace {

// The board is never closed on its own: any attempt to close it (its close
// box, Alt+F4, a task bar, code) is handed to the control panel, which asks
// whether to quit.
class BoardCloseFilter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return QObject::eventFilter(watched, event);
        event->ignore();
        if (QWidget *ctl = windows::ctlWidget())
            ctl->close();
        return true;
    }
};

// The end of a confirmed quit. From the main event loop the loop ends and
// the windows go with the program. A quit confirmed inside a wait (the lamp
// test, a sound played to its end) would, on returning, finish the
// interrupted operation on a program that has already saved its settings:
// there the process ends on the spot.
void endProgram()
{
    if (QThread::currentThread()->loopLevel() > 1) {
        std::fflush(nullptr);
        ::_exit(0);
    }
    QCoreApplication::exit(0);
}

// The bottom-right corner of a screen for a window of the given outer size.
QPoint cornerFor(const QScreen *screen, QSize outer)
{
    const QRect s = screen->geometry();
    return {s.x() + s.width() - outer.width(), s.y() + s.height() - outer.height()};
}

// The window manager frames the panel only when it is mapped, so its place
// before that is taken for the panel without its frame: in the corner the
// frame would reach past the screen's edges by its borders and title, and a
// saved place (the frame's corner) would bring the panel back lower and
// further right by the frame, a little more at every start. When the panel
// first paints, its frame is known and the place is set again with it.
class PlaceKeeper final : public QObject
{
public:
    // In the corner of screen, or else with the frame's top-left at fixed.
    PlaceKeeper(QWidget *panel, const QScreen *screen, bool inCorner, QPoint fixed)
        : QObject(panel), m_panel(panel), m_screen(screen), m_fixed(fixed), m_inCorner(inCorner)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_panel && event->type() == QEvent::Paint) {
            m_panel->removeEventFilter(this);
            const QSize outer = m_panel->frameGeometry().size();
            if (outer != m_panel->size()) {
                if (!m_inCorner)
                    m_panel->move(m_fixed);
                else if (m_screen && QGuiApplication::screens().contains(m_screen))
                    m_panel->move(cornerFor(m_screen, outer));
            }
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_panel;
    QPointer<const QScreen> m_screen;
    QPoint m_fixed;
    bool m_inCorner;
};

} // namespace

Program::Program()
{
    m_end = endProgram;
    windows::setFactories([this] { makeBoard(); }, [this] { makeCtl(); }, [this] { makeOption(); });
}

Program::~Program()
{
    // Nothing may bring a window back to life while they go.
    windows::setFactories({}, {}, {});
    m_ctl.reset();
    m_option.reset();
    m_boardCloseFilter.reset();
    m_board.reset();
}

void Program::makeBoard()
{
    m_board = std::make_unique<FareBoard>();
    m_boardCloseFilter = std::make_unique<BoardCloseFilter>();
    m_board->installEventFilter(m_boardCloseFilter.get());
}

void Program::makeOption()
{
    m_option = std::make_unique<OptionsDialog>();
}

void Program::makeCtl()
{
    m_ctl = std::make_unique<ControlPanel>();
    m_ctl->setQuitSequence([this] { runQuitSequence(m_end); });
}

void Program::setEndProgram(std::function<void()> end)
{
    m_end = std::move(end);
}

void Program::start()
{
    faces::waitLoaded();
    FareBoard *board = windows::board();
    if (!board)
        return;
    runStartUp();
    board->show();
}

void runStartUp()
{
    FareBoard *board = windows::board();
    if (!board)
        return;
    // 1, 2: the cells, then the labels' and pictures' defaults, which write
    // into the options dialog and so make it.
    boardsetup::InitDegit();
    boardsetup::InitPanel();
    // 3, 4: the display options read the panel's backlight, which makes the panel.
    if (OptionsDialog *options = windows::option())
        options->SetProp();
    ControlPanel *ctl = windows::ctl();
    if (!ctl)
        return;
    // 5: the panel in front, where it is.
    ctl->show();
    ctl->raise();
    // 6, 7: the board at the screen's top-left corner, the panel at its bottom-right.
    board->move(0, 0);
    const QScreen *screen = QGuiApplication::primaryScreen();
    QPoint corner;
    if (screen) {
        corner = cornerFor(screen, ctl->frameGeometry().size());
        ctl->move(corner);
    }
    // 8, 9: the board's shape, then its picture.
    board->applyWindowShape();
    board->update();
    // 10
    settingsio::LoadIni();
    // In the corner still, or at the saved place: kept there once framed.
    if (!ctl->testAttribute(Qt::WA_Mapped)) {
        const bool inCorner = screen && ctl->pos() == corner;
        ctl->installEventFilter(new PlaceKeeper(ctl, screen, inCorner, ctl->pos()));
    }
}

void runQuitSequence(const std::function<void()> &end)
{
    if (FareBoard *board = windows::board()) {
        board->stopNameDisplay()->setStopName(QString());
        board->releaseRegion();
    }
    closeAllSounds();
    TapeRelease();
    settingsio::SaveIni();
    if (end)
        end();
}

} // namespace startup
