/*
 * Builds the fare board's view menu from the settings and the connected monitors. Ticks and
 * enabled states are fixed while building, and choosing an entry writes to the settings, which are
 * the sole link back to the board. The actions hold guarded pointers to the settings and the
 * board, so an entry chosen after the settings are gone does nothing.
 */
#include "gui/board/BoardViewMenu.h"

#include "core/board/BoardLayout.h"
#include "core/board/BoardZoom.h"
#include "core/settings/Settings.h"
#include "gui/dialogs/Pickers.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>

namespace boardviewmenu {
namespace {

// Qt draws the text after a tab in the menu's shortcut column. It is a label and binds no key;
// boardviewkeys takes the key itself. Zoom 1 carries Ctrl+0 because that key goes back to 1×.
QString zoomText(int zoom)
{
    const QSize size = boardzoom::scaled(boardlayout::kClientSize, zoom);
    QString text = QStringLiteral("%1倍（%2 × %3）").arg(zoom).arg(size.width()).arg(size.height());
    if (zoom == 1)
        text += QStringLiteral("\tCtrl+0");
    return text;
}

QString screenText(const QScreen *screen)
{
    // The position tells monitors of equal size apart: one to the right of a 1920-wide primary
    // monitor reads 1920 × 1080、1920, 0.
    const QRect g = screen->geometry();
    return QStringLiteral("%1（%2 × %3、%4, %5）")
        .arg(screen->name())
        .arg(g.width())
        .arg(g.height())
        .arg(g.x())
        .arg(g.y());
}

QAction *addAction(QMenu *menu, const QString &name, const QString &text)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

} // namespace

std::unique_ptr<QMenu> make(QWidget *board, Settings &settings)
{
    // The menu has the board as parent and is also owned by the returned pointer. The caller must
    // let it go while the board still exists; otherwise the board would delete it as a child and
    // the pointer would delete it again.
    auto menu = std::make_unique<QMenu>(board);
    menu->setObjectName(QStringLiteral("boardViewMenu"));
    const BoardView view = settings.boardView();
    QPointer<Settings> target(&settings);
    QPointer<QWidget> owner(board);

    // The group is exclusive, so a single zoom is ticked. Ticking from code does not emit
    // triggered, so building the menu sets no zoom.
    auto *zooms = new QActionGroup(menu.get());
    for (int zoom = BoardView::kMinZoom; zoom <= BoardView::kMaxZoom; ++zoom) {
        QAction *action = addAction(menu.get(), QStringLiteral("zoom%1").arg(zoom), zoomText(zoom));
        action->setCheckable(true);
        action->setChecked(zoom == view.zoom);
        zooms->addAction(action);
        QObject::connect(action, &QAction::triggered, menu.get(), [target, zoom] {
            if (target)
                target->setZoom(zoom);
        });
    }
    QAction *in = addAction(menu.get(), QStringLiteral("zoomIn"), QStringLiteral("拡大\tCtrl++"));
    in->setEnabled(view.zoom < BoardView::kMaxZoom);
    // The step starts from the zoom at the moment of the click, not from the copy taken while
    // building, which serves the ticks and the greyed ends.
    QObject::connect(in, &QAction::triggered, menu.get(), [target] {
        if (target)
            target->setZoom(target->boardView().zoom + 1);
    });
    QAction *out = addAction(menu.get(), QStringLiteral("zoomOut"), QStringLiteral("縮小\tCtrl+-"));
    out->setEnabled(view.zoom > BoardView::kMinZoom);
    QObject::connect(out, &QAction::triggered, menu.get(), [target] {
        if (target)
            target->setZoom(target->boardView().zoom - 1);
    });

    menu->addSeparator();
    QAction *full = addAction(menu.get(), QStringLiteral("fullScreen"), QStringLiteral("全画面表示\tF11"));
    full->setCheckable(true);
    full->setChecked(view.fullScreen);
    // The argument is the state after the click: an entry that was not ticked arrives as true and
    // goes to full screen.
    QObject::connect(full, &QAction::triggered, menu.get(), [target, owner](bool on) {
        if (!target)
            return;
        if (!on)
            target->leaveFullScreen();
        else
            target->showFullScreen(owner && owner->screen() ? owner->screen()->name() : QString());
    });

    QMenu *screens = menu->addMenu(QStringLiteral("全画面表示にするモニター"));
    screens->setObjectName(QStringLiteral("screens"));
    // Null outside full screen, so no monitor is ticked then, not even the one the board stands
    // on.
    const QScreen *shownOn = view.fullScreen && board->screen() ? board->screen() : nullptr;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QString name = screen->name();
        QAction *action = addAction(screens, QStringLiteral("screen:") + name, screenText(screen));
        action->setCheckable(true);
        action->setChecked(screen == shownOn);
        // The action keeps the monitor's name rather than its QScreen, which would dangle if the
        // monitor were unplugged while the menu is open.
        QObject::connect(action, &QAction::triggered, menu.get(), [target, name] {
            if (target)
                target->showFullScreen(name);
        });
    }

    QAction *color =
        addAction(menu.get(), QStringLiteral("fullScreenColor"), QStringLiteral("全画面表示の周りの色..."));
    QObject::connect(color, &QAction::triggered, menu.get(), [target, owner] {
        if (!target)
            return;
        // Goes in as the present colour and comes out as the chosen one. A result of 0 leaves the
        // setting as it is.
        qint32 chosen = target->boardView().fullScreenColor;
        if (chooseColor(owner, chosen, target->customColors().data()) != 0)
            target->setFullScreenColor(chosen);
    });
    return menu;
}

} // namespace boardviewmenu
