// The speech's front end: announcement texts read into katakana by MeCab and
// the tables (the inline reading notation 曳舟《ひきふね》, the user's table of
// readings, numbers, Latin words, place names), and the files it reads on the
// way. The input is a few parts (see inputParts):
//   @@ text    announcements, one a line (an input without parts is all text)
//   @@ table   the user's readings.tsv
//   @@ places  lines of a place-name dictionary in ENAMDICT's form, which the
//              target sorts as the real file is sorted; without it the
//              reader uses a small dictionary of its own
#include "FuzzSupport.h"

#include "core/sound/EucJp.h"
#include "core/sound/KanaReader.h"
#include "core/sound/LatinReading.h"
#include "core/sound/NumberReading.h"
#include "core/sound/PhraseTable.h"
#include "core/sound/PlaceNames.h"

#include <QFile>

#include <algorithm>

namespace {

// Positions of a text whose numbers, words and names are looked at one by one.
constexpr qsizetype kPositionsLooked = 200;
// Announcements read from one input.
constexpr int kTextsRead = 8;
// The longest line the place dictionary reads whole.
constexpr qsizetype kPlaceLineBytes = 1000;

ScratchFolder &folder()
{
    static ScratchFolder scratch;
    return scratch;
}

KanaReader &reader()
{
    static KanaReader r;
    return r;
}

const QString &smallPlaces()
{
    static const QString path = folder().filePath(QStringLiteral("places-small"));
    return path;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
}

bool isReadingChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x30A1 && u <= 0x30FA) || u == 0x30FC;
}

bool allOf(const QString &s, bool (*pred)(QChar))
{
    return std::all_of(s.begin(), s.end(), pred);
}

// What the voice is given holds nothing it would spell out.
bool isVoiceChar(QChar c)
{
    return isReadingChar(c) || c == u'、' || c == u'。' || c == u' ';
}

void checkReading(const QString &text)
{
    const KanaReader::Reading r = reader().read(text);
    // The pronunciation is already what may be spoken, and what the voice gets of it is kana and pauses.
    FUZZ_CHECK(reading::speakable(r.kana) == r.kana);
    FUZZ_CHECK(allOf(reading::forVoice(r.kana), isVoiceChar));
    for (const QString &u : r.unread)
        FUZZ_CHECK(!u.isEmpty());
    FUZZ_CHECK(reading::withoutInlineReadings(text).size() <= text.size());
    FUZZ_CHECK(allOf(reading::soundOf(r.kana), isReadingChar));

    // Each number, Latin word and table phrase as the reading meets it.
    const qsizetype positions = std::min(text.size(), kPositionsLooked);
    for (qsizetype i = 0; i < positions; ++i) {
        const reading::NumberMatch m = reading::readNumberAt(text, i);
        FUZZ_CHECK(m.length >= 0 && m.length <= text.size() - i);
        FUZZ_CHECK((m.length == 0) == m.reading.isEmpty());
        FUZZ_CHECK(allOf(m.reading, isReadingChar));
        const qsizetype latin = reading::latinWordAt(text, i);
        FUZZ_CHECK(latin >= 0 && latin <= text.size() - i);
        if (latin > 0) {
            const QStringView word = QStringView(text).mid(i, latin);
            FUZZ_CHECK(allOf(reading::readLatinWord(word), isReadingChar));
            FUZZ_CHECK(allOf(reading::letterNames(word), isReadingChar));
            FUZZ_CHECK(allOf(reading::romajiToKana(word), isReadingChar));
        }
        QString phrase;
        const qsizetype n = reader().userTable().matchAt(text, i, &phrase);
        FUZZ_CHECK(n >= 0 && n <= text.size() - i && (n == 0 || !phrase.isEmpty()));
    }
}

// A dictionary of the lines, sorted as the real file is; false when its lines
// cannot all be read whole, so that not every name need be found.
bool writePlaces(const QByteArray &part, const QString &path, QList<QByteArray> &lines)
{
    lines = part.split('\n');
    lines.removeAll(QByteArray());
    std::sort(lines.begin(), lines.end(), [](const QByteArray &a, const QByteArray &b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return uchar(x) < uchar(y); });
    });
    writeFile(path, lines.join('\n') + '\n');
    return std::all_of(lines.begin(), lines.end(), [](const QByteArray &l) { return l.size() <= kPlaceLineBytes; });
}

void checkPlaces(const QByteArray &part)
{
    const QString path = folder().filePath(QStringLiteral("places"));
    QList<QByteArray> lines;
    const bool readable = writePlaces(part, path, lines);
    PlaceNames places;
    if (!places.open(path))
        return;
    EucJp euc;
    for (const QByteArray &line : lines) {
        const QByteArray nameBytes = line.left(line.indexOf(' '));
        const std::optional<QString> name = euc.decode(nameBytes);
        if (!name || name->isEmpty())
            continue;
        const PlaceNames::Match m = places.find(*name);
        // Every name of a sorted file is found, if only as the start of a longer one.
        if (readable && euc.encode(*name) == nameBytes)
            FUZZ_CHECK(m.prefix);
        for (const PlaceNames::Entry &e : m.entries)
            FUZZ_CHECK(!e.kana.isEmpty() && allOf(e.kana, isReadingChar));
    }
    reader().setPlaceNamesFile(path);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    KanaReader &r = reader();
    FUZZ_CHECK(r.open(KanaReader::findDictionary()));
    r.setTable(PhraseTable::load(QStringLiteral(KESTROVA_SOURCE_DIR "/assets/speech/readings.tsv")));
    FUZZ_CHECK(r.table().size() > 0);
    // A few places and stations of the form the real file has, in its order.
    QList<QByteArray> lines;
    EucJp euc;
    for (const char16_t *line :
         {u"曳舟 [ひきふね] /(s) Hikifune/", u"曳舟駅 [ひきふねえき] /(st) Hikifune Station/",
          u"上川 [かみかわ] /(p,s) Kamikawa/", u"東京 [とうきょう] /(p) Tokyo/", u"塩山 [えんざん] /(p,s) Enzan/",
          u"塩山駅 [えんざんえき] /(st) Enzan Station/", u"三島 [みしま] /(p,s) Mishima/",
          u"三島二日町 [みしまふつかまち] /(st) Mishimafutsukamachi/", u"西町 [にしまち] /(p,s) Nishimachi/"})
        lines << euc.encode(QString::fromUtf16(line)).value();
    std::sort(lines.begin(), lines.end());
    writeFile(smallPlaces(), lines.join('\n') + '\n');
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    QList<std::pair<QString, QByteArray>> parts = inputParts(bytes);
    if (parts.isEmpty())
        parts.append({QStringLiteral("text"), bytes});

    KanaReader &r = reader();
    r.setUserTable(PhraseTable());
    r.setPlaceNamesFile(smallPlaces());
    QStringList texts;
    for (const auto &[name, part] : parts) {
        if (name == QLatin1String("text")) {
            texts += QString::fromUtf8(part).split(u'\n');
        } else if (name == QLatin1String("table")) {
            // The user's table, read from its file as at the first speech.
            const QString path = folder().filePath(QStringLiteral("readings.tsv"));
            writeFile(path, part);
            QStringList errors;
            const PhraseTable table = PhraseTable::load(path, &errors);
            for (const QString &e : errors)
                FUZZ_CHECK(e.startsWith(path + u':'));
            for (const PhraseTable::Entry &e : table.entries())
                FUZZ_CHECK(!e.phrase.isEmpty() && !e.reading.isEmpty());
            r.setUserTable(table);
        } else if (name == QLatin1String("places")) {
            checkPlaces(part);
        }
    }
    for (qsizetype i = 0; i < std::min<qsizetype>(texts.size(), kTextsRead); ++i)
        checkReading(texts[i]);
    return 0;
}
