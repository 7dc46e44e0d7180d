// The reference of the start-up figure: a minimal Qt Widgets program that
// opens one window, built by the same build as the simulator.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(320, 200);
    window.show();
    return app.exec();
}
