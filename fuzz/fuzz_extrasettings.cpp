// <model>.ini (the board's view and the alternating fares, which the settings
// file has no room for) as the start-up reads it and the quit writes it.
#include "FuzzSupport.h"

#include "core/platform/AppInfo.h"
#include "core/settings/ExtraSettingsFile.h"
#include "core/settings/Settings.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

ScratchFolder &folder()
{
    static ScratchFolder scratch;
    return scratch;
}

// Every file written gets a later modification time, a second apart: the
// settings reader keeps what it read of a file by its size and time, and a
// file written anew within the same tick of the clock would pass for the one
// it kept.
void setModified(const QString &path)
{
    static qint64 seconds = 1'000'000'000;
    const timespec times[2] = {{++seconds, 0}, {seconds, 0}};
    FUZZ_CHECK(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
    f.close();
    setModified(path);
}

void checkWithinRanges(const ExtraSettings &s)
{
    FUZZ_CHECK(s.view.zoom >= BoardView::kMinZoom && s.view.zoom <= BoardView::kMaxZoom);
    FUZZ_CHECK(s.view.screenName.size() <= 256);
    FUZZ_CHECK(s.view.fullScreenColor >= 0 && s.view.fullScreenColor <= 0xFFFFFF);
    const AlternationOptions &a = s.alternation;
    FUZZ_CHECK(a.fares == FareAlternation::Off || a.fares == FareAlternation::Child || a.fares == FareAlternation::Ic);
    FUZZ_CHECK(a.periodSeconds >= AlternationOptions::kMinPeriodSeconds &&
               a.periodSeconds <= AlternationOptions::kMaxPeriodSeconds);
    FUZZ_CHECK(a.childRounding == ChildFareRounding::UpToTenYen || a.childRounding == ChildFareRounding::UpToOneYen);
    FUZZ_CHECK(a.icFirstColumn >= AlternationOptions::kMinIcFirstColumn &&
               a.icFirstColumn <= AlternationOptions::kMaxIcFirstColumn);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A model of its own for every input, as a run reads its file once:
    // QSettings tells a format error only the first time a process reads a file.
    static int model = 0;
    const QString name = QStringLiteral("K%1").arg(++model);
    appinfo::setExecutablePath(folder().filePath(name));
    const QString ini = folder().filePath(name + QStringLiteral(".ini"));
    FUZZ_CHECK(appinfo::extraSettingsReadPath() == ini && appinfo::extraSettingsWritePath() == ini);
    const QByteArray bytes = fuzzBytes(data, size);
    writeFile(ini, bytes);
    const QString copy = folder().filePath(name + QStringLiteral("-read.ini"));
    writeFile(copy, bytes);

    // The start-up applies what is usable and names the rest in its message;
    // the file read on its own gives the same.
    Settings first;
    const QString message = first.loadExtraSettings();
    checkWithinRanges(first.extraSettings());
    const extrasettings::ReadResult read = extrasettings::read(copy);
    FUZZ_CHECK(read.found);
    for (const QString &fault : read.faults)
        FUZZ_CHECK(!fault.isEmpty());
    FUZZ_CHECK(message.isEmpty() == read.faults.isEmpty());
    FUZZ_CHECK(first.extraSettings() == read.settings);

    // The quit writes them, keeping what the program does not know; the next
    // start reads that file without a fault and holds the same settings.
    const QString saveError = first.saveExtraSettings();
    if (!saveError.isEmpty())
        std::fprintf(stderr, "the save failed: %s (the load said: %s)\n", qPrintable(saveError), qPrintable(message));
    FUZZ_CHECK(saveError.isEmpty());
    setModified(ini);
    Settings next;
    const QString again = next.loadExtraSettings();
    if (!again.isEmpty())
        std::fprintf(stderr, "the written file reads with faults: %s\n", qPrintable(again));
    FUZZ_CHECK(again.isEmpty());
    FUZZ_CHECK(next.extraSettings() == first.extraSettings());
    QFile::remove(ini);
    QFile::remove(copy);
    return 0;
}
