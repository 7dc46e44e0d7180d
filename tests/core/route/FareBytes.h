#pragma once

#include <QByteArray>
#include <QtEndian>

#include <initializer_list>

// Builds fare-file bytes by hand, so that the reader is tested against the
// layout itself rather than against our own writer.
class FareBytes
{
public:
    FareBytes &i16(int v)
    {
        char b[2];
        qToLittleEndian(static_cast<qint16>(v), b);
        m_bytes.append(b, 2);
        return *this;
    }
    FareBytes &u16(unsigned v)
    {
        char b[2];
        qToLittleEndian(static_cast<quint16>(v), b);
        m_bytes.append(b, 2);
        return *this;
    }
    FareBytes &raw(const QByteArray &b)
    {
        m_bytes.append(b);
        return *this;
    }
    // A whole record: the name's bytes, the ticket number, the given first data
    // columns and zeros for the rest.
    FareBytes &record(const QByteArray &name, int ticket, std::initializer_list<int> columns = {})
    {
        u16(static_cast<unsigned>(name.size()));
        raw(name);
        i16(ticket);
        int n = 0;
        for (int v : columns) {
            i16(v);
            ++n;
        }
        for (; n < 150; ++n)
            i16(0);
        return *this;
    }
    FareBytes &cut(qsizetype size)
    {
        m_bytes.truncate(size);
        return *this;
    }
    qsizetype size() const { return m_bytes.size(); }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
