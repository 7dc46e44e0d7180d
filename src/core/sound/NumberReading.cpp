/*
 * Turns a number found in a text, in ASCII digits or kanji, into katakana words and fuses a
 * following counter with the last of them. readNumberAt measures the number, numberWords splits
 * its digits into words, and withCounter changes the last word as the counter's table row asks.
 * Sound changes are found by comparing kana, so a word respelled in the digit tables must be
 * respelled in the counter table too.
 */
#include "core/sound/NumberReading.h"

#include <QStringList>

namespace reading {
namespace {

const char16_t *const kDigit[10] = {u"ゼロ", u"イチ", u"ニ",   u"サン", u"ヨン",
                                    u"ゴ",   u"ロク", u"ナナ", u"ハチ", u"キュー"};
const char16_t *const kHundreds[10] = {u"",         u"ヒャク",     u"ニヒャク",   u"サンビャク", u"ヨンヒャク",
                                       u"ゴヒャク", u"ロッピャク", u"ナナヒャク", u"ハッピャク", u"キューヒャク"};
const char16_t *const kThousands[10] = {u"",       u"セン",     u"ニセン",   u"サンゼン", u"ヨンセン",
                                        u"ゴセン", u"ロクセン", u"ナナセン", u"ハッセン", u"キューセン"};

QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The words of 1..9999; before a unit (マン, オク, チョウ) a lone thousand is イッセン.
void appendGroup(QStringList &words, int v, bool beforeUnit)
{
    // 3805 splits into 3, 8, 0 and 5 and gives サンゼン, ハッピャク, ゴ; a zero digit adds no word. v must
    // stay below 10000, or th would run past the end of kThousands.
    const int th = v / 1000, h = v / 100 % 10, t = v / 10 % 10, o = v % 10;
    if (th)
        words << (th == 1 && beforeUnit ? s(u"イッセン") : s(kThousands[th]));
    if (h)
        words << s(kHundreds[h]);
    // A single ten is plain ジュー. Larger tens form one list entry, ニジュー, so that a counter's ジュー
    // ending still matches the last word: 20分 becomes ニジュップン.
    if (t)
        words << (t == 1 ? s(u"ジュー") : s(kDigit[t]) + s(u"ジュー"));
    if (o)
        words << s(kDigit[o]);
}

// Expects ASCII digits, since they index kDigit directly. The list has at least one word, which
// withCounter relies on; an empty run converts to 0 and gives ゼロ.
QStringList numberWords(QStringView digits)
{
    QStringList words;
    // Sixteen digits are the most that four groups of four can hold, the top group then being at
    // most 9999. The size test lets a lone 0 through to the value path.
    const bool digitWise = digits.size() > 16 || (digits.size() > 1 && digits.front() == QLatin1Char('0'));
    if (digitWise) {
        for (QChar c : digits)
            words << s(kDigit[c.unicode() - '0']);
        return words;
    }
    const qint64 value = digits.toLongLong();
    if (value == 0)
        return {s(kDigit[0])};
    static const char16_t *const units[] = {u"チョー", u"オク", u"マン", u""};
    qint64 scale = 1000000000000LL;
    // Goes from the highest group down: 12345678 has nothing at 10^12 and 10^8, then 1234 before
    // マン and 5678 at the end. An empty group is skipped together with its unit.
    for (int u = 0; u < 4; ++u, scale /= 10000) {
        const int group = int(value / scale % 10000);
        if (!group)
            continue;
        const bool hasUnit = units[u][0] != 0;
        appendGroup(words, group, hasUnit);
        if (!hasUnit)
            continue;
        if (u == 0 && !words.isEmpty()) {
            // イッチョー, ハッチョー, ジュッチョー
            QString &last = words.last();
            if (last.endsWith(s(u"イチ")) || last.endsWith(s(u"ハチ")) || last.endsWith(s(u"ジュー"))) {
                // The final kana gives way to ッ: イチ becomes イッ, ジュー becomes ジュッ. Before the other
                // units the word stays whole, as in イチマン.
                last.chop(1);
                last += s(u"ッ");
            }
        }
        words << s(units[u]);
    }
    return words;
}

// A counter and how the number's last word changes before it.
struct Change
{
    // Null in the unused entries, which the initialiser leaves zeroed; withCounter stops at the
    // first one.
    const char16_t *ending;
    const char16_t *replacement; // replaces the ending, the counter's reading included
};
struct Counter
{
    const char16_t *text;
    const char16_t *reading;
    Change changes[8];
};

// The first row whose text matches is taken, so a longer counter must stand before one it begins
// with: with 番 ahead of 番線, 3番線 would be read サンバン and 線 left behind.
const Counter kCounters[] = {
    {u"番線", u"バンセン", {}},
    {u"番地", u"バンチ", {}},
    {u"番", u"バン", {}},
    {u"号車", u"ゴーシャ", {}},
    {u"号線", u"ゴーセン", {}},
    {u"号館", u"ゴーカン", {}},
    {u"号", u"ゴー", {}},
    // The streets of a grid town: 北4条 キタヨジョー, 9条 クジョー.
    {u"条", u"ジョー", {{u"ヨン", u"ヨジョー"}, {u"ナナ", u"シチジョー"}, {u"キュー", u"クジョー"}}},
    {u"円", u"エン", {{u"ヨン", u"ヨエン"}}},
    {u"分",
     u"フン",
     {{u"イチ", u"イップン"},
      {u"ロク", u"ロップン"},
      {u"ハチ", u"ハップン"},
      {u"ジュー", u"ジュップン"},
      {u"ャク", u"ャップン"},
      {u"ン", u"ンプン"}}},
    {u"時", u"ジ", {{u"ヨン", u"ヨジ"}, {u"ナナ", u"シチジ"}, {u"キュー", u"クジ"}}},
    {u"丁目", u"チョーメ", {{u"イチ", u"イッチョーメ"}, {u"ハチ", u"ハッチョーメ"}, {u"ジュー", u"ジュッチョーメ"}}},
    {u"回",
     u"カイ",
     {{u"イチ", u"イッカイ"},
      {u"ロク", u"ロッカイ"},
      {u"ハチ", u"ハッカイ"},
      {u"ジュー", u"ジュッカイ"},
      {u"ャク", u"ャッカイ"}}},
    {u"歳", u"サイ", {{u"イチ", u"イッサイ"}, {u"ハチ", u"ハッサイ"}, {u"ジュー", u"ジュッサイ"}}},
    {u"人", u"ニン", {{u"ヨン", u"ヨニン"}}},
};

QString withCounter(QStringList words, QStringView digits, const Counter &c)
{
    // Compares all the digits, not the last word, so that 11人 stays ジューイチニン.
    if (QStringView(c.text) == u"人" && (digits == u"1" || digits == u"2"))
        return digits == u"1" ? s(u"ヒトリ") : s(u"フタリ");
    QString &last = words.last();
    // The first matching ending wins, and its replacement already holds the counter, hence the
    // early return. 14時 has the words ジュー and ヨン; ヨン becomes ヨジ, giving ジューヨジ.
    for (const Change &ch : c.changes) {
        if (!ch.ending)
            break;
        if (last.endsWith(s(ch.ending))) {
            last.chop(QStringView(ch.ending).size());
            last += s(ch.replacement);
            return words.join(QString());
        }
    }
    return words.join(QString()) + s(c.reading);
}

} // namespace

QString numberToKana(QStringView digits)
{
    for (QChar c : digits)
        if (!isDigit(c))
            return QString();
    return numberWords(digits).join(QString());
}

namespace {

int kanjiDigit(QChar c)
{
    static const QString digits = QStringLiteral("〇一二三四五六七八九");
    return int(digits.indexOf(c));
}

// A number in kanji (三, 十二, 二十八, 百五): its value, or -1 when none starts
// at pos; end is where it stops.
qint64 kanjiNumberAt(const QString &text, qsizetype pos, qsizetype *end)
{
    // digit holds a kanji digit still waiting for its unit, or -1. In 二十八, 二 waits, 十 adds 2 × 10
    // and clears it, and 八 is left to be added at the end: 28.
    qint64 value = 0, digit = -1;
    qsizetype i = pos;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        const int d = kanjiDigit(c);
        if (d >= 0) {
            if (digit >= 0)
                return -1; // 一〇 and 二三 are not how a counted number is written
            digit = d;
            continue;
        }
        const int unit = c == u'十' ? 10 : c == u'百' ? 100 : c == u'千' ? 1000 : 0;
        if (!unit)
            break;
        value += (digit < 0 ? 1 : digit) * unit;
        digit = -1;
    }
    if (i == pos)
        return -1;
    *end = i;
    return value + (digit < 0 ? 0 : digit);
}

// The counters after which a number in kanji is read as a number: in 三田 or
// 九十九里 the kanji are a name.
bool countsInKanji(QStringView counter)
{
    return counter == u"丁目" || counter == u"番" || counter == u"番地" || counter == u"番線" || counter == u"号" ||
           counter == u"号車" || counter == u"号線" || counter == u"号館" || counter == u"条";
}

} // namespace

NumberMatch readNumberAt(const QString &text, qsizetype pos)
{
    NumberMatch m;
    qsizetype end = pos;
    // A kanji number opens with 一 to 九 or 十. Text starting with 〇, 百 or 千 goes on to the digit
    // path, which finds no digit and returns length 0.
    if (pos < text.size() && (kanjiDigit(text[pos]) > 0 || text[pos] == u'十')) {
        const qint64 value = kanjiNumberAt(text, pos, &end);
        if (value <= 0)
            return m;
        const QString digits = QString::number(value);
        for (const Counter &c : kCounters) {
            if (!QStringView(text).mid(end).startsWith(QStringView(c.text)) || !countsInKanji(c.text))
                continue;
            m.length = end - pos + QStringView(c.text).size();
            // The streets of the old capitals: 四条 シジョー, 七条 シチジョー, 九条 クジョー.
            if (end - pos == 1 && QStringView(c.text) == u"条" && (value == 4 || value == 7 || value == 9))
                m.reading = s(value == 4 ? u"シジョー" : value == 7 ? u"シチジョー" : u"クジョー");
            else
                m.reading = withCounter(numberWords(digits), digits, c);
            return m;
        }
        return m;
    }
    while (end < text.size() && isDigit(text[end]))
        ++end;
    if (end == pos)
        return m;
    QString digits = text.mid(pos, end - pos);
    // Thousands groups: "1,000" and "12,345,678", each group of exactly three digits.
    while (end + 3 < text.size() && text[end] == QLatin1Char(',') && isDigit(text[end + 1]) && isDigit(text[end + 2]) &&
           isDigit(text[end + 3]) && (end + 4 >= text.size() || !isDigit(text[end + 4]))) {
        // The commas are dropped, so 1,000 reaches numberWords as 1000. In 1,0000 the fourth digit
        // after the comma stops the loop and just the 1 is read.
        digits += text.mid(end + 1, 3);
        end += 4;
    }
    QStringList words = numberWords(digits);
    // A fraction: "1.5" is read イチテンゴ, its digits one by one.
    if (end + 1 < text.size() && text[end] == QLatin1Char('.') && isDigit(text[end + 1])) {
        words << s(u"テン");
        ++end;
        while (end < text.size() && isDigit(text[end]))
            words << s(kDigit[text[end++].unicode() - '0']);
        // Returns before the counters are tried: in 1.5時 the length is 3 and 時 stays in the text.
        m.length = end - pos;
        m.reading = words.join(QString());
        return m;
    }
    for (const Counter &c : kCounters) {
        if (QStringView(text).mid(end).startsWith(QStringView(c.text))) {
            m.length = end - pos + QStringView(c.text).size();
            m.reading = withCounter(words, digits, c);
            return m;
        }
    }
    m.length = end - pos;
    m.reading = words.join(QString());
    return m;
}

} // namespace reading
