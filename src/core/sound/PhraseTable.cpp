/*
 * Parses a tab-separated table of phrases and readings, from the shipped file or the user's own,
 * into lists keyed by a phrase's first character. parse checks and folds the lines and sorts each
 * list by length, and matchAt depends on that order: it takes the first hit as the longest. Errors
 * go to an optional list, and a faulty line does not stop the parsing.
 */
#include "core/sound/PhraseTable.h"

#include "core/platform/AppInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

constexpr qint64 kMaxTableBytes = 1 << 20;

// A reading holds katakana, the long-vowel mark and the punctuation that
// makes the voice pause; nothing the synthesiser could misread.
bool isReadingChar(QChar c)
{
    const char16_t u = c.unicode();
    // The middle dot, U+30FB, lies between the katakana range and the long-vowel mark and is not
    // accepted.
    return (u >= 0x30A1 && u <= 0x30FA) || u == 0x30FC || u == u'、' || u == u'。' || u == u' ';
}

} // namespace

PhraseTable PhraseTable::parse(const QString &text, const QString &name, QStringList *errors)
{
    PhraseTable table;
    QSet<QString> seen;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A byte order mark left in place would become part of the first phrase, or keep a leading
        // # from being seen as a comment.
        if (n == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        auto fail = [&](const QString &what) {
            if (errors)
                *errors << name + QLatin1Char(':') + QString::number(n + 1) + QStringLiteral(": ") + what;
        };
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 2) {
            fail(QStringLiteral("expected a phrase and its reading separated by one tab"));
            continue;
        }
        // Normalisation turns full-width Latin letters and half-width kana into their usual forms.
        // matchAt compares exactly, so the text it is given must be folded the same way, with
        // Latin words in upper case.
        QString phrase = fields[0].trimmed().normalized(QString::NormalizationForm_KC);
        // A Latin word is matched whatever its letter case (Kyoto, KYOTO).
        if (std::all_of(phrase.begin(), phrase.end(), [](QChar c) { return c.isLetter() && c.unicode() < 0x80; }))
            phrase = phrase.toUpper();
        const QString reading = fields[1].trimmed();
        if (phrase.isEmpty() || reading.isEmpty()) {
            fail(QStringLiteral("empty phrase or reading"));
            continue;
        }
        if (!std::all_of(reading.begin(), reading.end(), isReadingChar)) {
            fail(QStringLiteral("the reading must be written in katakana"));
            continue;
        }
        // Checked after folding, so Kyoto and KYOTO count as the same phrase; the first one stays.
        if (seen.contains(phrase)) {
            fail(QStringLiteral("phrase listed twice: ") + phrase);
            continue;
        }
        seen.insert(phrase);
        table.m_byFirst[phrase.front()].append({phrase, reading});
        ++table.m_count;
    }
    for (auto &list : table.m_byFirst)
        std::stable_sort(list.begin(), list.end(),
                         [](const Entry &a, const Entry &b) { return a.phrase.size() > b.phrase.size(); });
    return table;
}

PhraseTable PhraseTable::load(const QString &path, QStringList *errors)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (errors)
            *errors << path + QStringLiteral(": cannot be opened");
        return {};
    }
    if (f.size() > kMaxTableBytes) {
        if (errors)
            *errors << path + QStringLiteral(": too large for a table of readings");
        return {};
    }
    // The cap on the read holds even if the file grows after its size was taken.
    return parse(QString::fromUtf8(f.read(kMaxTableBytes)), path, errors);
}

QString PhraseTable::shippedPath()
{
    return appinfo::findDataFile(QStringLiteral("speech/readings.tsv"));
}

QString PhraseTable::userPath()
{
    return QDir(appinfo::userConfigDir()).filePath(QStringLiteral("readings.tsv"));
}

PhraseTable PhraseTable::user(QStringList *errors)
{
    const QString path = userPath();
    // Tested here because load would report a missing file as an error.
    if (!QFileInfo::exists(path))
        return {};
    return load(path, errors);
}

PhraseTable PhraseTable::shipped(QStringList *errors)
{
    const QString path = shippedPath();
    if (path.isEmpty()) {
        if (errors)
            *errors << QStringLiteral("speech/readings.tsv: not found among the shipped files");
        return {};
    }
    return load(path, errors);
}

qsizetype PhraseTable::matchAt(const QString &text, qsizetype pos, QString *reading) const
{
    if (pos < 0 || pos >= text.size())
        return 0;
    const auto it = m_byFirst.constFind(text[pos]);
    if (it == m_byFirst.constEnd())
        return 0;
    const QStringView rest = QStringView(text).mid(pos);
    // With お降りの方 and お降り both listed, the longer one is tried first and 5 is returned. reading is
    // left untouched when nothing matches.
    for (const Entry &e : *it) {
        if (rest.startsWith(e.phrase)) {
            if (reading)
                *reading = e.reading;
            return e.phrase.size();
        }
    }
    return 0;
}

QList<PhraseTable::Entry> PhraseTable::entries() const
{
    QList<Entry> out;
    // Across first characters the order is that of the hash, which is not fixed; under one
    // character the longest phrase comes first.
    for (const auto &list : m_byFirst)
        out += list;
    return out;
}
