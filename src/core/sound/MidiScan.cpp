/*
 * Works out how long a MIDI file plays, without playing it. scanMidi() has standardMidiFile()
 * unwrap a RIFF container, checks the header, and runs readTrack() over each track chunk to
 * collect its last tick and its tempo changes. The tempos of all tracks are then merged into one
 * timeline and the ticks converted to milliseconds. Failures are reported as text in the result's
 * error, and the result is marked valid only once the length is known.
 */
#include "core/sound/MidiScan.h"

#include <QList>
#include <QPair>

#include <algorithm>

namespace {

// Every structure of the file is read through this cursor, which never
// reads past its end.
class Reader
{
public:
    // The cursor points into the caller's bytes without owning them, so they must outlive it.
    Reader(const char *data, qsizetype size) : m_p(reinterpret_cast<const unsigned char *>(data)), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    qsizetype pos() const { return m_pos; }
    qsizetype left() const { return m_size - m_pos; }

    bool byte(unsigned &out)
    {
        if (m_pos >= m_size)
            return false;
        out = m_p[m_pos++];
        return true;
    }
    bool peek(unsigned &out) const
    {
        if (m_pos >= m_size)
            return false;
        out = m_p[m_pos];
        return true;
    }
    // Big-endian, as the numbers of a Standard MIDI File are. A failed read may already have
    // consumed some bytes, so callers give up rather than try again.
    bool be(int bytes, quint32 &out)
    {
        out = 0;
        for (int i = 0; i < bytes; ++i) {
            unsigned b;
            if (!byte(b))
                return false;
            out = (out << 8) | b;
        }
        return true;
    }
    // A variable-length quantity: at most four bytes of seven bits.
    bool vlq(quint32 &out)
    {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            unsigned b;
            if (!byte(b))
                return false;
            out = (out << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    // Moves all the way or not at all.
    bool skip(qsizetype n)
    {
        if (n < 0 || n > left())
            return false;
        m_pos += n;
        return true;
    }

private:
    const unsigned char *m_p;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

struct Track
{
    quint64 endTick = 0;
    QList<QPair<quint64, quint32>> tempos; // (tick, microseconds per quarter note)
};

// Walks the events of one chunk, adding up the delta times into absolute ticks. Returns an empty
// string on success, otherwise what was wrong.
QString readTrack(Reader &r, Track &t)
{
    quint64 tick = 0;
    unsigned running = 0;
    while (!r.atEnd()) {
        quint32 delta;
        if (!r.vlq(delta))
            return QStringLiteral("broken delta time");
        tick += delta;
        unsigned status;
        // Only peeked at, because under running status this byte is already the event's first data
        // byte and must remain for the loop below.
        if (!r.peek(status))
            return QStringLiteral("event missing");
        if (status & 0x80)
            r.byte(status);
        else if (running)
            status = running; // running status: the data byte is the first of the event
        else
            return QStringLiteral("data byte without status");

        if (status == 0xFF) {
            unsigned type;
            quint32 len;
            // The length is checked against what is left here, so the tempo read and the skip
            // below cannot run short.
            if (!r.byte(type) || !r.vlq(len) || qsizetype(len) > r.left())
                return QStringLiteral("broken meta event");
            if (type == 0x51 && len == 3) {
                quint32 us;
                r.be(3, us);
                if (us == 0)
                    return QStringLiteral("zero tempo");
                t.tempos.append({tick, us});
            } else {
                r.skip(len);
            }
            t.endTick = tick;
            if (type == 0x2F)
                return QString(); // end of track
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            quint32 len;
            if (!r.vlq(len) || !r.skip(len))
                return QStringLiteral("broken system exclusive event");
            // A data byte that follows without a new status is then an error.
            running = 0;
            t.endTick = tick;
            continue;
        }
        if (status >= 0xF0)
            return QStringLiteral("system message inside a track");
        running = status;
        // The mask keeps the top three bits, so 0xC0 to 0xDF take one byte, while a note on such
        // as 0x90 masks to 0x80 and takes two.
        const int dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2; // program change and channel pressure take one
        for (int i = 0; i < dataBytes; ++i) {
            unsigned d;
            // A high bit here means that a status byte has arrived before the event was complete.
            if (!r.byte(d) || (d & 0x80))
                return QStringLiteral("broken channel event");
        }
        t.endTick = tick;
    }
    return QString(); // a track without its end marker still plays up to here
}

} // namespace

bool looksLikeMidi(const QByteArray &bytes)
{
    return bytes.startsWith("MThd") || (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "RMID");
}

// Bytes that are not RIFF come back unchanged and unchecked; scanMidi() tests their header. A RIFF
// file of another kind or with a broken chunk gives nullopt and sets error, which may be null. An
// RMID without a "data" chunk gives an empty array, which scanMidi() then reports as having no
// header.
std::optional<QByteArray> standardMidiFile(const QByteArray &bytes, QString *error)
{
    if (!bytes.startsWith("RIFF"))
        return bytes;
    // RIFF RMID: the Standard MIDI File is the "data" chunk.
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (bytes.mid(8, 4) != "RMID")
        return fail(QStringLiteral("not a MIDI file"));
    Reader r(bytes.constData(), bytes.size());
    // Passes over "RIFF", the size and "RMID"; the comparison above has shown that these twelve
    // bytes exist.
    r.skip(12);
    while (r.left() >= 8) {
        const QByteArray id = bytes.mid(r.pos(), 4);
        r.skip(4);
        quint32 len = 0;
        for (int i = 0; i < 4; ++i) { // RIFF sizes are little-endian
            unsigned b = 0;
            r.byte(b);
            len |= quint32(b) << (8 * i);
        }
        if (qsizetype(len) > r.left())
            return fail(QStringLiteral("broken RIFF chunk"));
        if (id == "data")
            return bytes.mid(r.pos(), len);
        r.skip(len + (len & 1));
    }
    return QByteArray();
}

MidiInfo scanMidi(const QByteArray &bytes)
{
    MidiInfo info;
    const std::optional<QByteArray> file = standardMidiFile(bytes, &info.error);
    if (!file)
        return info;
    const QByteArray &smf = *file;

    Reader r(smf.constData(), smf.size());
    quint32 id, headerLen, format, tracks, division;
    // The chain stops at the first failed read, so no field is used unread. A header longer than
    // six bytes is accepted and its extra bytes skipped.
    if (!r.be(4, id) || id != 0x4D546864 /* MThd */ || !r.be(4, headerLen) || headerLen < 6 || !r.be(2, format) ||
        !r.be(2, tracks) || !r.be(2, division) || !r.skip(headerLen - 6)) {
        info.error = QStringLiteral("no MIDI header");
        return info;
    }
    // A zero division would later be a divisor.
    if (format > 2 || tracks == 0 || division == 0) {
        info.error = QStringLiteral("unsupported MIDI header");
        return info;
    }

    QList<Track> all;
    // Chunks other than MTrk are skipped and do not count towards the number of tracks.
    while (r.left() >= 8 && all.size() < qsizetype(tracks)) {
        quint32 chunkId, len;
        r.be(4, chunkId);
        r.be(4, len);
        if (qsizetype(len) > r.left())
            len = quint32(r.left()); // a cut file: read what is there
        if (chunkId == 0x4D54726B /* MTrk */) {
            // A cursor of its own keeps a faulty track from reading into the next chunk, and lets
            // the skip below go by the chunk's length, wherever the end marker stood.
            Reader tr(smf.constData() + r.pos(), len);
            Track t;
            const QString err = readTrack(tr, t);
            if (!err.isEmpty()) {
                info.error = err;
                return info;
            }
            all.append(t);
        }
        r.skip(len);
    }
    if (all.isEmpty()) {
        info.error = QStringLiteral("no tracks");
        return info;
    }

    quint64 endTick = 0;
    QList<QPair<quint64, quint32>> tempos;
    for (const Track &t : all) {
        endTick = std::max(endTick, t.endTick);
        tempos += t.tempos;
    }

    double ms = 0;
    // The high byte is the negated frame rate: 0xE728 is 25 frames of 40 ticks, so 1000 ticks a
    // second. Tempo changes have no effect in this mode.
    if (division & 0x8000) {
        // SMPTE time: frames per second times ticks per frame.
        const int fps = -static_cast<qint8>(division >> 8);
        const int perFrame = division & 0xFF;
        if (fps <= 0 || perFrame == 0) {
            info.error = QStringLiteral("unsupported MIDI time division");
            return info;
        }
        ms = double(endTick) * 1000.0 / (double(fps) * perFrame);
    } else {
        // Sorting keeps tick - at from wrapping below zero, as both are unsigned. Being stable, it
        // leaves changes on the same tick in track order, so the last one holds.
        std::stable_sort(tempos.begin(), tempos.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        quint64 at = 0;
        quint32 us = 500000; // 120 beats per minute until told otherwise
        for (const auto &[tick, tempo] : tempos) {
            if (tick >= endTick)
                break;
            // Each stretch is charged at the tempo in force before the change. With a division of
            // 480, a change to 250000 at tick 480 and the end at 960, that is 500 ms plus 250 ms
            // below.
            ms += double(tick - at) * us / (1000.0 * division);
            at = tick;
            us = tempo;
        }
        ms += double(endTick - at) * us / (1000.0 * division);
    }
    info.valid = true;
    // Capped before the cast, since converting a double too large for qint64 is undefined;
    // fractions of a millisecond are cut off.
    info.lengthMs = ms > 9.0e15 ? qint64(9.0e15) : qint64(ms);
    return info;
}
