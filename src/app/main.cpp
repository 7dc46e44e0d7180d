#include "app/Program.h"
#include "app/RemoteControl.h"
#include "app/SingleInstance.h"
#include "core/platform/AppInfo.h"
#include "core/platform/DisplayCheck.h"
#include "core/platform/FaceTable.h"
#include "gui/platform/Modal.h"
#include "gui/platform/QtTranslations.h"
#include "gui/platform/X11Ahead.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

namespace {

// A later start of a model that runs already: the message, and the exit code 1.
int refuseSecondStart(const SingleInstance &instance)
{
    const QString model = appinfo::modelName();
    const QString who =
        instance.otherProcess() > 0 ? QStringLiteral(" (process %1)").arg(instance.otherProcess()) : QString();
    std::fprintf(stderr, "%s: already running%s%s; this start ends\n", qPrintable(model), qPrintable(who),
                 instance.broughtForward() ? ", brought to the front" : "");
    QString text = QStringLiteral("型番 %1 はすでに起動しています。").arg(model);
    text += instance.broughtForward() ? QStringLiteral("\n起動中の画面を前に出しました。")
                                      : QStringLiteral("\n起動中の画面をお使いください。");
    text += QStringLiteral("\n同じ型番は一度に一つしか起動できません。");
    modal::messageBox(nullptr, text, modal::Buttons::Ok, modal::Icon::Information);
    return 1;
}

// Qt's accessibility bridge joins the session bus at the first text of a
// window. Without a bus, libdbus would fork dbus-launch to start one for the
// display: milliseconds before the windows come up, and a bus that outlives
// the program, which the remote control keeps from for the same reason. So
// the bridge is made at once with an address that libdbus refuses without
// trying, and the environment is put back for everything after it. Screen
// readers lose nothing: they reach programs through the session bus.
void startAccessibilityWithoutBus()
{
    if (RemoteControl::whyNoSessionBus().isEmpty())
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QAccessible::isActive();
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace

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
    // the display; then Qt's font database is filled while the windows are built.
    faces::startLoadingInBackground();
    displaycheck::beginConnect(); // no display: a plain message and exit code 1
    QApplication app(argc, argv);
    displaycheck::endConnect();
    // The same thread then asks the X server what the first showing would
    // otherwise wait for: the titles' encoding, what the arrow cursor needs.
    faces::fillFontDatabaseInBackground(x11ahead::askAhead());
    // The font thread ends before the application it fills the database of.
    const struct FontThreadEnd
    {
        ~FontThreadEnd() { faces::waitLoaded(); }
    } fontThreadEnd;
    startAccessibilityWithoutBus();
    appinfo::init(argc > 0 ? argv[0] : nullptr);
    // No display name: the window system would append it to the windows' captions.
    QApplication::setApplicationName(QStringLiteral("kestrova"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrova"));
    // The program ends only through the control panel's quit.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own words (はい, いいえ, the dialogs') in Japanese, as all the program's.
    const auto qtJapanese = qttranslations::installJapanese();

    // One run of a model at a time: a second one would open over the first
    // and its quit would overwrite the first's settings. It brings the first
    // to the front instead, says so and ends.
    SingleInstance instance(appinfo::settingsWritePath());
    switch (instance.claim()) {
    case SingleInstance::Claim::Taken:
        break;
    case SingleInstance::Claim::HeldElsewhere:
        return refuseSecondStart(instance);
    case SingleInstance::Claim::Unavailable:
        std::fprintf(stderr, "%s: not kept to one run: %s\n", qPrintable(appinfo::modelName()),
                     qPrintable(instance.why()));
        break;
    }

    Program program;
    program.start();
    QObject::connect(&instance, &SingleInstance::frontRequested, &instance, [&program] { program.bringToFront(); });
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
