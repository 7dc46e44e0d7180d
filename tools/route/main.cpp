// kestrova-route: turns the CSV form of a route into a fare data file (.hy3)
// and back, checks fare data files, writes announcement files, imports routes
// from GTFS-JP feeds and triangular fare tables, and shows how the voice reads
// announcements.

#include "Readings.h"
#include "RouteCommands.h"
#include "RouteCsv.h"
#include "ToolSupport.h"

#include "core/platform/FileIo.h"
#include "core/platform/RtError.h"
#include "core/route/FareFile.h"
#include "core/routeimport/RouteBuilder.h"

#include <QString>
#include <QStringList>

#include <cstdio>

using namespace routetool;

namespace {

// One line per command.
const char kUsageText[] =
    "usage: kestrova-route import ROUTE.csv OUT.hy3\n"
    "       kestrova-route export IN.hy3\n"
    "       kestrova-route check IN.hy3\n"
    "       kestrova-route tape ROUTE.csv OUT.csv\n"
    "       kestrova-route readings ANNOUNCEMENTS.csv | --text TEXT | -\n"
    "       kestrova-route import-gtfs FEED OUTDIR --route ROUTE [--trip TRIP | --direction 0|1] [--number N]"
    " [--allow-missing-fares]\n"
    "       kestrova-route import-table TABLE.csv STOPS.csv OUT.hy3 [--csv ROUTE.csv] [--tape TAPE.csv]\n";

// Everything is read, parsed and encoded before writeOutputs runs, so a CSV that fails to parse
// leaves the file at outPath as it was.
int importCsv(const QString &csvPath, const QString &outPath)
{
    QByteArray bytes;
    if (!readInput(csvPath, bytes))
        return kFault;
    routecsv::Route route;
    try {
        route = routecsv::parse(bytes, csvPath);
    } catch (const InputError &e) {
        return fail(e.text());
    }
    // Warnings go to stderr and do not stop the import: the exit code still depends only on the
    // write.
    for (const QString &w : route.warnings)
        print(stderr, QStringLiteral("kestrova-route: ") + w + u'\n');
    return writeOutputs({{outPath, farefile::encode(route.stops)}}) ? kOk : kFault;
}

// Reads a fare file whole; false (with the message printed) when it cannot be opened.
bool inspectFile(const QString &path, int keep, farefile::Inspection &out)
{
    // The try spans both opening and inspecting, so an RtError from either ends in the same
    // message; out is assigned only once inspect has returned.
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
    // The records are needed here because they become the CSV, whereas check passes 0 and uses
    // just the count and the faults.
    if (!inspectFile(path, routecsv::kMaxStops + 1, found))
        return kFault;
    const QStringList faults = found.faults();
    if (!faults.isEmpty()) {
        // A damaged file puts nothing on stdout, so a redirected export never holds rows from it.
        // Both values go into one arg call, so a path such as "a%2.hy3" is printed unchanged.
        for (const QString &f : faults)
            fail(QStringLiteral("%1: damaged: %2").arg(path, f));
        return kFault;
    }
    const QByteArray csv = routecsv::write(found.records);
    std::fwrite(csv.constData(), 1, static_cast<size_t>(csv.size()), stdout);
    // Bytes may still sit in the stdout buffer, and a full disk may show only at this flush, which
    // then turns the exit code into kFault.
    return std::fflush(stdout) == 0 ? kOk : kFault;
}

int check(const QString &path)
{
    farefile::Inspection found;
    if (!inspectFile(path, 0, found))
        return kFault;
    // With countCut set, found.count is ignored: a count of 12 is then reported as 0.
    const int stops = found.countCut ? 0 : found.count;
    print(stdout, QStringLiteral("%1: %2\n")
                      .arg(path, routebuilder::count(stops, QStringLiteral("stop"), QStringLiteral("stops"))));
    const QStringList faults = found.faults();
    // Faults are the result of this command and go to stdout, unlike in exportCsv, where stdout is
    // kept for the CSV.
    for (const QString &f : faults)
        print(stdout, QStringLiteral("%1: fault: %2\n").arg(path, f));
    return faults.isEmpty() ? kOk : kFault;
}

int usage()
{
    std::fputs(kUsageText, stderr);
    return kUsage;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // With no arguments, value(0) yields an empty string where args[0] would be out of range; no
    // branch matches it and the usage text follows.
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    // Stays kUsage when no branch matches: "import a.csv" has one argument instead of two, so it
    // falls through to usage() and exits with 2.
    int result = kUsage;
    if (args.size() == 1 && (command == QStringLiteral("-h") || command == QStringLiteral("--help"))) {
        std::fputs(kUsageText, stdout);
        result = kOk;
    } else if (command == QStringLiteral("import") && rest.size() == 2) {
        result = importCsv(rest[0], rest[1]);
    } else if (command == QStringLiteral("export") && rest.size() == 1) {
        result = exportCsv(rest[0]);
    } else if (command == QStringLiteral("check") && rest.size() == 1) {
        result = check(rest[0]);
    } else if (command == QStringLiteral("tape")) {
        // This command and the two imports below take rest unchecked and report wrong arguments by
        // returning kUsage.
        result = writeTape(rest);
    } else if (command == QStringLiteral("import-gtfs")) {
        result = importGtfs(rest);
    } else if (command == QStringLiteral("import-table")) {
        result = importTable(rest);
    } else if (command == QStringLiteral("readings")) {
        // Returning directly skips the final line, which would print the usage text after the
        // command's own message.
        return runReadings(rest); // it answers usage errors itself
    }
    // A command given the wrong arguments answers kUsage without a word.
    return result == kUsage ? usage() : result;
}
