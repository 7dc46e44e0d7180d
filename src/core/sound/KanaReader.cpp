#include "core/sound/KanaReader.h"

#include "core/sound/LatinReading.h"
#include "core/sound/NumberReading.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

#include <mecab.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace reading {

QString toKatakana(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() >= 0x3041 && c.unicode() <= 0x3096)
            c = QChar(char16_t(c.unicode() + 0x60));
    return out;
}

bool isKanji(char32_t c)
{
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3FFFF) || c == 0x3005 || c == 0x3006;
}

QString withoutKanji(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4())
        if (!isKanji(c))
            out += QString::fromUcs4(&c, 1);
    return out;
}

namespace {

// The marks the voice would read as English words, as an announcer reads them.
const char16_t *symbolWord(char32_t c)
{
    switch (c) {
    case u'~':
    case 0x301C: // 〜
    case 0xFF5E: // ～
        return u"カラ";
    case u'%':
        return u"パーセント";
    case u'&':
        return u"アンド";
    case u'+':
        return u"プラス";
    case u'=':
        return u"イコール";
    default:
        return nullptr;
    }
}

bool isKatakanaLetter(char32_t c)
{
    return c >= 0x30A1 && c <= 0x30FA;
}

} // namespace

char vowelOf(QChar c)
{
    static const QString rows[5] = {
        QStringLiteral("アカガサザタダナハバパマヤラワャァヮヵヷ"), QStringLiteral("イキギシジチヂニヒビピミリィヰヸ"),
        QStringLiteral("ウクグスズツヅヌフブプムユルュゥヴ"), QStringLiteral("エケゲセゼテデネヘベペメレェヱヶヹ"),
        QStringLiteral("オコゴソゾトドノホボポモヨロョォヲヺ")};
    static const char vowels[5] = {'a', 'i', 'u', 'e', 'o'};
    for (int v = 0; v < 5; ++v)
        if (rows[v].contains(c))
            return vowels[v];
    return 0;
}

namespace {

// A kana a small kana can join: any kana with a consonant (キャ, ファ, ティ).
bool joinsSmallKana(QChar c)
{
    static const QString vowelsAlone = QStringLiteral("アイウエオンッーァィゥェォャュョヮ");
    return isKatakanaLetter(c.unicode()) && !vowelsAlone.contains(c);
}

QChar fullSize(QChar c)
{
    static const QString small = QStringLiteral("ァィゥェォャュョヮヵヶ"),
                         full = QStringLiteral("アイウエオヤユヨワカケ");
    const qsizetype i = small.indexOf(c);
    return i < 0 ? c : full[i];
}

} // namespace

QString speakable(const QString &katakana, QStringList *unread)
{
    QString out;
    out.reserve(katakana.size());
    for (char32_t c : katakana.toUcs4()) {
        const bool kana = isKatakanaLetter(c);
        if (const char16_t *word = symbolWord(c)) {
            out += QString::fromUtf16(word);
        } else if (c == u'.' || c == u'/' || c == u'*' || c == u'#' || c == u'@' || c == u'\\') {
            out += u' ';          // "No.1", "JR.駅前": between kana a dot makes the voice spell them
        } else if (c == 0x30F6) { // ヶ
            out += u'ガ';
        } else if (c == 0x30F5) { // ヵ
            out += u'カ';
        } else if (kana || c == 0x30FC || c == u' ' || c == u'、' || c == u'。' || c == u',' || c == u'!' ||
                   c == u'?') {
            out += QString::fromUcs4(&c, 1);
        } else if (c == 0x30FB || c == u'-' || c == u'(' || c == u')' || (c >= 0x300C && c <= 0x300F)) { // ・ 「」『』
            out += u' ';
        } else if (c == 0x30FD || c == 0x30FE || c == 0x309D || c == 0x309E) { // ヽ ヾ ゝ ゞ
            const QChar previous = out.isEmpty() ? QChar() : out.back();
            if (previous.unicode() < 0x30A1 || previous.unicode() > 0x30FA)
                continue;
            const bool voiced = c == 0x30FE || c == 0x309E;
            // The voiced repeat of カ is ガ; a kana without a voiced form repeats as it is.
            const QString repeated = voiced
                                         ? (QString(previous) + QChar(0x3099)).normalized(QString::NormalizationForm_C)
                                         : QString(previous);
            out += repeated.size() == 1 ? repeated : QString(previous);
        } else if (unread && !QChar::isSpace(c)) {
            *unread << QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

QString soundOf(const QString &reading)
{
    static const char16_t vowelKana[] = {u'ア', u'イ', u'ウ', u'エ', u'オ'};
    QString out;
    for (QChar c : toKatakana(reading)) {
        if (!((c >= u'ァ' && c <= u'ヺ') || c == u'ー'))
            continue;
        if (c == u'ヂ')
            c = u'ジ';
        else if (c == u'ヅ')
            c = u'ズ';
        else if (c == u'ヲ')
            c = u'オ';
        else if (c == u'ヶ')
            c = u'ガ';
        const char v = out.isEmpty() ? 0 : vowelOf(out.back());
        if (c == u'ー') {
            if (v)
                out += QChar(vowelKana[QByteArrayView("aiueo").indexOf(v)]);
            continue;
        }
        if (c == u'ウ' && v == 'o')
            c = u'オ';
        else if (c == u'イ' && v == 'e')
            c = u'エ';
        out += c;
    }
    return out;
}

QString forVoice(const QString &kana)
{
    static const char16_t vowelKana[] = {u'ア', u'イ', u'ウ', u'エ', u'オ'};
    QString out;
    out.reserve(kana.size() * 2);
    for (QChar c : kana) {
        const QChar previous = out.isEmpty() ? QChar() : out.back();
        if (c == u'ー') {
            const char v = previous.isNull() ? 0 : vowelOf(previous);
            if (v)
                out += QChar(vowelKana[QByteArrayView("aiueo").indexOf(v)]);
            continue; // after ン, ッ or a pause there is nothing to lengthen
        }
        if (isKatakanaLetter(c.unicode())) {
            const bool small = QStringLiteral("ァィゥェォャュョヮヵヶ").contains(c);
            out += small && (c == u'ヮ' || c == u'ヵ' || c == u'ヶ' || !joinsSmallKana(previous)) ? fullSize(c) : c;
        } else if (c == u'、' || c == u',') {
            out += u'、';
        } else if (c == u'。' || c == u'!' || c == u'?') {
            out += u'。';
        } else if (c == u' ') {
            if (!out.isEmpty() && out.back() != u' ')
                out += u' ';
        }
    }
    return out;
}

} // namespace reading

namespace {

// An announcement is a sentence or two; a longer text is cut here so that a
// stray huge line cannot hold the program.
constexpr qsizetype kMaxChars = 2000;

// The cost MeCab's path pays for a given name (上 ノボル, 亀 ヒサシ, 和 イズミ):
// stop names are place names, where a lone kanji is hardly ever a given name.
constexpr long kGivenNameCost = 6000;
// What a proper name of two kanji or more (a station, a sight) gains over the
// same kanji read as family names, places or words: the dictionary holds many
// stations as such names (向日町 ムコーマチ, 本八幡 モトヤワタ), which its costs
// would put after a family name of the same kanji.
constexpr long kProperNameGain = 3000;

// The pronunciation of a dictionary word: field 8 (pronunciation), else
// field 7 (reading); "" for a word without either.
QString pronunciation(const QStringList &f)
{
    if (f.size() > 8 && !f[8].isEmpty() && f[8] != QLatin1String("*"))
        return f[8];
    if (f.size() > 7 && !f[7].isEmpty() && f[7] != QLatin1String("*"))
        return f[7];
    return QString();
}

bool hasKanji(const QString &s)
{
    for (char32_t c : s.toUcs4())
        if (reading::isKanji(c))
            return true;
    return false;
}

bool isKanaText(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!((c >= u'ぁ' && c <= u'ゖ') || (c >= u'ァ' && c <= u'ヺ') || c == u'ー'))
            return false;
    return true;
}

// A span of the text whose reading is settled before MeCab reads the rest.
struct Fixed
{
    qsizetype begin, end; // characters
    QString reading;
    bool kanjiNumber = false; // a number in kanji, which a place name may hold (小一条, 三島二日町)
};

// The written-in readings taken out of text (which is changed to what it
// shows), as fixed spans of the text that is left.
QList<Fixed> takeInlineReadings(QString &text)
{
    QList<Fixed> spans;
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'《', i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'》', open);
        if (open < 0 || close < 0) {
            out += text.mid(i);
            break;
        }
        QString before = text.mid(i, open - i);
        const QString inside = text.mid(open + 1, close - open - 1);
        if (!isKanaText(inside)) {
            out += text.mid(i, close + 1 - i);
            i = close + 1;
            continue;
        }
        // The word is what follows a bar, else the kanji run just before the reading.
        qsizetype wordBegin = std::max(before.lastIndexOf(u'|'), before.lastIndexOf(u'｜'));
        if (wordBegin >= 0) {
            before.remove(wordBegin, 1);
        } else {
            wordBegin = before.size();
            while (wordBegin > 0 &&
                   (reading::isKanji(before[wordBegin - 1].unicode()) || before[wordBegin - 1] == u'ヶ'))
                --wordBegin;
        }
        out += before;
        if (wordBegin < before.size())
            spans.append({out.size() - (before.size() - wordBegin), out.size(), reading::toKatakana(inside)});
        i = close + 1;
    }
    text = out;
    return spans;
}

} // namespace

QString reading::withoutInlineReadings(const QString &text)
{
    QString shown = text;
    takeInlineReadings(shown);
    return shown;
}

// A word of the text as read: a node of MeCab's path, or a fixed span.
struct KanaReader::Word
{
    QString surface;
    QStringList feature; // empty for a fixed span and a word MeCab does not know
    QString reading;
    bool fixed = false;
    bool kanjiNumber = false;
    bool spaceBefore = false;

    bool is(int field, QStringView value) const { return feature.size() > field && feature[field] == value; }
    bool properNoun() const { return is(1, u"固有名詞"); }
    bool noun() const { return is(0, u"名詞"); }
};

KanaReader::KanaReader() = default;

KanaReader::~KanaReader()
{
    close();
}

void KanaReader::close()
{
    if (m_lattice)
        mecab_lattice_destroy(m_lattice);
    if (m_tagger)
        mecab_destroy(m_tagger);
    if (m_model)
        mecab_model_destroy(m_model);
    m_lattice = nullptr;
    m_tagger = nullptr;
    m_model = nullptr;
}

void KanaReader::setKanjiFile(const QString &path)
{
    m_kanjiFile = path;
    m_kanjiFileNamed = true;
    m_kanjiTried = false;
    m_kanji = KanjiReadings();
}

const KanjiReadings *KanaReader::kanjiReadings() const
{
    if (!m_kanjiTried) {
        m_kanjiTried = true;
        const QString path = m_kanjiFileNamed ? m_kanjiFile : KanjiReadings::findFile();
        if (!path.isEmpty())
            m_kanji.load(path);
    }
    return m_kanji.isLoaded() ? &m_kanji : nullptr;
}

void KanaReader::setPlaceNamesFile(const QString &path)
{
    m_placesFile = path;
    m_placesFileNamed = true;
    m_placesTried = false;
    m_places.close();
}

const PlaceNames *KanaReader::placeNames() const
{
    if (!m_placesTried) {
        m_placesTried = true;
        const QString path = m_placesFileNamed ? m_placesFile : PlaceNames::findFile();
        if (!path.isEmpty())
            m_places.open(path);
    }
    return m_places.isOpen() ? &m_places : nullptr;
}

QString KanaReader::findDictionary()
{
    const auto isDictionary = [](const QString &dir) {
        const QDir d(dir);
        return QFileInfo(d.filePath(QStringLiteral("sys.dic"))).isFile() &&
               QFileInfo(d.filePath(QStringLiteral("dicrc"))).isFile();
    };
    // The usual places first: listing the library folders for other
    // architectures takes longer than the rest of the look-up.
    QStringList usual = {QStringLiteral("/var/lib/mecab/dic/naist-jdic")};
#ifdef KESTROVA_MULTIARCH
    if (qstrlen(KESTROVA_MULTIARCH) > 0)
        usual << QStringLiteral("/usr/lib/" KESTROVA_MULTIARCH "/mecab/dic/naist-jdic");
#endif
    for (const QString &dir : usual)
        if (isDictionary(dir))
            return dir;
    QStringList candidates;
    for (const QString &lib : {QStringLiteral("/usr/lib"), QStringLiteral("/usr/local/lib")}) {
        for (const QString &arch : QDir(lib).entryList({QStringLiteral("*-linux-*")}, QDir::Dirs))
            candidates << lib + QLatin1Char('/') + arch + QStringLiteral("/mecab/dic/naist-jdic");
        candidates << lib + QStringLiteral("/mecab/dic/naist-jdic");
    }
    candidates << QStringLiteral("/usr/share/mecab/dic/naist-jdic");
    for (const QString &dir : candidates)
        if (isDictionary(dir))
            return dir;
    return QString();
}

bool KanaReader::open(const QString &dictionaryDir)
{
    if (m_tagger || dictionaryDir.isEmpty())
        return m_tagger != nullptr;
    // An empty resource file: nothing of the system's mecabrc (which may name
    // another dictionary) applies.
    QByteArray dir = QFile::encodeName(dictionaryDir);
    QByteArray args[] = {QByteArrayLiteral("kestrova"), QByteArrayLiteral("-r"), QByteArrayLiteral("/dev/null"),
                         QByteArrayLiteral("-d"), dir};
    char *argv[5];
    for (int i = 0; i < 5; ++i)
        argv[i] = args[i].data();
    m_model = mecab_model_new(5, argv);
    if (m_model) {
        m_tagger = mecab_model_new_tagger(m_model);
        m_lattice = mecab_model_new_lattice(m_model);
    }
    if (!m_tagger || !m_lattice) {
        close();
        return false;
    }
    return true;
}

QString KanaReader::pronounceAlone(const QString &word, QStringList *unread) const
{
    QString out;
    QString previous; // the reading of the kanji before, for 々
    for (char32_t c : word.toUcs4()) {
        const QString ch = QString::fromUcs4(&c, 1);
        if (c == 0x3005) { // 々 repeats the kanji before it
            out += previous;
            continue;
        }
        if (!reading::isKanji(c)) {
            out += ch;
            previous.clear();
            continue;
        }
        QString r = plainReading(ch);
        if (hasKanji(r))
            r.clear();
        if (r.isEmpty())
            if (const KanjiReadings *k = kanjiReadings())
                r = k->reading(c);
        if (r.isEmpty() && unread)
            *unread << ch;
        out += r;
        previous = r;
    }
    return out;
}

QString KanaReader::plainReading(const QString &text) const
{
    if (!m_tagger || text.isEmpty())
        return QString();
    const QByteArray utf8 = text.toUtf8();
    QString out;
    for (const mecab_node_t *n = mecab_sparse_tonode2(m_tagger, utf8.constData(), size_t(utf8.size())); n;
         n = n->next) {
        if (n->stat == MECAB_BOS_NODE || n->stat == MECAB_EOS_NODE)
            continue;
        const QString p =
            n->stat == MECAB_NOR_NODE ? pronunciation(QString::fromUtf8(n->feature).split(u',')) : QString();
        if (p.isEmpty())
            return QString(); // a part it cannot read: no reading of the whole
        out += p;
    }
    return out;
}

namespace {

bool isGivenName(const mecab_node_t *n)
{
    static const char prefix[] = "名詞,固有名詞,人名,名";
    return n->stat == MECAB_NOR_NODE && n->feature && std::strncmp(n->feature, prefix, sizeof prefix - 1) == 0;
}

long extraCost(const mecab_node_t *n)
{
    if (n->stat != MECAB_NOR_NODE || !n->feature)
        return 0;
    if (isGivenName(n))
        return kGivenNameCost;
    static const char name[] = "名詞,固有名詞,一般";
    if (n->length >= 6 && std::strncmp(n->feature, name, sizeof name - 1) == 0) // two kanji or more
        return -kProperNameGain;
    return 0;
}

// The best path through the lattice MeCab built, at MeCab's own costs but for
// the given names, which pay kGivenNameCost more, and the proper names of two
// kanji or more, which pay kProperNameGain less.
std::vector<const mecab_node_t *> bestPath(mecab_lattice_t *lattice)
{
    struct Best
    {
        long cost;
        const mecab_node_t *from;
    };
    std::unordered_map<const mecab_node_t *, Best> best;
    best[mecab_lattice_get_bos_node(lattice)] = {0, nullptr};
    const auto visit = [&best](const mecab_node_t *n) {
        Best b{std::numeric_limits<long>::max(), nullptr};
        for (const mecab_path_t *p = n->lpath; p; p = p->lnext) {
            const auto it = best.find(p->lnode);
            if (it != best.end() && it->second.cost + p->cost < b.cost)
                b = {it->second.cost + p->cost, p->lnode};
        }
        if (b.from)
            best[n] = {b.cost + extraCost(n), b.from};
    };
    const size_t size = mecab_lattice_get_size(lattice);
    for (size_t pos = 0; pos < size; ++pos)
        for (const mecab_node_t *n = mecab_lattice_get_begin_nodes(lattice, pos); n; n = n->bnext)
            visit(n);
    const mecab_node_t *eos = mecab_lattice_get_eos_node(lattice);
    visit(eos);
    std::vector<const mecab_node_t *> path;
    const auto it = best.find(eos);
    if (it == best.end())
        return path;
    for (const mecab_node_t *n = it->second.from; n && n->stat != MECAB_BOS_NODE; n = best[n].from)
        path.push_back(n);
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace

KanaReader::Reading KanaReader::read(const QString &input) const
{
    QString text = input.left(kMaxChars).normalized(QString::NormalizationForm_KC);
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    const QList<Fixed> written = takeInlineReadings(text);

    // The written-in readings, the phrases of the tables, the numbers and the
    // Latin words, in characters first.
    QList<Fixed> fixed;
    qsizetype wi = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (wi < written.size() && written[wi].begin == i) {
            fixed.append(written[wi]);
            i = written[wi++].end;
            continue;
        }
        const qsizetype limit = wi < written.size() ? written[wi].begin : text.size();
        QString r;
        qsizetype n = 0;
        bool number = false;
        if (const qsizetype latin = reading::latinWordAt(text, i)) {
            // A Latin word is read whole: the table's "JR" is not the start of "JRA".
            const QString word = text.mid(i, latin).toUpper();
            if (m_userTable.matchAt(word, 0, &r) != latin && m_table.matchAt(word, 0, &r) != latin)
                r = reading::readLatinWord(QStringView(text).mid(i, latin));
            n = latin;
        } else {
            n = m_userTable.matchAt(text, i, &r);
            if (n == 0)
                n = m_table.matchAt(text, i, &r);
            if (n == 0) {
                const reading::NumberMatch m = reading::readNumberAt(text, i);
                n = m.length;
                r = m.reading;
                number = n > 0 && hasKanji(text.mid(i, n));
            }
        }
        if (n > 0 && i + n <= limit) {
            fixed.append({i, i + n, r, number});
            i += n;
        } else {
            ++i;
        }
    }

    Reading result;
    QString out;
    if (!m_tagger) {
        qsizetype i = 0;
        for (const Fixed &s : fixed) {
            out += text.mid(i, s.begin - i) + s.reading;
            i = s.end;
        }
        out += text.mid(i);
        result.kana = reading::speakable(reading::toKatakana(out), &result.unread);
        return result;
    }

    const QByteArray utf8 = text.toUtf8();
    struct ByteSpan
    {
        qsizetype begin, end;
    };
    QList<ByteSpan> spans;
    for (const Fixed &s : fixed)
        spans.append({QStringView(text).left(s.begin).toUtf8().size(), QStringView(text).left(s.end).toUtf8().size()});

    mecab_lattice_clear(m_lattice);
    // Every path is kept, for the path of place names (bestPath).
    mecab_lattice_set_request_type(m_lattice, MECAB_NBEST);
    mecab_lattice_set_sentence2(m_lattice, utf8.constData(), size_t(utf8.size()));
    // The fixed spans stay whole tokens, so that the words around them are
    // still read in their context (１２３番 is バン).
    for (const ByteSpan &s : spans)
        for (qsizetype pos : {s.begin, s.end})
            if (pos > 0 && pos < utf8.size())
                mecab_lattice_set_boundary_constraint(m_lattice, size_t(pos), MECAB_TOKEN_BOUNDARY);
    std::vector<Word> words;
    std::vector<bool> taken(size_t(fixed.size()), false);
    if (mecab_parse_lattice(m_tagger, m_lattice)) {
        qsizetype si = 0;
        for (const mecab_node_t *n : bestPath(m_lattice)) {
            const qsizetype begin = n->surface - utf8.constData();
            const qsizetype end = begin + n->length;
            const bool spaceBefore = n->rlength > n->length;
            while (si < spans.size() && spans[si].end <= begin)
                ++si;
            if (si < spans.size() && spans[si].begin < end && begin < spans[si].end) {
                if (!taken[size_t(si)]) {
                    Word w;
                    w.surface = text.mid(fixed[si].begin, fixed[si].end - fixed[si].begin);
                    w.reading = fixed[si].reading;
                    w.fixed = true;
                    w.kanjiNumber = fixed[si].kanjiNumber;
                    w.spaceBefore = spaceBefore;
                    words.push_back(w);
                }
                taken[size_t(si)] = true;
                continue;
            }
            Word w;
            w.surface = QString::fromUtf8(n->surface, n->length);
            w.spaceBefore = spaceBefore;
            if (n->stat == MECAB_NOR_NODE) {
                w.feature = QString::fromUtf8(n->feature).split(u',');
                w.reading = pronunciation(w.feature);
            }
            if (w.reading.isEmpty() && !hasKanji(w.surface))
                w.reading = w.surface;
            words.push_back(w);
        }
    }
    readPlaceNames(words);
    readFromPlaceNames(words);
    for (const Word &w : words) {
        if (w.spaceBefore && !out.isEmpty())
            out += QLatin1Char(' ');
        if (!w.fixed && (w.reading.isEmpty() || hasKanji(w.reading)))
            out += pronounceAlone(w.surface, &result.unread);
        else
            out += w.reading;
    }
    result.kana = reading::speakable(reading::toKatakana(out), &result.unread);
    return result;
}

void KanaReader::readPlaceNames(std::vector<Word> &words) const
{
    static const QString kunBeforeMachi = QStringLiteral("東西南北本新仲元上下大");
    for (size_t i = 0; i < words.size(); ++i) {
        Word &w = words[i];
        if (w.fixed)
            continue;
        const Word *prev = i > 0 ? &words[i - 1] : nullptr;
        const Word *next = i + 1 < words.size() ? &words[i + 1] : nullptr;
        const bool afterName = prev && (prev->noun() || prev->fixed || isKanaText(prev->surface));
        if (w.surface.startsWith(u'々') && prev) {
            // 々 repeats the kanji before it: 市野々 イチノノ, 佐々木 is a word of its own.
            const QString &before = prev->surface;
            QString repeated;
            if (before.size() > 1 && reading::isKanji(before.back().unicode())) {
                const QString head = plainReading(before.chopped(1));
                if (!head.isEmpty() && prev->reading.startsWith(head) && prev->reading.size() > head.size())
                    repeated = prev->reading.mid(head.size());
            }
            if (repeated.isEmpty() && !before.isEmpty() && reading::isKanji(before.back().unicode()))
                repeated = before.size() == 1 ? prev->reading : pronounceAlone(before.right(1), nullptr);
            w.reading = repeated + pronounceAlone(w.surface.mid(1), nullptr);
            w.feature.clear();
            continue;
        }
        if (w.surface == u"町" && afterName) {
            // 町 after a name the dictionary does not hold: チョー, as most towns
            // and quarters are read, but マチ after one kanji read the Japanese
            // way (東町, 本町, 新町).
            w.reading =
                kunBeforeMachi.contains(prev->surface.back()) ? QStringLiteral("マチ") : QStringLiteral("チョー");
            continue;
        }
        if (w.surface == u"橋" && w.reading == u"キョー" && afterName) {
            w.reading = QStringLiteral("バシ");
            continue;
        }
        if (w.surface == u"口" && w.reading == u"クチ" && prev && prev->noun() && hasKanji(prev->surface)) {
            w.reading = QStringLiteral("グチ");
            continue;
        }
        // A kanji after a place or family name, read the Chinese way by the
        // dictionary, is the Japanese reading of place names: 浦本 ウラモト,
        // 武島 タケシマ, 所田 トコロダ, 赤坂上 アカサカウエ.
        if (prev && prev->properNoun() && w.surface.size() == 1 && !w.properNoun()) {
            static const struct
            {
                char16_t kanji;
                const char16_t *chinese, *japanese;
            } suffixes[] = {{u'本', u"ホン", u"モト"}, {u'島', u"トー", u"シマ"}, {u'田', u"デン", u"ダ"},
                            {u'水', u"スイ", u"ミズ"}, {u'門', u"モン", u"カド"}, {u'上', u"ジョー", u"ウエ"}};
            bool changed = false;
            for (const auto &x : suffixes)
                if (w.surface[0] == x.kanji && w.reading == x.chinese) {
                    w.reading = QString::fromUtf16(x.japanese);
                    changed = true;
                }
            if (changed)
                continue;
        }
        // 前 ending a name is マエ (曳舟前), ゼン only before a word (前市長).
        if (w.surface == u"前" && w.reading == u"ゼン" && prev && (!next || !next->noun())) {
            w.reading = QStringLiteral("マエ");
            continue;
        }
        if (w.surface == u"下" && w.reading == u"カ" && prev && prev->properNoun()) {
            w.reading = QStringLiteral("シタ");
            continue;
        }
        // A kanji before a name is the name's part: 中三田 ナカミタ, 上伊集院 カミイジューイン.
        if (next && next->properNoun() && w.surface.size() == 1) {
            if (w.surface == u"中" && w.reading == u"チュー")
                w.reading = QStringLiteral("ナカ");
            else if (w.surface == u"小" && w.reading == u"ショー")
                w.reading = QStringLiteral("コ");
            else if (w.surface == u"上" && (w.reading == u"ウエ" || w.reading == u"ジョー"))
                w.reading = QStringLiteral("カミ");
            else if (w.surface == u"下" && (w.reading == u"シタ" || w.reading == u"ゲ" || w.reading == u"カ"))
                w.reading = QStringLiteral("シモ");
        }
    }
}

namespace {

// A character of a name that the dictionary of place names may hold: kanji,
// and the kana written inside names (三ツ境, 七ヶ岳, 相ノ木).
bool isNameCharacter(char32_t c)
{
    return reading::isKanji(c) || c == U'ヶ' || c == U'ヵ' || c == U'ケ' || c == U'ノ' || c == U'ツ';
}

// The costs of the pieces a run of name words is read in, the fewest pieces
// winning. A name of the place dictionary wins over the same words read by
// the morphological dictionary where they hold a proper name or a word it
// does not know (塩山, 三重町), or where they are common words that the name
// puts together (中鈴 is no 中 and 鈴). A single common word (車内, 方面) and a
// number with its counter (一日) keep their reading unless the name is a
// station's: the place dictionary also holds a 車内 くるまうち and a 一日
// ひといち that an announcement does not mean.
constexpr double kStationCost = 0.95;
constexpr double kPlaceCost = 1.1;
constexpr double kCommonWordCost = 1.0;
constexpr double kNameWordCost = 1.2;

} // namespace

void KanaReader::readFromPlaceNames(std::vector<Word> &words) const
{
    const PlaceNames *places = placeNames();
    if (!places)
        return;
    const auto isNameWord = [](const Word &w) {
        if ((w.fixed && !w.kanjiNumber) || w.surface.isEmpty())
            return false;
        const QList<uint> chars = w.surface.toUcs4();
        return std::all_of(chars.begin(), chars.end(), [](uint c) { return isNameCharacter(c); });
    };
    // Runs of name words, from the end so that a run read anew leaves the indices before it as they are.
    for (size_t end = words.size(); end > 0;) {
        if (!isNameWord(words[end - 1])) {
            --end;
            continue;
        }
        size_t begin = end - 1;
        while (begin > 0 && isNameWord(words[begin - 1]) && !words[begin].spaceBefore)
            --begin;
        readRunFromPlaceNames(words, begin, end, *places);
        end = begin;
    }
}

void KanaReader::readRunFromPlaceNames(std::vector<Word> &words, size_t first, size_t last,
                                       const PlaceNames &places) const
{
    const auto isCommon = [](const Word &w) {
        return w.kanjiNumber || (!w.feature.isEmpty() && !w.properNoun() && !w.reading.isEmpty());
    };
    // best[k]: the cheapest reading of the words first .. first + k - 1.
    struct Step
    {
        double cost = std::numeric_limits<double>::infinity();
        size_t from = 0;
        QList<PlaceNames::Entry> entries; // empty: the word as it is read
    };
    const size_t count = last - first;
    std::vector<Step> best(count + 1);
    best[0].cost = 0;
    for (size_t k = 0; k < count; ++k) {
        if (!std::isfinite(best[k].cost))
            continue;
        const double here = best[k].cost;
        const Word &w = words[first + k];
        if (const double cost = here + (isCommon(w) ? kCommonWordCost : kNameWordCost); cost < best[k + 1].cost)
            best[k + 1] = {cost, k, {}};
        // Names of the place dictionary made of whole words, as long as some name of it starts so.
        QString name;
        bool anyName = false, anyNumber = false;
        for (size_t m = k; m < count; ++m) {
            const Word &part = words[first + m];
            name += part.surface;
            anyName = anyName || !isCommon(part);
            anyNumber = anyNumber || part.kanjiNumber || part.is(1, u"数");
            if (name.size() < 2)
                continue;
            PlaceNames::Match match = places.find(name);
            if (!match.prefix)
                break;
            const bool station = std::any_of(match.entries.begin(), match.entries.end(),
                                             [](const PlaceNames::Entry &e) { return e.station; });
            const bool wordsOfTheirOwn = m == k || anyNumber;
            if (match.entries.isEmpty() || (!anyName && wordsOfTheirOwn && !station))
                continue;
            const double cost = here + (station ? kStationCost : kPlaceCost);
            if (cost < best[m + 1].cost)
                best[m + 1] = {cost, k, std::move(match.entries)};
        }
    }
    std::vector<Word> read;
    for (size_t at = count; at > 0; at = best[at].from) {
        const Step &s = best[at];
        if (s.entries.isEmpty()) {
            read.push_back(words[first + s.from]);
            continue;
        }
        Word w;
        QString current;
        for (size_t k = s.from; k < at; ++k) {
            w.surface += words[first + k].surface;
            current += words[first + k].reading;
        }
        // A name found whole is a station's when the dictionary has a station
        // of that name; else, and for a name that is a part, the reading the
        // words already have when the place dictionary has it too; else a
        // station's; else that of a place that is also a family name; else the first.
        const bool whole = s.from == 0 && at == count;
        const PlaceNames::Entry *chosen = nullptr;
        for (const PlaceNames::Entry &e : s.entries)
            if (!chosen && whole && e.station)
                chosen = &e;
        for (const PlaceNames::Entry &e : s.entries)
            if (!chosen && reading::soundOf(e.kana) == reading::soundOf(current))
                chosen = &e;
        for (const PlaceNames::Entry &e : s.entries)
            if (!chosen && e.station)
                chosen = &e;
        for (const PlaceNames::Entry &e : s.entries)
            if (!chosen && e.familyName)
                chosen = &e;
        if (!chosen)
            chosen = &s.entries.front();
        w.reading = chosen->kana;
        w.fixed = true;
        w.spaceBefore = words[first + s.from].spaceBefore;
        read.push_back(w);
    }
    std::reverse(read.begin(), read.end());
    words.erase(words.begin() + qsizetype(first), words.begin() + qsizetype(last));
    words.insert(words.begin() + qsizetype(first), read.begin(), read.end());
}
