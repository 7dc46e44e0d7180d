#include "core/platform/FaceTable.h"

#include "core/platform/IdleWork.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

#include <fontconfig/fontconfig.h>

#include <condition_variable>
#include <iterator>
#include <mutex>
#include <sched.h>
#include <thread>
#include <utility>

namespace faces {
namespace {

struct Entry
{
    Face face;
    const char16_t *names[3]; // design names that map to it
    const char *families[3];  // installed families, in order of preference
    int weight;               // fontconfig weight asked for
};

const Entry kTable[] = {
    {Face::Gothic,
     {u"ＭＳ ゴシック", u"MS Gothic", nullptr},
     {"IPAGothic", "Noto Sans Mono CJK JP", "monospace"},
     FC_WEIGHT_REGULAR},
    {Face::Mincho,
     {u"ＭＳ 明朝", u"MS Mincho", nullptr},
     {"IPAMincho", "Noto Serif CJK JP", "serif"},
     FC_WEIGHT_REGULAR},
    {Face::PGothic,
     {u"ＭＳ Ｐゴシック", u"MS PGothic", nullptr},
     {"IPAPGothic", "Noto Sans CJK JP", "sans-serif"},
     FC_WEIGHT_REGULAR},
    {Face::SegmentFontA, {u"DegitFontA", nullptr, nullptr}, {"DSEG7 Classic", nullptr, nullptr}, FC_WEIGHT_REGULAR},
    {Face::SegmentFontB, {u"DegitFontB", nullptr, nullptr}, {"DSEG7 Modern", nullptr, nullptr}, FC_WEIGHT_REGULAR},
    {Face::SegmentFontC,
     {u"DegitFontC", nullptr, nullptr},
     {"DSEG7 Classic Mini", nullptr, nullptr},
     FC_WEIGHT_REGULAR},
    {Face::TicketNumberFont,
     {u"SeiriNumFont", nullptr, nullptr},
     {"IPAPGothic", "IPAGothic", "sans-serif"},
     FC_WEIGHT_REGULAR},
};

const Entry &entry(Face face)
{
    for (const Entry &e : kTable)
        if (e.face == face)
            return e;
    return kTable[0];
}

bool isGeneric(const char *family)
{
    return qstrcmp(family, "monospace") == 0 || qstrcmp(family, "serif") == 0 || qstrcmp(family, "sans-serif") == 0;
}

struct Resolved
{
    QString family;
    QString file;
};

constexpr int kFaceCount = int(std::size(kTable));

// Asks fontconfig for the first family of the entry that is really installed,
// and the file it comes from. Safe on any thread once fontconfig is loaded.
Resolved matchWithFontconfig(Face face)
{
    Resolved r;
    const Entry &e = entry(face);
    for (const char *fam : e.families) {
        if (!fam)
            break;
        FcPattern *pat = FcNameParse(reinterpret_cast<const FcChar8 *>(fam));
        FcPatternAddInteger(pat, FC_WEIGHT, e.weight);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res = FcResultNoMatch;
        FcPattern *match = FcFontMatch(nullptr, pat, &res);
        if (match) {
            FcChar8 *gotFamily = nullptr;
            FcChar8 *gotFile = nullptr;
            FcPatternGetString(match, FC_FAMILY, 0, &gotFamily);
            FcPatternGetString(match, FC_FILE, 0, &gotFile);
            const QString got = QString::fromUtf8(reinterpret_cast<const char *>(gotFamily));
            if (isGeneric(fam) || got.compare(QString::fromUtf8(fam), Qt::CaseInsensitive) == 0) {
                r.family = got;
                r.file = QString::fromUtf8(reinterpret_cast<const char *>(gotFile));
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
        if (!r.family.isEmpty())
            break;
    }
    if (r.family.isEmpty())
        r.family = QString::fromUtf8(e.families[0]);
    return r;
}

// Whether an installed font's own (first) family name is the one given, as
// Qt's font database names its families: a list of fontconfig's, without the
// alias matching that QFontDatabase::hasFamily() pays a fontconfig match for.
bool isInstalledFamily(const char *family)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    bool found = false;
    for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
        FcChar8 *name = nullptr;
        found = FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch &&
                QString::fromUtf8(reinterpret_cast<const char *>(name))
                        .compare(QString::fromUtf8(family), Qt::CaseInsensitive) == 0;
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

// The family of a face found by fontconfig alone, with the same order of
// preference as the answer from Qt's font database below.
QString familyFromFontconfig(Face face)
{
    for (const char *fam : entry(face).families) {
        if (!fam || isGeneric(fam))
            break;
        if (isInstalledFamily(fam))
            return QString::fromUtf8(fam);
    }
    return matchWithFontconfig(face).family;
}

// The start-up's font work on a thread of its own. It loads fontconfig's
// configuration and font cache while the application connects to the
// display, finds every face's family, and then, once the application is
// made, fills Qt's font database (QFontDatabase is safe on any thread), so
// that the windows being built meanwhile find it filled at their first text.
class BackgroundLoad
{
public:
    ~BackgroundLoad() { finish(); }

    void start()
    {
        const std::lock_guard lock(m_mutex);
        if (m_thread.joinable() || m_stage != Stage::NotStarted)
            return;
        m_stage = Stage::Loading;
        const int startingCpu = sched_getcpu();
        m_thread = std::thread([this, startingCpu] { run(startingCpu); });
    }

    void allowFilling(std::function<void()> afterwards)
    {
        const std::lock_guard lock(m_mutex);
        if (m_next == Next::Waiting) {
            m_next = Next::Fill;
            m_afterwards = std::move(afterwards);
        }
        m_configurationRead.hurry();
        m_changed.notify_all();
    }

    // Waits for the thread's end; a database not yet asked for is left to
    // fill itself when first used.
    void finish()
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_next == Next::Waiting)
                m_next = Next::Stop;
            m_configurationRead.hurry();
            m_changed.notify_all();
        }
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
            m_thread.join();
    }

    bool started()
    {
        const std::lock_guard lock(m_mutex);
        return m_stage != Stage::NotStarted;
    }

    // Waits until fontconfig is loaded and the families are known.
    void waitForFamilies()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stage == Stage::FamiliesKnown; });
    }

    QString family(Face face)
    {
        waitForFamilies();
        const std::lock_guard lock(m_mutex);
        return m_families[int(face)];
    }

private:
    enum class Stage { NotStarted, Loading, FamiliesKnown };
    enum class Next { Waiting, Fill, Stop };

    void run(int startingCpu)
    {
        // Off the processor the main thread started on: sharing it would
        // only take turns with the work this is meant to overlap.
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (startingCpu >= 0 && sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 1 &&
            CPU_ISSET(startingCpu, &allowed)) {
            CPU_CLR(startingCpu, &allowed);
            sched_setaffinity(0, sizeof allowed, &allowed);
        }
        // The configuration is read at the lowest priority while the
        // application connects to the display (about 2 ms sooner to the
        // windows than at the normal one), unless every processor is taken.
        // Once the application is made, or the program ends first, a reading
        // not yet done (a busy machine starves it) is hurried by a second one
        // at the normal priority; fontconfig keeps whichever finishes first.
        const IdleWork read([] { FcInit(); }, IdleWork::processorLeft());
        {
            const std::lock_guard lock(m_mutex);
            m_configurationRead = read;
            if (m_next != Next::Waiting)
                read.hurry();
        }
        read.wait();
        QString families[kFaceCount];
        for (const Entry &e : kTable)
            families[int(e.face)] = familyFromFontconfig(e.face);
        std::unique_lock lock(m_mutex);
        for (int i = 0; i < kFaceCount; ++i)
            m_families[i] = families[i];
        m_stage = Stage::FamiliesKnown;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_next != Next::Waiting; });
        const bool fill = m_next == Next::Fill && qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        const std::function<void()> afterwards = std::exchange(m_afterwards, {});
        lock.unlock();
        if (fill)
            QFontDatabase::families();
        if (afterwards)
            afterwards();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
    Stage m_stage = Stage::NotStarted;
    Next m_next = Next::Waiting;
    std::function<void()> m_afterwards;
    IdleWork m_configurationRead;
    QString m_families[kFaceCount];
};

BackgroundLoad &backgroundLoad()
{
    // Ended with the program: a program that ends early never leaves the
    // thread running into the exit (only a reading of fontconfig's
    // configuration that a second one overtook may run on, touching nothing
    // else).
    static BackgroundLoad load;
    return load;
}

// The same answer, asked once a face (on the main thread).
Resolved resolveWithFontconfig(Face face)
{
    static QHash<int, Resolved> cache;
    const int key = static_cast<int>(face);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    // A fontconfig being loaded on the start-up's thread is waited for, not loaded twice.
    if (backgroundLoad().started())
        backgroundLoad().waitForFamilies();
    FcInit();
    return *cache.insert(key, matchWithFontconfig(face));
}

// The family alone. Started in the background, the answer is found there by
// fontconfig. Otherwise, with a GUI application it comes from the font
// database Qt has read already: a fontconfig match costs about a millisecond
// a face, and the windows ask for every face at start-up. Without one (tools,
// tests without a display) or when only a generic family is left, fontconfig
// decides, as it does for the file.
QString resolveFamily(Face face)
{
    static QHash<int, QString> cache;
    const int key = static_cast<int>(face);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QString family;
    if (backgroundLoad().started()) {
        family = backgroundLoad().family(face);
    } else if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        for (const char *fam : entry(face).families) {
            if (!fam || isGeneric(fam))
                break;
            const QString name = QString::fromUtf8(fam);
            if (QFontDatabase::hasFamily(name)) {
                family = name;
                break;
            }
        }
    }
    if (family.isEmpty())
        family = resolveWithFontconfig(face).family;
    cache.insert(key, family);
    return family;
}

QString firstExisting(std::initializer_list<const char *> paths)
{
    for (const char *p : paths) {
        const QString s = QString::fromUtf8(p);
        if (QFileInfo(s).isFile())
            return s;
    }
    return QString();
}

} // namespace

void startLoadingInBackground()
{
    backgroundLoad().start();
}

void fillFontDatabaseInBackground(std::function<void()> afterwards)
{
    backgroundLoad().allowFilling(std::move(afterwards));
}

void waitLoaded()
{
    backgroundLoad().finish();
}

Face fromName(const QString &name)
{
    for (const Entry &e : kTable)
        for (const char16_t *n : e.names)
            if (n && name == QString::fromUtf16(n))
                return e.face;
    return Face::Gothic;
}

QString family(Face face)
{
    return resolveFamily(face);
}

QString outlineFile(Face face)
{
    return resolveWithFontconfig(face).file;
}

int pixelsForPoints(qreal pointSize)
{
    return qRound(pointSize * 96.0 / 72.0);
}

int segmentPixelSize(Face face, int sizeRow)
{
    // The three DSEG7 families share their metrics: every digit, the minus and
    // "!" advance by 0.8154 em, so these sizes round that to 13, 17, 19 and
    // 11 px (the tests measure it for each face). Size 14 would give 11 px as
    // well, but its "8" fills the 15 px cell of row 3 to the edge.
    Q_UNUSED(face);
    static const int kDseg[4] = {16, 21, 23, 13};
    return kDseg[sizeRow >= 0 && sizeRow <= 3 ? sizeRow : 0];
}

QFont segmentFont(Face face, int sizeRow, bool bold)
{
    QFont f(family(face));
    f.setPixelSize(segmentPixelSize(face, sizeRow));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferMatch);
    return f;
}

QFont font(Face face, qreal pointSize, bool bold)
{
    QFont f(family(face));
    f.setPixelSize(qMax(1, pixelsForPoints(pointSize)));
    f.setBold(bold || face == Face::TicketNumberFont);
    f.setStyleStrategy(QFont::PreferMatch);
    return f;
}

DotFaceFiles dotFaceFiles(bool mincho, bool bold)
{
    const char *dir = "/usr/share/fonts/X11/misc/";
    auto p = [dir](const char *name) { return QByteArray(dir) + name; };
    DotFaceFiles f;
    if (mincho)
        f.kanji = bold ? firstExisting({p("shnmk16minb.pcf.gz").constData(), p("shnmk16min.pcf.gz").constData()})
                       : firstExisting({p("shnmk16min.pcf.gz").constData()});
    else
        f.kanji = bold ? firstExisting({p("shnmk16b.pcf.gz").constData(), p("shnmk16.pcf.gz").constData()})
                       : firstExisting({p("shnmk16.pcf.gz").constData()});
    f.latin = bold ? firstExisting({p("shnm8x16ab.pcf.gz").constData(), p("shnm8x16a.pcf.gz").constData()})
                   : firstExisting({p("shnm8x16a.pcf.gz").constData()});
    f.kana = bold ? firstExisting({p("shnm8x16rb.pcf.gz").constData(), p("shnm8x16r.pcf.gz").constData()})
                  : firstExisting({p("shnm8x16r.pcf.gz").constData()});
    f.outline = outlineFile(mincho ? Face::Mincho : Face::Gothic);
    return f;
}

} // namespace faces
