// A second, informative reference of the start-up figure: the least a
// program with the simulator's shape does. Two windows, each with one label
// in one of the IPA faces the simulator uses, and fontconfig loaded while the
// application connects to the display, as the simulator loads it.
#include <QApplication>
#include <QLabel>

#include <fontconfig/fontconfig.h>

#include <future>

int main(int argc, char **argv)
{
    auto fontconfig = std::async(std::launch::async, [] { FcInit(); });
    QApplication app(argc, argv);
    fontconfig.get();
    QLabel board(QStringLiteral("整理券"));
    QFont gothic(QStringLiteral("IPAGothic"));
    gothic.setPixelSize(17);
    board.setFont(gothic);
    board.resize(691, 249);
    QLabel panel(QStringLiteral("系統設定"));
    QFont pGothic(QStringLiteral("IPAPGothic"));
    pGothic.setPixelSize(12);
    panel.setFont(pGothic);
    panel.resize(300, 400);
    board.show();
    panel.show();
    return app.exec();
}
