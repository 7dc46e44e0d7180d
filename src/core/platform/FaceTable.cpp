#include "core/platform/FaceTable.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

#include <fontconfig/fontconfig.h>

#include <future>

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

// Asks fontconfig for the first family of the entry that is really installed,
// and the file it comes from; asked once a face.
Resolved resolveWithFontconfig(Face face)
{
    static QHash<int, Resolved> cache;
    const int key = static_cast<int>(face);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    Resolved r;
    const Entry &e = entry(face);
    FcInit();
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
    return *cache.insert(key, r);
}

// The family alone. With a GUI application the answer comes from the font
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
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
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

std::future<void> &loading()
{
    // A future's end waits for its thread: a program that ends early never
    // leaves the loading thread running into the exit.
    static std::future<void> f;
    return f;
}

} // namespace

void startLoadingInBackground()
{
    if (!loading().valid())
        loading() = std::async(std::launch::async, [] { FcInit(); });
}

void waitLoaded()
{
    if (loading().valid())
        loading().get();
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
