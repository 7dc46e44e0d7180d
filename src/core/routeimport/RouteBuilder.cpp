/*
 * Fills stop records from stops and a fare lookup, and builds and checks the texts that go with
 * them. build collects missing fares instead of failing, so the caller decides what a gap means.
 * The checks return an explanation, or an empty string when there is no fault, and
 * announcementFault adds its own rules before handing over to encodingFault.
 */
#include "core/routeimport/RouteBuilder.h"

#include "core/platform/ShiftJis.h"
#include "core/route/FareFile.h"

namespace routebuilder {

Built build(const std::vector<Stop> &stops, const FareLookup &fare)
{
    Built out;
    const int n = int(stops.size());
    out.records.resize(n);
    for (int i = 0; i < n; ++i) {
        StopRecord &r = out.records[i];
        r.name = stops[size_t(i)].name;
        r.ticketNumber = static_cast<qint16>(stops[size_t(i)].ticket);
        r.data(kStepSoundColumn) = stops[size_t(i)].stepSound;
        r.data(kDistanceColumn) = stops[size_t(i)].distance;
    }
    for (int k = 1; k <= kFareCells; ++k) {
        int first = 0;
        while (first < n && stops[size_t(first)].ticket != k)
            ++first;
        if (first == n)
            continue; // never issued: 0 all along
        // Only the first unbroken run counts as taking the ticket. With tickets 1, 1, 2, 1, ticket
        // 1 gets −1 at stops 0 and 1 and is priced at 2 and 3, although stop 3 is back in its
        // zone.
        int runEnd = first;
        while (runEnd + 1 < n && stops[size_t(runEnd + 1)].ticket == k)
            ++runEnd;
        for (int i = first; i <= runEnd; ++i)
            out.records[i].data(k) = -1;
        for (int i = runEnd + 1; i < n; ++i) {
            const std::optional<int> price = fare(k, i);
            if (price) {
                out.records[i].data(k) = static_cast<qint16>(*price);
                ++out.faresFound;
            } else {
                out.missing.push_back({k, i});
            }
        }
    }
    return out;
}

QList<TapeEntry> announcements(const QStringList &names, const QStringList &readings)
{
    QList<TapeEntry> out;
    for (qsizetype i = 1; i < names.size(); ++i) {
        // value gives an empty string past the end, so readings may be shorter than names.
        const QString reading = readings.value(i);
        TapeEntry e;
        e.text = QStringLiteral("次は、") + (reading.isEmpty() ? names[i] : reading) + QStringLiteral("です。");
        e.stepFlag = 1;
        e.soundFlag = 1;
        out.append(e);
    }
    return out;
}

QString encodingFault(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        // A surrogate pair is tested as one character, since neither half can be encoded alone.
        const qsizetype len = (name[i].isHighSurrogate() && i + 1 < name.size()) ? 2 : 1;
        const QString ch = name.mid(i, len);
        // U+FFFD is refused outright, as it stands for input that could not be decoded.
        if (ch == QStringView(u"\uFFFD") || !sjis::canEncode(ch))
            return QStringLiteral("code page 932 cannot hold the character \"%1\" (U+%2)")
                .arg(ch)
                .arg(ch.toUcs4().value(0), 4, 16, QLatin1Char('0'));
        i += len - 1;
    }
    if (sjis::fromUnicode(name).size() > farefile::kMaxNameBytes)
        return QStringLiteral("the text is longer than the 65535 bytes a name can hold in Shift-JIS");
    return QString();
}

QString announcementFault(const QString &text)
{
    if (text.contains(u'"'))
        return QStringLiteral("an announcement cannot hold a double quote (\"): its text ends at the first one");
    if (text.contains(u'\n') || text.contains(u'\r'))
        return QStringLiteral("an announcement cannot hold a line break: the file has one announcement a line");
    return encodingFault(text);
}

QString unpairedHalfWidth(const QString &name)
{
    const QByteArray bytes = sjis::fromUnicode(name);
    qsizetype p = 0;
    qsizetype lastSingle = -1;
    while (p < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[p]);
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (!lead || p + 1 >= bytes.size()) {
            lastSingle = p++;
            continue;
        }
        // Pairs must start at even offsets. In "a駅" the pair starts at 1 and is reported; in "ab駅"
        // it starts at 2 and is whole. The first pair at an odd offset directly follows a single
        // byte, so lastSingle is set here.
        if (p % 2 == 1) {
            const QString single = sjis::toUnicode(bytes.mid(lastSingle, 1));
            const QString next = sjis::toUnicode(bytes.mid(p, 2));
            return QStringLiteral("the half-width \"%1\" before \"%2\" has no partner: the board shows it as half a "
                                  "glyph and cuts \"%2\" in two (pair it with another half-width character or write "
                                  "it full-width)")
                .arg(single, next);
        }
        p += 2;
    }
    return QString();
}

QString count(int n, const QString &singular, const QString &plural)
{
    return QString::number(n) + u' ' + (n == 1 ? singular : plural);
}

} // namespace routebuilder
