#include "core/sound/PlaceNames.h"

#include "core/sound/KanaReader.h"

#include <QFileInfo>
#include <QStringList>

#include <cstring>

namespace {

// The longest line read whole: the file's longest is some 400 bytes. A longer
// line is read as its start, which is enough to compare it, and ends a search.
constexpr qint64 kMaxLine = 1024;
// Below this span the search reads the lines one after the other, in one read.
constexpr qint64 kScanSpan = 4096;
// The lines of one name read at most: the file has a few dozen for the commonest.
constexpr int kMaxLinesOfName = 64;
// A file this small is checked line by line when opened; a larger one at sample points.
constexpr qint64 kCheckedWhole = 256 << 10;
constexpr int kSamplePoints = 64;

// a < b, byte by byte as unsigned values (the file's order).
bool less(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const int c = n > 0 ? std::memcmp(a.data(), b.data(), size_t(n)) : 0;
    return c < 0 || (c == 0 && a.size() < b.size());
}

bool isKana(QChar c)
{
    return (c >= u'ぁ' && c <= u'ゖ') || (c >= u'ァ' && c <= u'ヺ') || c == u'ー';
}

} // namespace

QString PlaceNames::findFile()
{
    for (const QString &path :
         {QStringLiteral("/usr/share/edict/enamdict"), QStringLiteral("/usr/local/share/edict/enamdict")})
        if (QFileInfo(path).isFile())
            return path;
    return QString();
}

bool PlaceNames::open(const QString &path)
{
    m_file.close();
    m_file.setFileName(path);
    // Unbuffered: every read is a few hundred bytes at a place of its own.
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    m_size = m_file.size();
    if (m_size <= 0 || !sorted()) {
        m_file.close();
        return false;
    }
    return true;
}

PlaceNames::Line PlaceNames::lineAt(qint64 offset) const
{
    Line line;
    if (offset < 0 || offset >= m_size || !m_file.seek(offset))
        return line;
    const QByteArray bytes = m_file.read(kMaxLine);
    const qsizetype newline = bytes.indexOf('\n');
    if (newline >= 0) {
        line.bytes = bytes.left(newline);
        line.next = offset + newline + 1;
    } else {
        line.bytes = bytes;
        line.next = offset + bytes.size() >= m_size ? m_size : -1;
    }
    return line;
}

qint64 PlaceNames::nextLineStart(qint64 offset) const
{
    if (offset <= 0)
        return 0;
    if (offset >= m_size || !m_file.seek(offset - 1))
        return m_size;
    const QByteArray bytes = m_file.read(kMaxLine);
    const qsizetype newline = bytes.indexOf('\n');
    if (newline >= 0)
        return offset + newline;
    return offset - 1 + bytes.size() >= m_size ? m_size : -1;
}

qint64 PlaceNames::lowerBound(const QByteArray &key) const
{
    // Every line that starts before lo is less than key, and the line at hi
    // (the end of the file at first) is not: the first line not less than key
    // starts in [lo, hi].
    qint64 lo = 0, hi = m_size;
    for (int step = 0; step < 64 && hi - lo > kScanSpan; ++step) {
        const qint64 start = nextLineStart(lo + (hi - lo) / 2);
        if (start < 0 || start >= hi)
            break; // one long line covers the second half: read the first
        const Line line = lineAt(start);
        if (less(line.bytes, key)) {
            if (line.next < 0)
                return -1;
            lo = line.next;
        } else {
            hi = start;
        }
    }
    if (lo >= hi || !m_file.seek(lo))
        return hi;
    const QByteArray span = m_file.read(std::min(hi - lo, kScanSpan + kMaxLine));
    qsizetype at = 0;
    while (at < span.size()) {
        const qsizetype newline = span.indexOf('\n', at);
        const QByteArrayView line = QByteArrayView(span).sliced(at, (newline < 0 ? span.size() : newline) - at);
        if (!less(line, key))
            return lo + at;
        if (newline < 0)
            break;
        at = newline + 1;
    }
    return lo + at >= hi ? hi : -1;
}

bool PlaceNames::sorted()
{
    QByteArray previous;
    const auto inOrder = [&previous](QByteArrayView line) {
        if (less(line, previous))
            return false;
        previous = line.toByteArray();
        return true;
    };
    if (m_size <= kCheckedWhole) {
        if (!m_file.seek(0))
            return false;
        const QByteArray all = m_file.read(m_size);
        int seen = 0;
        for (const QByteArray &line : all.split('\n')) {
            if (line.isEmpty())
                continue;
            if (!inOrder(line))
                return false;
            ++seen;
        }
        return seen > 0;
    }
    int seen = 0;
    for (int i = 0; i < kSamplePoints; ++i) {
        const qint64 start = nextLineStart(m_size / kSamplePoints * i);
        if (start < 0 || start >= m_size)
            continue;
        const Line line = lineAt(start);
        if (!inOrder(line.bytes))
            return false;
        seen += line.next >= 0 && !line.bytes.isEmpty();
    }
    // A file without lines to speak of is no dictionary.
    return seen >= kSamplePoints / 2;
}

QString PlaceNames::spoken(const QString &reading)
{
    QString out = reading::toKatakana(reading);
    static const QString bareVowels = QStringLiteral("アイウエオ");
    for (qsizetype i = 1; i < out.size(); ++i) {
        const QChar before = out[i - 1];
        // A vowel kana lengthens only a kana with a consonant, or a vowel that starts the name (えい エー).
        if (bareVowels.contains(before) && i - 1 > 0)
            continue;
        const char v = reading::vowelOf(before);
        // After ノ, う starts a word of its own far more often than it lengthens: ノウチ (の内), ノウエ (の上).
        if ((out[i] == u'ウ' && (v == 'o' || before == u'ュ') && before != u'ノ') || (out[i] == u'イ' && v == 'e'))
            out[i] = u'ー';
    }
    return out;
}

void PlaceNames::collect(qint64 offset, const QByteArray &key, bool asStation, QList<Entry> &out, bool *prefix) const
{
    for (int n = 0; n < kMaxLinesOfName && offset >= 0 && offset < m_size; ++n) {
        const Line line = lineAt(offset);
        if (!line.bytes.startsWith(key))
            return;
        if (prefix)
            *prefix = true;
        if (line.bytes.size() <= key.size() || line.bytes[key.size()] != ' ')
            return; // a longer name: the lines of the name itself came first
        offset = line.next;
        const std::optional<QString> text = m_euc.decode(line.bytes);
        if (!text)
            continue;
        // name [reading] /(kinds) gloss/(kinds) gloss/…, or name /(kinds) gloss/ for a name in kana
        const QString name = text->section(u' ', 0, 0);
        QString rest = text->mid(name.size() + 1);
        QString kana = name;
        if (rest.startsWith(u'[')) {
            const qsizetype close = rest.indexOf(u']');
            if (close < 0)
                continue;
            kana = rest.mid(1, close - 1);
            rest = rest.mid(close + 1);
        }
        if (kana.isEmpty() || !std::all_of(kana.begin(), kana.end(), isKana))
            continue;
        QStringList kinds;
        for (qsizetype open = rest.indexOf(u"/("); open >= 0; open = rest.indexOf(u"/(", open + 2)) {
            const qsizetype close = rest.indexOf(u')', open);
            if (close < 0)
                break;
            kinds += rest.mid(open + 2, close - open - 2).split(u',');
        }
        Entry e;
        e.familyName = kinds.contains(u"s");
        if (asStation) {
            // name + 駅: a station, read without its エキ
            if (!kinds.contains(u"st") || !kana.endsWith(u"えき") || kana.size() <= 2)
                continue;
            kana.chop(2);
            e.station = true;
        } else if (kinds.contains(u"st")) {
            e.station = true;
        } else if (!kinds.contains(u"p")) {
            continue; // a person, a company, a work: not a place
        }
        e.kana = spoken(kana);
        out.append(e);
    }
}

PlaceNames::Match PlaceNames::find(const QString &name) const
{
    Match m;
    if (!isOpen() || name.isEmpty())
        return m;
    const std::optional<QByteArray> key = m_euc.encode(name);
    if (!key || key->isEmpty())
        return m;
    collect(lowerBound(*key), *key, false, m.entries, &m.prefix);
    if (!m.prefix)
        return m;
    QList<Entry> stations;
    if (const std::optional<QByteArray> stationKey = m_euc.encode(name + u'駅'))
        collect(lowerBound(*stationKey), *stationKey, true, stations, nullptr);
    std::stable_partition(m.entries.begin(), m.entries.end(), [](const Entry &e) { return e.station; });
    m.entries = stations + m.entries;
    return m;
}
