#include "core/sound/NumberReading.h"

#include <QStringList>

namespace reading {
namespace {

const char16_t *const kDigit[10] = {u"ゼロ", u"イチ", u"ニ",   u"サン", u"ヨン",
                                    u"ゴ",   u"ロク", u"ナナ", u"ハチ", u"キュウ"};
const char16_t *const kHundreds[10] = {u"",         u"ヒャク",     u"ニヒャク",   u"サンビャク", u"ヨンヒャク",
                                       u"ゴヒャク", u"ロッピャク", u"ナナヒャク", u"ハッピャク", u"キュウヒャク"};
const char16_t *const kThousands[10] = {u"",       u"セン",     u"ニセン",   u"サンゼン", u"ヨンセン",
                                        u"ゴセン", u"ロクセン", u"ナナセン", u"ハッセン", u"キュウセン"};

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
    const int th = v / 1000, h = v / 100 % 10, t = v / 10 % 10, o = v % 10;
    if (th)
        words << (th == 1 && beforeUnit ? s(u"イッセン") : s(kThousands[th]));
    if (h)
        words << s(kHundreds[h]);
    if (t)
        words << (t == 1 ? s(u"ジュウ") : s(kDigit[t]) + s(u"ジュウ"));
    if (o)
        words << s(kDigit[o]);
}

QStringList numberWords(QStringView digits)
{
    QStringList words;
    const bool digitWise = digits.size() > 16 || (digits.size() > 1 && digits.front() == QLatin1Char('0'));
    if (digitWise) {
        for (QChar c : digits)
            words << s(kDigit[c.unicode() - '0']);
        return words;
    }
    const qint64 value = digits.toLongLong();
    if (value == 0)
        return {s(kDigit[0])};
    static const char16_t *const units[] = {u"チョウ", u"オク", u"マン", u""};
    qint64 scale = 1000000000000LL;
    for (int u = 0; u < 4; ++u, scale /= 10000) {
        const int group = int(value / scale % 10000);
        if (!group)
            continue;
        const bool hasUnit = units[u][0] != 0;
        appendGroup(words, group, hasUnit);
        if (!hasUnit)
            continue;
        if (u == 0 && !words.isEmpty()) {
            // イッチョウ, ハッチョウ, ジュッチョウ
            QString &last = words.last();
            if (last.endsWith(s(u"イチ")) || last.endsWith(s(u"ハチ")) || last.endsWith(s(u"ジュウ"))) {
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
    const char16_t *ending;
    const char16_t *replacement; // replaces the ending, the counter's reading included
};
struct Counter
{
    const char16_t *text;
    const char16_t *reading;
    Change changes[8];
};

const Counter kCounters[] = {
    {u"番線", u"バンセン", {}},
    {u"番地", u"バンチ", {}},
    {u"番", u"バン", {}},
    {u"号車", u"ゴウシャ", {}},
    {u"号", u"ゴウ", {}},
    {u"円", u"エン", {{u"ヨン", u"ヨエン"}}},
    {u"分",
     u"フン",
     {{u"イチ", u"イップン"},
      {u"ロク", u"ロップン"},
      {u"ハチ", u"ハップン"},
      {u"ジュウ", u"ジュップン"},
      {u"ャク", u"ャップン"},
      {u"ン", u"ンプン"}}},
    {u"時", u"ジ", {{u"ヨン", u"ヨジ"}, {u"ナナ", u"シチジ"}, {u"キュウ", u"クジ"}}},
    {u"丁目", u"チョウメ", {{u"イチ", u"イッチョウメ"}, {u"ハチ", u"ハッチョウメ"}, {u"ジュウ", u"ジュッチョウメ"}}},
    {u"回",
     u"カイ",
     {{u"イチ", u"イッカイ"},
      {u"ロク", u"ロッカイ"},
      {u"ハチ", u"ハッカイ"},
      {u"ジュウ", u"ジュッカイ"},
      {u"ャク", u"ャッカイ"}}},
    {u"歳", u"サイ", {{u"イチ", u"イッサイ"}, {u"ハチ", u"ハッサイ"}, {u"ジュウ", u"ジュッサイ"}}},
    {u"人", u"ニン", {{u"ヨン", u"ヨニン"}}},
};

QString withCounter(QStringList words, QStringView digits, const Counter &c)
{
    if (QStringView(c.text) == u"人" && (digits == u"1" || digits == u"2"))
        return digits == u"1" ? s(u"ヒトリ") : s(u"フタリ");
    QString &last = words.last();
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

NumberMatch readNumberAt(const QString &text, qsizetype pos)
{
    NumberMatch m;
    qsizetype end = pos;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    if (end == pos)
        return m;
    QString digits = text.mid(pos, end - pos);
    // Thousands groups: "1,000" and "12,345,678", each group of exactly three digits.
    while (end + 3 < text.size() && text[end] == QLatin1Char(',') && isDigit(text[end + 1]) && isDigit(text[end + 2]) &&
           isDigit(text[end + 3]) && (end + 4 >= text.size() || !isDigit(text[end + 4]))) {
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
