// kestrova_bench_readings LIST: the share of real stop, station and place
// names the speech reads as their published readings, for the working part of
// the list and for its held-out part, each against its target. The misread
// names of the working part go to standard error; those of the held-out part
// are never shown, so that no rule is made to fit them.
#include "Figures.h"

#include "core/platform/AppInfo.h"
#include "core/sound/KanaReader.h"
#include "core/sound/ReadingList.h"
#include "core/sound/SpeechEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestrova_bench_readings LIST\n");
        return 2;
    }
    // The shipped readings only: a user's own list in the configuration folder would change the figure.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QStringList errors;
    const QList<readinglist::Name> names = readinglist::load(QString::fromLocal8Bit(argv[1]), &errors);
    KanaReader reader;
    if (!SpeechEngine::prepareReader(reader, SpeechEngine::dictionaryDir(), &errors) || names.isEmpty()) {
        std::fprintf(stderr, "kestrova_bench_readings: %s\n", qPrintable(errors.join(u'\n')));
        return 2;
    }
    int total[2] = {0, 0}, right[2] = {0, 0};
    QElapsedTimer timer;
    timer.start();
    for (const readinglist::Name &n : names) {
        const QString kana = reader.toKana(n.name);
        const bool ok = readinglist::readsAs(kana, n.readings);
        ++total[n.heldOut];
        right[n.heldOut] += ok;
        if (!ok && !n.heldOut)
            std::fprintf(stderr, "misread\t%s\t%s\t%s\n", qPrintable(n.name), qPrintable(kana),
                         qPrintable(n.readings.join(u'/')));
    }
    const double msPerName = double(timer.nsecsElapsed()) / 1e6 / names.size();
    for (int part = 0; part < 2; ++part) {
        const double misread = 100.0 * (total[part] - right[part]) / std::max(1, total[part]);
        bench::addFigure({QStringLiteral("Readings: stop names misread, %1 part")
                              .arg(part ? QStringLiteral("held-out") : QStringLiteral("working")),
                          misread, 10, QStringLiteral("%"),
                          QStringLiteral("%1 of %2 read right (%3 %); %4 ms a name")
                              .arg(right[part])
                              .arg(total[part])
                              .arg(100.0 - misread, 0, 'f', 1)
                              .arg(msPerName, 0, 'f', 2)});
    }
    return bench::printTable() ? 0 : 1;
}
