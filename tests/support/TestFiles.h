#pragma once

// Writers of the files the program reads, for the tests of every folder:
// fare files, announcement files, settings files and short sounds.

#include "core/platform/ShiftJis.h"
#include "core/route/FareFile.h"
#include "core/route/RouteTable.h"
#include "core/settings/SettingsFile.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

namespace testfiles {

// One stop of a test route: name, ticket number and the first data columns.
struct TestStop
{
    QString name;
    qint16 ticket = 0;
    QList<qint16> columns;
};

inline QByteArray fareFileBytes(const QList<TestStop> &stops)
{
    QVector<StopRecord> records;
    for (const TestStop &s : stops) {
        StopRecord r;
        r.name = s.name;
        r.ticketNumber = s.ticket;
        for (int k = 0; k < s.columns.size(); ++k)
            r.data(k + 1) = s.columns[k];
        records.append(r);
    }
    return farefile::encode(records);
}

// A route of n stops named "停1".. whose fare in cell k is 10 × k + row, with
// ticket number row.
inline QList<TestStop> numberedStops(int n)
{
    QList<TestStop> stops;
    for (int row = 1; row <= n; ++row) {
        TestStop s{QStringLiteral("停%1").arg(row), qint16(row), {}};
        for (int k = 1; k <= 50; ++k)
            s.columns.append(qint16(10 * k + row));
        stops.append(s);
    }
    return stops;
}

// An announcement file: the lines in Shift-JIS, each ended by CR LF.
inline QByteArray tapeFileBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += sjis::fromUnicode(line) + "\r\n";
    return bytes;
}

// A short, silent WAV file that the sound layer will open.
inline QByteArray silentWav(int samples = 80)
{
    QByteArray b;
    auto u32 = [&b](quint32 v) {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    };
    auto u16 = [&b](quint16 v) {
        char c[2];
        qToLittleEndian(v, c);
        b.append(c, 2);
    };
    b.append("RIFF");
    u32(36 + quint32(samples) * 2);
    b.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    b.append("data");
    u32(quint32(samples) * 2);
    b.append(QByteArray(samples * 2, '\0'));
    return b;
}

} // namespace testfiles
