/*
 * Builds a hash from a kanji's code point to one katakana reading and answers lookups from it.
 * load() decodes the file line by line and hands each line to readingOfLine(), which sorts the
 * kana fields into Japanese, name and Chinese readings and keeps one. compoundForm() reshapes a
 * Japanese or name reading before it is stored, so reading() is a plain lookup that finds nothing
 * until a load has succeeded.
 */
#include "core/sound/KanjiReadings.h"

#include "core/sound/EucJp.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

constexpr qint64 kMaxFileBytes = 8 << 20;

bool isHiragana(QChar c)
{
    return c.unicode() >= 0x3041 && c.unicode() <= 0x3096;
}
bool isKatakana(QChar c)
{
    return c.unicode() >= 0x30A1 && c.unicode() <= 0x30FA;
}

QString hiraganaToKatakana(QString s)
{
    // The two kana blocks run in parallel 0x60 apart: ひ (0x3072) becomes ヒ (0x30D2). Characters
    // outside the hiragana range, ー among them, stay as they are.
    for (QChar &c : s)
        if (isHiragana(c))
            c = QChar(char16_t(c.unicode() + 0x60));
    return s;
}

// A field made of kana alone (a reading), with the okurigana dot and the
// prefix or suffix dash KANJIDIC writes.
bool isReadingField(const QString &f, bool (*kana)(QChar))
{
    if (f.isEmpty())
        return false;
    for (QChar c : f)
        if (!kana(c) && c != u'.' && c != u'-' && c != u'ー')
            return false;
    return true;
}

// ひ.く is ひき in a compound noun, た.べる is たべ, たか.い is たか.
QString compoundForm(const QString &kun)
{
    const qsizetype dot = kun.indexOf(u'.');
    if (dot < 0)
        return kun;
    const QString stem = kun.left(dot);
    QString okurigana = kun.mid(dot + 1);
    if (okurigana.isEmpty())
        return stem;
    const QChar last = okurigana.back();
    if (last == u'い' && okurigana.size() == 1)
        return stem;
    // The two strings are paired by position: the ending found at index u of uRow is replaced by
    // iRow[u], so both must keep the same length and order.
    static const QString uRow = QStringLiteral("くぐすつぬぶむるう"), iRow = QStringLiteral("きぎしちにびみりい");
    static const QString eiRow = QStringLiteral("えけげせぜてでねへべぺめれいきぎしじちにひびぴみり");
    const qsizetype u = uRow.indexOf(last);
    if (u < 0)
        return stem + okurigana;
    // A る after an え or い sound is dropped (た.べる gives たべ), otherwise it becomes り (あ.がる gives
    // あがり). When the okurigana is る alone, the sound before it is the stem's last kana, so み.る
    // gives み.
    if (last == u'る') {
        const QChar before = okurigana.size() > 1 ? okurigana[okurigana.size() - 2]
                             : stem.isEmpty()     ? QChar()
                                                  : stem.back();
        if (eiRow.contains(before)) {
            okurigana.chop(1);
            return stem + okurigana;
        }
    }
    okurigana.back() = iRow[u];
    return stem + okurigana;
}

} // namespace

QString KanjiReadings::findFile()
{
    for (const QString &path :
         {QStringLiteral("/usr/share/edict/kanjidic"), QStringLiteral("/usr/local/share/edict/kanjidic")})
        if (QFileInfo(path).isFile())
            return path;
    return QString();
}

QString KanjiReadings::readingOfLine(const QString &line)
{
    const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
    QString on, kun, name;
    bool names = false;
    // Field 0 is the kanji itself, so the search starts at 1. Codes and counts among the fields
    // fail both kana tests and fall through.
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QString &f = fields[i];
        // Meanings in braces follow the readings, so nothing after the first brace is looked at.
        if (f.startsWith(u'{'))
            break;
        if (f.size() == 2 && f[0] == u'T') {
            names = f[1] == u'1'; // T1: the readings used in names; T2: the radical's names
            if (f[1] != u'1')
                break;
            continue;
        }
        if (names) {
            if (name.isEmpty() && isReadingField(f, isHiragana) && !f.contains(u'-'))
                name = compoundForm(f);
        } else if (on.isEmpty() && isReadingField(f, isKatakana) && !f.contains(u'-')) {
            on = f;
        } else if (kun.isEmpty() && isReadingField(f, isHiragana) && !f.startsWith(u'-') && !f.endsWith(u'-')) {
            kun = compoundForm(f);
        }
    }
    const QString best = !kun.isEmpty() ? kun : !name.isEmpty() ? name : on;
    return hiraganaToKatakana(best);
}

bool KanjiReadings::load(const QString &path)
{
    // Cleared before the file is opened, so a failed load leaves no readings from an earlier one.
    m_readings.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxFileBytes)
        return false;
    const QByteArray bytes = f.read(kMaxFileBytes);
    EucJp euc;
    // Splitting before decoding cannot cut a character, as the bytes of a multibyte EUC-JP
    // character all have the high bit set.
    for (const QByteArray &raw : bytes.split('\n')) {
        if (raw.isEmpty() || raw.startsWith('#'))
            continue;
        const std::optional<QString> line = euc.decode(raw);
        if (!line)
            continue; // a line that is not EUC-JP is passed over
        // Two UTF-16 units are taken because a kanji outside the basic plane is a surrogate pair;
        // only the first code point is used.
        const QList<uint> ucs = line->left(2).toUcs4();
        if (ucs.isEmpty() || ucs[0] < 0x3400)
            continue;
        const QString r = readingOfLine(*line);
        if (!r.isEmpty())
            m_readings.insert(char32_t(ucs[0]), r);
    }
    return !m_readings.isEmpty();
}

QString KanjiReadings::reading(char32_t kanji) const
{
    return m_readings.value(kanji);
}
