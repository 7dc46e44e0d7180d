/*
 * Turns a settings record into a flat byte image and back, and moves that image to and from disk.
 * Encoding and decoding both walk the record through visitSettingsFields, so the visiting order is
 * the file's layout: no names or tags are stored, and a change to one direction needs the same
 * change in the other. The member's type picks the form, with texts carrying a byte count in
 * front. A save encodes first and then writes; a load reads a bounded number of bytes and then
 * decodes them.
 */
#include "core/settings/SettingsFile.h"

#include "core/platform/AppInfo.h"
#include "core/platform/FileIo.h"
#include "core/platform/RtError.h"
#include "core/platform/ShiftJis.h"
#include "core/settings/FirstStart.h"

#include <QtEndian>

#include <type_traits>

namespace {

// The count in front of a text is a quint16, so a longer text could not be described.
constexpr qsizetype kMaxTextBytes = 0xFFFF;

bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The Shift-JIS form of text, cut to the last whole character within the limit.
QByteArray textBytes(const QString &text)
{
    QByteArray bytes = sjis::fromUnicode(text);
    if (bytes.size() <= kMaxTextBytes)
        return bytes;
    // Walks from the start because a trail byte can have a lead byte's value, so the cut point
    // alone does not show where a character begins. With end at 65534, a two-byte character would
    // reach 65536 and is dropped whole.
    qsizetype end = 0;
    while (end < bytes.size()) {
        const qsizetype len = isLeadByte(static_cast<unsigned char>(bytes[end])) ? 2 : 1;
        if (end + len > kMaxTextBytes)
            break;
        end += len;
    }
    bytes.truncate(end);
    return bytes;
}

// The argument's type sets how many bytes are written, so callers cast where the file needs a
// fixed width.
template <class Int> void put(QByteArray &out, Int v)
{
    char b[sizeof(Int)];
    qToLittleEndian(v, b);
    out.append(b, sizeof(Int));
}

// Reads a little-endian integer; bytes missing at the end read as 0.
template <class Int> Int take(fileio::BufferReader &in)
{
    char b[sizeof(Int)] = {};
    in.read(b, sizeof(Int));
    return qFromLittleEndian<Int>(b);
}

} // namespace

QByteArray encodeSettings(const SettingsRecord &record)
{
    QByteArray out;
    out.reserve(kSettingsFixedBytes + 256);
    visitSettingsFields(record, [&](int number, FieldType, const char *, const auto &member) {
        using T = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<T, QString>) {
            const QByteArray bytes = textBytes(member);
            put(out, static_cast<quint16>(bytes.size()));
            out.append(bytes);
        } else if constexpr (std::is_integral_v<T>) {
            // Field 72 is written as the real number of cells, whatever the record holds there.
            put(out, number == 72 ? static_cast<T>(SettingsRecord::kCells) : member);
        } else if constexpr (std::is_same_v<T, std::array<qint32, SettingsRecord::kCustomColors>>) {
            for (qint32 c : member)
                put(out, c);
        } else {
            for (const CellDigitSettings &c : member) {
                put(out, c.shift);
                put(out, c.zeroMode);
                put(out, c.fillZero);
            }
        }
    });
    return out;
}

// Short input is no error: the numbers it lacks become 0 and the texts empty, replacing what the
// record held.
void decodeSettings(const QByteArray &bytes, SettingsRecord &record)
{
    fileio::BufferReader in(bytes);
    visitSettingsFields(record, [&](int number, FieldType, const char *, auto &member) {
        using T = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<T, QString>) {
            const quint16 count = take<quint16>(in);
            // A count past the end of a short file reads what is there, without
            // making room for bytes that are not.
            QByteArray text(qMin<qint64>(count, in.remaining()), '\0');
            text.truncate(in.read(text.data(), text.size()));
            member = sjis::toUnicode(text);
        } else if constexpr (std::is_integral_v<T>) {
            // Taken even when unused, since skipping it would shift every later field.
            const T v = take<T>(in);
            if (number != 72) // the cell count is read and not used
                member = v;
        } else if constexpr (std::is_same_v<T, std::array<qint32, SettingsRecord::kCustomColors>>) {
            for (qint32 &c : member)
                c = take<qint32>(in);
        } else {
            for (CellDigitSettings &c : member) {
                c.shift = take<qint16>(in);
                c.zeroMode = take<qint16>(in);
                c.fillZero = take<qint16>(in);
            }
        }
    });
}

void writeSettingsFile(const QString &path, const SettingsRecord &record)
{
    // The image is complete before the file is touched.
    fileio::writeAtomically(path, encodeSettings(record));
}

SettingsRecord readSettingsFile(const QString &path)
{
    fileio::testReadable(path);
    // The largest file that holds anything we read: the fixed part and 17
    // texts of the largest count; more bytes are never looked at.
    constexpr qint64 kMaxUseful = kSettingsFixedBytes + 17 * kMaxTextBytes;
    fileio::InputFile in(path);
    QByteArray bytes(qMin(in.size(), kMaxUseful), '\0');
    bytes.truncate(in.read(bytes.data(), bytes.size()));
    in.close();
    SettingsRecord record;
    decodeSettings(bytes, record);
    return record;
}

SettingsRecord readSettingsFile()
{
    return readSettingsFile(appinfo::settingsReadPath());
}

bool readSettingsFileIfAny(SettingsRecord &record)
{
    try {
        // Assigned only after the whole read succeeds, so a false return or an exception leaves
        // the caller's record unchanged.
        record = readSettingsFile();
        return true;
    } catch (const RtError &e) {
        if (firststart::meansNoSettingsFile(e))
            return false;
        throw;
    }
}

void writeSettingsFile(const SettingsRecord &record)
{
    writeSettingsFile(appinfo::settingsWritePath(), record);
}
