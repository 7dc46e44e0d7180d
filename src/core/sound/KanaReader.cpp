#include "core/sound/KanaReader.h"

#include "core/sound/NumberReading.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

#include <mecab.h>

#include <vector>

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

} // namespace

QString speakable(const QString &katakana)
{
    QString out;
    out.reserve(katakana.size());
    for (char32_t c : katakana.toUcs4()) {
        const bool kana = c >= 0x30A1 && c <= 0x30FA;
        if (const char16_t *word = symbolWord(c)) {
            out += QString::fromUtf16(word);
        } else if (c == u'.' || c == u'/' || c == u'*' || c == u'#' || c == u'@' || c == u'\\') {
            out += u' ';          // "No.1", "JR.駅前": between kana a dot makes the voice spell them
        } else if (c == 0x30F6) { // ヶ
            out += u'ガ';
        } else if (c == 0x30F5) { // ヵ
            out += u'カ';
        } else if (kana || c == 0x30FC || (c >= 0x20 && c < 0x7F) || c == u'、' || c == u'。' ||
                   (c >= 0x300C && c <= 0x300F)) {
            out += QString::fromUcs4(&c, 1);
        } else if (c == 0x30FB) { // ・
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
        } else if (QChar::script(c) == QChar::Script_Latin && QChar::isLetter(c)) {
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

} // namespace reading

namespace {

// An announcement is a sentence or two; a longer text is cut here so that a
// stray huge line cannot hold the program.
constexpr qsizetype kMaxChars = 2000;

struct Span
{
    qsizetype begin, end; // bytes of the UTF-8 sentence
    QString reading;
};

struct Node
{
    qsizetype begin, end; // bytes
    bool spaceBefore;
    QString surface;
    QStringList feature;
};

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

} // namespace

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

QString KanaReader::pronounceAlone(const QString &word) const
{
    QString out;
    for (char32_t c : word.toUcs4()) {
        const QString ch = QString::fromUcs4(&c, 1);
        if (!reading::isKanji(c)) {
            out += ch;
            continue;
        }
        const QByteArray utf8 = ch.toUtf8();
        const mecab_node_t *n =
            m_tagger ? mecab_sparse_tonode2(m_tagger, utf8.constData(), size_t(utf8.size())) : nullptr;
        for (; n; n = n->next) {
            if (n->stat != MECAB_NOR_NODE)
                continue;
            if (qsizetype(n->length) == utf8.size())
                out += pronunciation(QString::fromUtf8(n->feature).split(QLatin1Char(',')));
            break;
        }
    }
    return out;
}

QString KanaReader::toKana(const QString &input) const
{
    QString text = input.left(kMaxChars).normalized(QString::NormalizationForm_KC);
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');

    // The phrases of the table and the numbers, in characters first.
    struct CharSpan
    {
        qsizetype begin, end;
        QString reading;
    };
    QList<CharSpan> charSpans;
    for (qsizetype i = 0; i < text.size();) {
        QString r;
        qsizetype n = m_table.matchAt(text, i, &r);
        if (n == 0) {
            const reading::NumberMatch m = reading::readNumberAt(text, i);
            n = m.length;
            r = m.reading;
        }
        if (n > 0) {
            charSpans.append({i, i + n, r});
            i += n;
        } else {
            ++i;
        }
    }

    QString out;
    if (!m_tagger) {
        qsizetype i = 0;
        for (const CharSpan &s : charSpans) {
            out += text.mid(i, s.begin - i) + s.reading;
            i = s.end;
        }
        out += text.mid(i);
        return reading::speakable(reading::toKatakana(out));
    }

    const QByteArray utf8 = text.toUtf8();
    QList<Span> spans;
    for (const CharSpan &s : charSpans)
        spans.append({QStringView(text).left(s.begin).toUtf8().size(), QStringView(text).left(s.end).toUtf8().size(),
                      s.reading});

    mecab_lattice_clear(m_lattice);
    mecab_lattice_set_sentence2(m_lattice, utf8.constData(), size_t(utf8.size()));
    // The table's phrases and the numbers stay whole tokens, so that the words
    // around them are still read in their context (１２３番 is バン).
    for (const Span &s : spans)
        for (qsizetype pos : {s.begin, s.end})
            if (pos > 0 && pos < utf8.size())
                mecab_lattice_set_boundary_constraint(m_lattice, size_t(pos), MECAB_TOKEN_BOUNDARY);
    std::vector<Node> nodes;
    if (mecab_parse_lattice(m_tagger, m_lattice)) {
        for (const mecab_node_t *n = mecab_lattice_get_bos_node(m_lattice); n; n = n->next) {
            if (n->stat != MECAB_NOR_NODE && n->stat != MECAB_UNK_NODE)
                continue;
            const qsizetype begin = n->surface - utf8.constData();
            nodes.push_back(
                {begin, begin + n->length, n->rlength > n->length, QString::fromUtf8(n->surface, n->length),
                 n->stat == MECAB_NOR_NODE ? QString::fromUtf8(n->feature).split(QLatin1Char(',')) : QStringList()});
        }
    }

    std::vector<bool> spoken(size_t(spans.size()), false);
    qsizetype si = 0;
    for (const Node &node : nodes) {
        if (node.spaceBefore && !out.isEmpty())
            out += QLatin1Char(' ');
        while (si < spans.size() && spans[si].end <= node.begin) {
            if (!spoken[size_t(si)])
                out += spans[si].reading;
            ++si;
        }
        if (si < spans.size() && spans[si].begin < node.end && node.begin < spans[si].end) {
            if (!spoken[size_t(si)])
                out += spans[si].reading;
            spoken[size_t(si)] = true;
            continue;
        }
        const QString p = pronunciation(node.feature);
        if (!p.isEmpty())
            out += p;
        else if (hasKanji(node.surface))
            out += pronounceAlone(node.surface);
        else
            out += node.surface;
    }
    for (; si < spans.size(); ++si)
        if (!spoken[size_t(si)])
            out += spans[si].reading;
    return reading::speakable(reading::toKatakana(out));
}
