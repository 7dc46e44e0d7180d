// Ticket plugin files as the program reaches them: through the file loader
// and its cache, by the preview that the settings and the options dialog load
// a plugin into and that draws the ticket at every stop. The input is a series
// of steps on a few files, each step a part "@@ <step> <file>" (see
// inputParts) with the bytes it writes:
//   write   the file gets the part's bytes
//   big     the file gets the part's bytes made longer than a plugin may be
//   touch   the file keeps its bytes under a new modification time
//   remove  the file is removed
//   folder  a folder stands in the file's place
// After each step the file is loaded (twice) and so is the next one, and what
// the loader gives must be what the file holds now.
#include "FuzzSupport.h"

#include "core/ticket/TicketPlugin.h"
#include "core/ticket/TicketPreview.h"

#include <QDir>
#include <QFile>

#include <array>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int kFiles = 10;

ScratchFolder &folder()
{
    static ScratchFolder scratch;
    return scratch;
}

QString pluginPath(int n)
{
    return folder().filePath(QStringLiteral("p%1.4SP").arg(n));
}

// What stands at a file's place, as the steps left it.
struct Place
{
    enum class Kind { Missing, File, Folder };
    Kind kind = Kind::Missing;
    QByteArray bytes;
};

// Every write gets a later modification time, a second apart: a plugin
// changed on disk is never taken for the one the cache holds.
void setModified(const QString &path)
{
    static qint64 seconds = 1'000'000'000;
    const timespec times[2] = {{++seconds, 0}, {seconds, 0}};
    FUZZ_CHECK(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
}

void clearPlace(const QString &path)
{
    QFile::remove(path);
    QDir(path).removeRecursively();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    clearPlace(path);
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    f.close();
    setModified(path);
}

bool samePlugin(const ticket::TicketPlugin &a, const ticket::TicketPlugin &b)
{
    return std::memcmp(&a.info, &b.info, sizeof a.info) == 0 && a.background == b.background &&
           a.comment == b.comment && a.companies == b.companies && a.elements.size() == b.elements.size();
}

void checkLoad(const QString &path, const Place &place, TicketPreview &preview)
{
    const ticket::PluginLoad load = ticket::loadTicketPlugin(path);
    FUZZ_CHECK(load.ok() == load.errors.isEmpty());
    switch (place.kind) {
    case Place::Kind::Missing:
        FUZZ_CHECK(!load.ok() && load.errors == QStringList{path + QStringLiteral(": no such file")});
        break;
    case Place::Kind::Folder:
        FUZZ_CHECK(!load.ok() && load.errors == QStringList{path + QStringLiteral(": not a regular file")});
        break;
    case Place::Kind::File:
        if (place.bytes.size() > ticket::kMaxFileBytes) {
            FUZZ_CHECK(!load.ok() && load.errors.size() == 1 && load.errors[0].startsWith(path + u':'));
            break;
        }
        const ticket::PluginLoad parsed = ticket::parseTicketPlugin(place.bytes, path);
        FUZZ_CHECK(load.errors == parsed.errors);
        FUZZ_CHECK(load.ok() == parsed.ok() && (!load.ok() || samePlugin(*load.plugin, *parsed.plugin)));
        break;
    }
    // Loaded again unchanged, the plugin is the one read before.
    const ticket::PluginLoad again = ticket::loadTicketPlugin(path);
    FUZZ_CHECK(again.plugin == load.plugin && again.errors == load.errors);

    // The preview takes the plugin's size and draws its ticket, or keeps what it had.
    const QSize before = preview.size();
    FUZZ_CHECK(preview.loadPlugin(path) == load.ok());
    if (load.ok()) {
        FUZZ_CHECK(preview.size() == QSize(load.plugin->info.width, load.plugin->info.height));
        preview.chooseCompany(int(preview.companies().size()) - 1);
    } else {
        FUZZ_CHECK(preview.size() == before);
    }
    preview.draw(path, QStringLiteral("市役所前"), QStringLiteral("2026/04/01"), QStringLiteral("08:15:00"), 12, 3, 3);
    FUZZ_CHECK(preview.image().size() == preview.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startOffscreenGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Every input starts from an empty folder and an empty cache.
    ticket::clearTicketPluginCache();
    std::array<Place, kFiles> places;
    for (int n = 0; n < kFiles; ++n)
        clearPlace(pluginPath(n));
    TicketPreview preview;

    for (const auto &[step, bytes] : inputParts(fuzzBytes(data, size))) {
        const QStringList words = step.split(u' ', Qt::SkipEmptyParts);
        if (words.size() != 2)
            continue;
        const int n = words[1].toInt() % kFiles;
        const QString path = pluginPath(qAbs(n));
        Place &place = places[size_t(qAbs(n))];
        const QString &what = words[0];
        if (what == QLatin1String("write") || what == QLatin1String("big")) {
            place = {Place::Kind::File, bytes};
            if (what == QLatin1String("big"))
                place.bytes.append(QByteArray(qMax<qint64>(1, ticket::kMaxFileBytes + 1 - place.bytes.size()), '\n'));
            writeFile(path, place.bytes);
        } else if (what == QLatin1String("touch")) {
            if (place.kind != Place::Kind::File)
                continue;
            setModified(path);
        } else if (what == QLatin1String("remove")) {
            clearPlace(path);
            place = {};
        } else if (what == QLatin1String("folder")) {
            clearPlace(path);
            FUZZ_CHECK(QDir().mkpath(path));
            place = {Place::Kind::Folder, {}};
        } else {
            continue;
        }
        checkLoad(path, place, preview);
        const int next = (qAbs(n) + 1) % kFiles;
        checkLoad(pluginPath(next), places[size_t(next)], preview);
    }
    return 0;
}
