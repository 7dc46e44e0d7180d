#include "app/Program.h"

#include "core/platform/AppInfo.h"
#include "core/platform/Twips.h"
#include "core/settings/Settings.h"
#include "core/sound/AnnouncementTape.h"
#include "core/sound/SoundOutput.h"
#include "core/sound/Voice.h"
#include "core/ticket/TicketPreview.h"
#include "core/trip/Trip.h"
#include "gui/board/FareBoard.h"
#include "gui/options/OptionsDialog.h"
#include "gui/panel/ControlPanel.h"
#include "gui/panel/PanelKeys.h"
#include "gui/platform/Modal.h"
#include "gui/stopname/StopNameDisplay.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace {

// The board is never closed on its own: any attempt to close it (its close
// box, Alt+F4, a task bar, code) is handed to the control panel, which asks
// whether to quit.
class BoardCloseFilter final : public QObject
{
public:
    explicit BoardCloseFilter(QWidget *panel) : m_panel(panel) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return QObject::eventFilter(watched, event);
        event->ignore();
        if (m_panel)
            m_panel->close();
        return true;
    }

private:
    QPointer<QWidget> m_panel;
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

Program::Program() : Program(std::make_unique<MixerSoundOutput>()) {}

Program::Program(std::unique_ptr<SoundOutput> sound)
    : m_end(endProgram), m_sound(sound ? std::move(sound) : std::make_unique<MixerSoundOutput>()),
      m_settings(std::make_unique<Settings>()), m_preview(std::make_unique<TicketPreview>()),
      m_tape(std::make_unique<AnnouncementTape>(*m_settings, *m_sound)),
      m_trip(std::make_unique<Trip>(*m_settings, *m_sound, *m_tape, *m_preview))
{
    m_board = std::make_unique<FareBoard>();
    m_board->setWindowTitle(QStringLiteral("Kestrova - 型番:") + appinfo::modelName());
    m_board->showTrip(*m_trip, *m_settings);
    m_panel = std::make_unique<ControlPanel>(*m_trip, *m_settings, *m_tape, *m_preview);
    m_panel->setQuitSequence([this] { quit(); });
    m_panel->setOptionsOpener([this] { openOptions(); });
    m_board->setMessageOwner(m_panel.get());
    m_boardCloseFilter = std::make_unique<BoardCloseFilter>(m_panel.get());
    m_board->installEventFilter(m_boardCloseFilter.get());
    // The panel's keys, typed into either window.
    m_keys = std::make_unique<PanelKeys>(*m_panel);
    m_keys->watch(m_panel.get());
    m_keys->watch(m_board.get());

    // While a window's own dialog is open, the other window waits.
    QObject::connect(m_panel.get(), &ControlPanel::dialogOpen, m_board.get(),
                     [this](bool open) { m_board->setEnabled(!open); });
    QObject::connect(m_board.get(), &FareBoard::cellDialogOpen, m_panel.get(),
                     [this](bool open) { m_panel->setEnabled(!open); });
    // The plugin the settings name is loaded with them; whether it is usable
    // is not reported.
    QObject::connect(m_settings.get(), &Settings::ticketPluginRestored, m_preview.get(),
                     [this](const QString &path) { m_preview->loadPlugin(path); });

    m_tape->init([]() -> std::unique_ptr<Voice> { return SynthesizedVoice::create(); });
}

Program::~Program()
{
    m_options.reset();
    m_keys.reset();
    m_panel.reset();
    m_boardCloseFilter.reset();
    m_board.reset();
}

void Program::setEndProgram(std::function<void()> end)
{
    m_end = std::move(end);
}

void Program::start()
{
    FareBoard &board = *m_board;
    ControlPanel &panel = *m_panel;
    board.prepareCells();
    board.preparePictures();
    m_settings->applyDisplayOptions();
    // The panel in front, where it is; then the board at the screen's
    // top-left corner and the panel at its bottom-right.
    panel.show();
    panel.raise();
    board.move(0, 0);
    const QScreen *screen = QGuiApplication::primaryScreen();
    QPoint corner;
    if (screen) {
        corner = cornerFor(screen, panel.frameGeometry().size());
        panel.move(corner);
    }
    // The board's shape, then its picture.
    board.applyWindowShape();
    board.update();

    const Settings::LoadResult loaded = m_settings->load();
    if (loaded.outcome == Settings::LoadResult::Outcome::Failed && loaded.error)
        modal::messageBox(&panel, Settings::loadErrorText(*loaded.error));
    // The board's view and the alternating fares, from <model>.ini.
    const QString extraFault = m_settings->loadExtraSettings();
    if (!extraFault.isEmpty())
        modal::messageBox(&panel, extraFault, modal::Buttons::Ok, modal::Icon::Warning);

    // In the corner still, or at the saved place: kept there once framed.
    if (!panel.testAttribute(Qt::WA_Mapped)) {
        const bool inCorner = screen && panel.pos() == corner;
        panel.installEventFilter(new PlaceKeeper(&panel, screen, inCorner, panel.pos()));
    }
    board.show();
}

void Program::quit()
{
    m_board->stopNameDisplay()->setStopName(QString());
    m_board->releaseRegion();
    m_sound->closeAll();
    m_tape->release();
    m_panel->storePlace();
    const QPoint boardPlace = m_board->place();
    m_settings->setBoardPlace({boardPlace.x(), boardPlace.y()});
    if (const std::optional<RtError> error = m_settings->save())
        modal::messageBox(m_panel.get(), Settings::saveErrorText(*error));
    const QString extraError = m_settings->saveExtraSettings();
    if (!extraError.isEmpty())
        modal::messageBox(m_panel.get(), extraError, modal::Buttons::Ok, modal::Icon::Warning);
    if (m_end)
        m_end();
}

void Program::bringToFront()
{
    QWidget *front = m_panel.get();
    for (QWidget *w : {static_cast<QWidget *>(m_board.get()), static_cast<QWidget *>(m_panel.get())}) {
        if (w->isMinimized())
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->raise();
    }
    if (QWidget *dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        front = dialog;
    }
    front->activateWindow();
}

void Program::openOptions()
{
    makeOptionsDialog().open(m_panel.get());
}

OptionsDialog &Program::makeOptionsDialog()
{
    if (!m_options)
        m_options = std::make_unique<OptionsDialog>(*m_settings, *m_preview);
    return *m_options;
}
