/*
 * Turns a run of ASCII letters into katakana, either as romaji or as letter names. latinWordAt()
 * measures the run, and readLatinWord() chooses: it tries romajiToKana() for words that may be
 * Japanese and falls back on letterNames() when that returns an empty string. The romaji reading
 * scans left to right against a table of syllables, and a single part that does not fit rejects
 * the whole word. No state is kept between calls.
 */
#include "core/sound/LatinReading.h"

#include <QStringList>

namespace reading {
namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Indexed by the capital letter's distance from A, so the order must stay A to Z.
const char16_t *const kLetterNames[26] = {
    u"エー",   u"ビー",   u"シー", u"ディー", u"イー",       u"エフ",     u"ジー", u"エイチ", u"アイ",
    u"ジェイ", u"ケー",   u"エル", u"エム",   u"エヌ",       u"オー",     u"ピー", u"キュー", u"アール",
    u"エス",   u"ティー", u"ユー", u"ブイ",   u"ダブリュー", u"エックス", u"ワイ", u"ゼット"};

// The kana of the syllables, by consonant (row) and vowel (a i u e o); "" where
// Hepburn writes the syllable otherwise (si is shi, tu is tsu).
struct Row
{
    const char *consonant;
    const char16_t *kana[5];
};

// Rows are matched by exact consonant, so their order does not matter, but a consonant longer than
// two letters would also need a higher starting length in romajiToKana().
const Row kRows[] = {
    {"", {u"ア", u"イ", u"ウ", u"エ", u"オ"}},
    {"k", {u"カ", u"キ", u"ク", u"ケ", u"コ"}},
    {"g", {u"ガ", u"ギ", u"グ", u"ゲ", u"ゴ"}},
    {"s", {u"サ", u"", u"ス", u"セ", u"ソ"}},
    {"z", {u"ザ", u"", u"ズ", u"ゼ", u"ゾ"}},
    {"t", {u"タ", u"", u"", u"テ", u"ト"}},
    {"d", {u"ダ", u"", u"", u"デ", u"ド"}},
    {"n", {u"ナ", u"ニ", u"ヌ", u"ネ", u"ノ"}},
    {"h", {u"ハ", u"ヒ", u"", u"ヘ", u"ホ"}},
    {"b", {u"バ", u"ビ", u"ブ", u"ベ", u"ボ"}},
    {"p", {u"パ", u"ピ", u"プ", u"ペ", u"ポ"}},
    {"m", {u"マ", u"ミ", u"ム", u"メ", u"モ"}},
    {"y", {u"ヤ", u"", u"ユ", u"", u"ヨ"}},
    {"r", {u"ラ", u"リ", u"ル", u"レ", u"ロ"}},
    {"w", {u"ワ", u"", u"", u"", u"オ"}},
    {"f", {u"ファ", u"フィ", u"フ", u"フェ", u"フォ"}},
    {"sh", {u"シャ", u"シ", u"シュ", u"シェ", u"ショ"}},
    {"ch", {u"チャ", u"チ", u"チュ", u"チェ", u"チョ"}},
    {"j", {u"ジャ", u"ジ", u"ジュ", u"ジェ", u"ジョ"}},
    {"ts", {u"", u"", u"ツ", u"", u""}},
    {"ky", {u"キャ", u"", u"キュ", u"", u"キョ"}},
    {"gy", {u"ギャ", u"", u"ギュ", u"", u"ギョ"}},
    {"ny", {u"ニャ", u"", u"ニュ", u"", u"ニョ"}},
    {"hy", {u"ヒャ", u"", u"ヒュ", u"", u"ヒョ"}},
    {"by", {u"ビャ", u"", u"ビュ", u"", u"ビョ"}},
    {"py", {u"ピャ", u"", u"ピュ", u"", u"ピョ"}},
    {"my", {u"ミャ", u"", u"ミュ", u"", u"ミョ"}},
    {"ry", {u"リャ", u"", u"リュ", u"", u"リョ"}},
};

// Knows lower case only, which is why romajiToKana() lowers the word first. The result is the
// column in Row::kana, and -1 doubles as the test for a consonant.
int vowelIndex(QChar c)
{
    switch (c.unicode()) {
    case u'a':
        return 0;
    case u'i':
        return 1;
    case u'u':
        return 2;
    case u'e':
        return 3;
    case u'o':
        return 4;
    default:
        return -1;
    }
}

} // namespace

qsizetype latinWordAt(const QString &text, qsizetype pos)
{
    qsizetype end = pos;
    while (end < text.size() && isAsciiLetter(text[end]))
        ++end;
    return end - pos;
}

QString letterNames(QStringView word)
{
    QString out;
    // The letter test also keeps the table index within 0 to 25; other characters add nothing.
    for (QChar c : word)
        if (isAsciiLetter(c))
            out += QString::fromUtf16(kLetterNames[c.toUpper().unicode() - u'A']);
    return out;
}

QString romajiToKana(QStringView word)
{
    const QString w = word.toString().toLower();
    QString out;
    qsizetype i = 0;
    while (i < w.size()) {
        const QChar c = w[i];
        // A doubled consonant is the small ツ (Sapporo, Hatchobori); n before a
        // consonant or at the end, and m before b, p or m, is ン.
        if (i + 1 < w.size() && vowelIndex(c) < 0 && c != u'n' && (w[i + 1] == c || (c == u't' && w[i + 1] == u'c'))) {
            // Only the first of the two letters is consumed, so the second still opens its
            // syllable: Sapporo gives サ, ッ, ポ, ロ.
            out += u'ッ';
            ++i;
            continue;
        }
        // An n before a vowel or y is left for the table, so "nya" stays ニャ, while Shinjuku gives
        // シ, ン, ジュ, ク.
        if ((c == u'n' && (i + 1 == w.size() || (vowelIndex(w[i + 1]) < 0 && w[i + 1] != u'y'))) ||
            (c == u'm' && i + 1 < w.size() && (w[i + 1] == u'b' || w[i + 1] == u'p' || w[i + 1] == u'm'))) {
            out += u'ン';
            ++i;
            continue;
        }
        bool matched = false;
        // The longest consonant first: "sh" before "s", "ky" before "k".
        for (int len = 2; len >= 0 && !matched; --len) {
            if (i + len >= w.size())
                continue;
            const int v = vowelIndex(w[i + len]);
            if (v < 0)
                continue;
            const QString consonant = w.mid(i, len);
            for (const Row &row : kRows) {
                // An empty table entry counts as no match, so "si" is refused rather than read as
                // nothing.
                if (consonant != QLatin1String(row.consonant) || !row.kana[v][0])
                    continue;
                out += QString::fromUtf16(row.kana[v]);
                i += len + 1;
                matched = true;
                break;
            }
        }
        // Half a reading is never returned: "street" fails at its first s, and the caller then
        // spells the word out.
        if (!matched)
            return QString();
    }
    return out;
}

QString readLatinWord(QStringView word)
{
    bool allCapitals = true;
    for (QChar c : word)
        allCapitals = allCapitals && c.isUpper();
    // JR, NHK, JA: an abbreviation, even where its letters spell a syllable.
    if (word.size() >= 4 || !allCapitals) {
        const QString kana = romajiToKana(word);
        if (!kana.isEmpty())
            return kana;
    }
    return letterNames(word);
}

} // namespace reading
