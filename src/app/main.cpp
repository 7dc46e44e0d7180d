#include "app/Program.h"
#include "app/RemoteControl.h"
#include "core/platform/AppInfo.h"
#include "core/platform/DisplayCheck.h"
#include "core/platform/FaceTable.h"
#include "gui/platform/QtTranslations.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Window positions are part of the simulator's behaviour; the xcb platform
    // lets the program place its windows under XWayland too.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The board is pixel art: a screen scaled by a fraction (1.25, 1.5) would
    // stretch its dots unevenly, so scale factors are rounded to whole ones.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // Fontconfig reads its configuration while the application connects to
    // the display.
    faces::startLoadingInBackground();
    displaycheck::beginConnect(); // no display: a plain message and exit code 1
    QApplication app(argc, argv);
    displaycheck::endConnect();
    appinfo::init(argc > 0 ? argv[0] : nullptr);
    // No display name: the window system would append it to the windows' captions.
    QApplication::setApplicationName(QStringLiteral("kestrova"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrova"));
    // The program ends only through the control panel's quit.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own words (はい, いいえ, the dialogs') in Japanese, as all the program's.
    const auto qtJapanese = qttranslations::installJapanese();

    Program program;
    program.start();
    // Scripts and other programs drive the unit on the session bus. Without
    // one, or with the name held by another instance of the model, the
    // program runs as it always does, and says so once. The bus is joined
    // once the event loop runs, so that the windows come up without waiting
    // for it.
    RemoteControl remote(program);
    QTimer::singleShot(0, &remote, [&remote] {
        QString why = RemoteControl::whyNoSessionBus();
        if (why.isEmpty())
            why = remote.registerOn(QDBusConnection::sessionBus());
        if (!why.isEmpty())
            std::fprintf(stderr, "%s: not driven on D-Bus: %s\n", qPrintable(appinfo::modelName()), qPrintable(why));
    });
    return app.exec();
}
