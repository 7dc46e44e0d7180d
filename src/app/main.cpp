#include "platform/AppInfo.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    // Window positions are part of the simulator's behaviour; the xcb platform
    // lets the program place its windows under XWayland too.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    appinfo::init(argc > 0 ? argv[0] : nullptr);
    QApplication::setApplicationName(QStringLiteral("kestrova"));
    QApplication::setApplicationDisplayName(appinfo::appTitle());

    QLabel placeholder(QStringLiteral("Kestrova"));
    placeholder.show();
    return app.exec();
}
