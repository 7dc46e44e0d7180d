// kestrova_bench_readings LIST: the share of real stop, station and place
// names the speech reads as their published readings, for the working part of
// the list and for its held-out part, each against its target; the same names
// inside an announcement, and without the dictionary of place names, for
// comparison. Then what the dictionary of place names costs: the delay of a
// reader's first reading with its file out of the page cache, and the memory
// that reading every name adds. The misread names of the working part go to
// standard error; those of the held-out part are never shown, so that no rule
// is made to fit them.
#include "Figures.h"

#include "core/sound/KanaReader.h"
#include "core/sound/PlaceNames.h"
#include "core/sound/ReadingList.h"
#include "core/sound/SpeechEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Tally
{
    int total[2] = {0, 0};
    int right[2] = {0, 0};
    void add(bool heldOut, bool ok)
    {
        ++total[heldOut];
        right[heldOut] += ok;
    }
    QString share(int part) const
    {
        return QStringLiteral("%1 of %2 (%3 %)")
            .arg(right[part])
            .arg(total[part])
            .arg(100.0 * right[part] / std::max(1, total[part]), 0, 'f', 1);
    }
};

// The pronunciation of a name inside "次は、…です。", without the words around it.
QString inAnnouncement(const KanaReader &reader, const QString &name)
{
    static const QString before = QStringLiteral("ツギワ、"), after = QStringLiteral("デス。");
    QString kana = reader.toKana(QStringLiteral("次は、") + name + QStringLiteral("です。"));
    if (!kana.startsWith(before) || !kana.endsWith(after))
        return QString();
    return kana.mid(before.size(), kana.size() - before.size() - after.size());
}

// The process's resident memory of its own (heap and stacks, not the pages
// of files mapped, as MeCab maps its dictionary), in KiB.
long anonymousKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Drops the file's pages from the page cache, as after a reboot: only its own pages, and only clean ones.
void evictFromPageCache(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

} // namespace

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
    const QString places = PlaceNames::findFile();
    if (places.isEmpty())
        errors << QStringLiteral("ENAMDICT (Debian's enamdict) is not installed");

    // The first reading of a reader, as at the first announcement of a session.
    evictFromPageCache(places);
    QElapsedTimer timer;
    timer.start();
    KanaReader reader;
    const bool opened = SpeechEngine::prepareReader(reader, SpeechEngine::dictionaryDir(), &errors);
    const qint64 openNs = timer.nsecsElapsed();
    reader.toKana(QStringLiteral("次は、三島二日町です。"));
    const double firstMs = double(timer.nsecsElapsed() - openNs) / 1e6;
    if (!opened || names.isEmpty() || places.isEmpty()) {
        std::fprintf(stderr, "kestrova_bench_readings: %s\n", qPrintable(errors.join(u'\n')));
        return 2;
    }
    KanaReader withoutPlaces;
    SpeechEngine::prepareReader(withoutPlaces, SpeechEngine::dictionaryDir());
    withoutPlaces.setPlaceNamesFile(QString());

    Tally alone, announced, bare, stations, placesAlone;
    timer.restart();
    for (const readinglist::Name &n : names) {
        const QString kana = reader.toKana(n.name);
        const bool ok = readinglist::readsAs(kana, n.readings);
        alone.add(n.heldOut, ok);
        (n.kind == u"station" ? stations : placesAlone).add(n.heldOut, ok);
        if (!ok && !n.heldOut)
            std::fprintf(stderr, "misread\t%s\t%s\t%s\n", qPrintable(n.name), qPrintable(kana),
                         qPrintable(n.readings.join(u'/')));
    }
    const double msPerName = double(timer.nsecsElapsed()) / 1e6 / names.size();
    for (const readinglist::Name &n : names) {
        announced.add(n.heldOut, readinglist::readsAs(inAnnouncement(reader, n.name), n.readings));
        bare.add(n.heldOut, readinglist::readsAs(withoutPlaces.toKana(n.name), n.readings));
    }

    // The place dictionary alone: opened, and asked for every run of characters of every name.
    const long kibBefore = anonymousKiB();
    long kibHeld = 0;
    int lookUps = 0;
    timer.restart();
    {
        PlaceNames dictionary;
        dictionary.open(places);
        for (const readinglist::Name &n : names)
            for (qsizetype i = 0; i < n.name.size(); ++i)
                for (qsizetype len = 2; i + len <= n.name.size(); ++len, ++lookUps)
                    if (!dictionary.find(n.name.mid(i, len)).prefix)
                        break;
        kibHeld = anonymousKiB() - kibBefore;
    }
    const double usPerLookUp = double(timer.nsecsElapsed()) / 1e3 / std::max(1, lookUps);

    for (int part = 0; part < 2; ++part) {
        const double misread = 100.0 * (alone.total[part] - alone.right[part]) / std::max(1, alone.total[part]);
        bench::addFigure({QStringLiteral("Readings: stop names misread, %1 part")
                              .arg(part ? QStringLiteral("held-out") : QStringLiteral("working")),
                          misread, 10, QStringLiteral("%"),
                          QStringLiteral("%1 read right (stations %5, places %6); %2 ms a name; in 次は、…です。 %3; "
                                         "without ENAMDICT %4")
                              .arg(alone.share(part))
                              .arg(msPerName, 0, 'f', 2)
                              .arg(announced.share(part))
                              .arg(bare.share(part))
                              .arg(stations.share(part))
                              .arg(placesAlone.share(part))});
    }
    // The speech reads on the first 送り: what it adds there must not be felt (the whole first announcement
    // has 300 ms).
    bench::addFigure({QStringLiteral("Readings: a reader's first announcement, ENAMDICT out of the page cache"),
                      firstMs, 50, QStringLiteral("ms"),
                      QStringLiteral("次は、三島二日町です。, the place dictionary opened and searched; MeCab opened "
                                     "before it in %1 ms")
                          .arg(double(openNs) / 1e6, 0, 'f', 1)});
    bench::addFigure({QStringLiteral("Readings: memory the place dictionary holds"), double(kibHeld) / 1024.0, 1,
                      QStringLiteral("MiB"),
                      QStringLiteral("the process's own resident memory (files mapped aside) before opening it and "
                                     "after %1 look-ups (%2 µs each), its file of %3 MiB searched in place")
                          .arg(lookUps)
                          .arg(usPerLookUp, 0, 'f', 1)
                          .arg(double(QFile(places).size()) / (1 << 20), 0, 'f', 1)});
    return bench::printTable() ? 0 : 1;
}
