// kestrova-route: turns the CSV form of a route into a fare data file (.hy3)
// and back, and checks fare data files.

#include "Readings.h"
#include "RouteCsv.h"

#include "core/platform/FileIo.h"
#include "core/platform/RtError.h"
#include "core/route/FareFile.h"

#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int kOk = 0;
constexpr int kFault = 1;
constexpr int kUsage = 2;
constexpr qint64 kMaxCsvBytes = 64 * 1024 * 1024;

const char kUsageLine[] = "usage: kestrova-route import ROUTE.csv OUT.hy3 | export IN.hy3 | check IN.hy3\n";

void print(std::FILE *to, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
}

int fail(const QString &message)
{
    print(stderr, QStringLiteral("kestrova-route: ") + message + u'\n');
    return kFault;
}

int importCsv(const QString &csvPath, const QString &outPath)
{
    QByteArray bytes;
    try {
        bytes = fileio::readAll(csvPath, kMaxCsvBytes);
    } catch (const RtError &e) {
        return fail(
            QStringLiteral("%1: cannot read the file: %2 (error %3)").arg(csvPath, e.description()).arg(e.number()));
    }
    QVector<StopRecord> stops;
    try {
        stops = routecsv::parse(bytes);
    } catch (const routecsv::CsvError &e) {
        const QString where = e.column() > 0 ? QStringLiteral("%1:%2:%3").arg(csvPath).arg(e.line()).arg(e.column())
                                             : QStringLiteral("%1:%2").arg(csvPath).arg(e.line());
        return fail(where + QStringLiteral(": ") + e.message());
    }
    try {
        fileio::writeAtomically(outPath, farefile::encode(stops));
    } catch (const RtError &e) {
        return fail(
            QStringLiteral("%1: cannot write the file: %2 (error %3)").arg(outPath, e.description()).arg(e.number()));
    }
    return kOk;
}

// Reads a fare file whole; false (with the message printed) when it cannot be opened.
bool inspectFile(const QString &path, int keep, farefile::Inspection &out)
{
    try {
        fileio::InputFile in(path);
        out = farefile::inspect(in, keep);
        return true;
    } catch (const RtError &e) {
        fail(QStringLiteral("%1: cannot read the file: %2 (error %3)").arg(path, e.description()).arg(e.number()));
        return false;
    }
}

int exportCsv(const QString &path)
{
    farefile::Inspection found;
    if (!inspectFile(path, routecsv::kMaxStops + 1, found))
        return kFault;
    const QStringList faults = found.faults();
    if (!faults.isEmpty()) {
        for (const QString &f : faults)
            fail(QStringLiteral("%1: damaged: %2").arg(path, f));
        return kFault;
    }
    const QByteArray csv = routecsv::write(found.records);
    std::fwrite(csv.constData(), 1, static_cast<size_t>(csv.size()), stdout);
    return std::fflush(stdout) == 0 ? kOk : kFault;
}

int check(const QString &path)
{
    farefile::Inspection found;
    if (!inspectFile(path, 0, found))
        return kFault;
    print(stdout, QStringLiteral("%1: %2 stops\n").arg(path).arg(found.countCut ? 0 : found.count));
    const QStringList faults = found.faults();
    for (const QString &f : faults)
        print(stdout, QStringLiteral("%1: fault: %2\n").arg(path, f));
    return faults.isEmpty() ? kOk : kFault;
}

int usage()
{
    std::fputs(kUsageLine, stderr);
    return kUsage;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() == 1 && (args[0] == QStringLiteral("-h") || args[0] == QStringLiteral("--help"))) {
        std::fputs(kUsageLine, stdout);
        return kOk;
    }
    if (!args.isEmpty() && args[0] == QStringLiteral("readings"))
        return runReadings(args.mid(1));
    if (args.size() == 3 && args[0] == QStringLiteral("import"))
        return importCsv(args[1], args[2]);
    if (args.size() == 2 && args[0] == QStringLiteral("export"))
        return exportCsv(args[1]);
    if (args.size() == 2 && args[0] == QStringLiteral("check"))
        return check(args[1]);
    return usage();
}
