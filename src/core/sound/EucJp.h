#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// EUC-JP, the encoding of the EDRDG dictionaries Debian ships (KANJIDIC,
// ENAMDICT), converted through the C library's iconv. One converter a reader:
// iconv keeps a state between calls.
class EucJp
{
public:
    EucJp();
    ~EucJp();
    EucJp(const EucJp &) = delete;
    EucJp &operator=(const EucJp &) = delete;

    // The text of bytes; nothing when they are not EUC-JP.
    std::optional<QString> decode(QByteArrayView bytes);
    // The bytes of text; nothing when a character of it has no EUC-JP form.
    std::optional<QByteArray> encode(const QString &text);

private:
    void *m_toUtf8 = nullptr;   // iconv_t, once opened
    void *m_fromUtf8 = nullptr; // iconv_t, once opened
};
