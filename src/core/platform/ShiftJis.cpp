#include "core/platform/ShiftJis.h"

#include <cerrno>
#include <iconv.h>

namespace sjis {
namespace {

// iconv descriptors are not thread-safe; the program uses them from the GUI
// thread, but tools and tests may not, so each conversion opens its own.
class Converter
{
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

// Windows maps a few Unicode characters onto code page 932 that glibc's table
// does not accept from this side ("best fit"): the wave dash and its friends.
char16_t windowsBestFit(char16_t c)
{
    switch (c) {
    case 0x301C:
        return 0xFF5E; // WAVE DASH -> FULLWIDTH TILDE (0x8160)
    case 0x2016:
        return 0x2225; // DOUBLE VERTICAL LINE -> PARALLEL TO (0x8161)
    case 0x2212:
        return 0xFF0D; // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS (0x817C)
    case 0x00A2:
        return 0xFFE0; // CENT SIGN (0x8191)
    case 0x00A3:
        return 0xFFE1; // POUND SIGN (0x8192)
    case 0x00AC:
        return 0xFFE2; // NOT SIGN (0x81CA)
    case 0x2014:
        return 0x2015; // EM DASH -> HORIZONTAL BAR (0x815C)
    case 0x00A5:
        return 0x005C; // YEN SIGN -> 0x5C, which Japanese systems show as ¥
    case 0x203E:
        return 0x007E; // OVERLINE -> 0x7E
    default:
        return c;
    }
}

// Encodes one Unicode scalar (one or two UTF-16 units); false when CP932 has no form.
bool encodeOne(iconv_t cd, const char16_t *units, size_t count, QByteArray &out)
{
    char16_t buf[2] = {units[0], count > 1 ? units[1] : u'\0'};
    if (count == 1)
        buf[0] = windowsBestFit(buf[0]);
    char *in = reinterpret_cast<char *>(buf);
    size_t inLeft = count * sizeof(char16_t);
    char outBuf[8];
    char *outPtr = outBuf;
    size_t outLeft = sizeof(outBuf);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return false;
    out.append(outBuf, static_cast<qsizetype>(outPtr - outBuf));
    return true;
}

} // namespace

QByteArray fromUnicode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    Converter cv("CP932", "UTF-16LE");
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t u = units[i];
        if (u < 0x80) { // ASCII passes unchanged and fast
            out.append(static_cast<char>(u));
            ++i;
            continue;
        }
        size_t count = (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) ? 2 : 1;
        if (!cv.ok() || !encodeOne(cv.get(), units + i, count, out))
            out.append('?');
        i += static_cast<qsizetype>(count);
    }
    return out;
}

QString toUnicode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    Converter cv("UTF-16LE", "CP932");
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out.append(QChar(char16_t(b)));
            ++i;
            continue;
        }
        // A lead byte of a double-byte character: 0x81-0x9F or 0xE0-0xFC.
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        const size_t len = (lead && i + 1 < n) ? 2 : 1;
        char in[2] = {static_cast<char>(p[i]), len > 1 ? static_cast<char>(p[i + 1]) : '\0'};
        char *inPtr = in;
        size_t inLeft = len;
        char16_t outBuf[4];
        char *outPtr = reinterpret_cast<char *>(outBuf);
        size_t outLeft = sizeof(outBuf);
        bool done = false;
        if (cv.ok()) {
            iconv(cv.get(), nullptr, nullptr, nullptr, nullptr);
            done = iconv(cv.get(), &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
        }
        if (done) {
            const auto produced = (reinterpret_cast<char16_t *>(outPtr) - outBuf);
            out.append(QStringView(outBuf, produced));
            i += static_cast<qsizetype>(len);
        } else {
            out.append(QChar(QChar::ReplacementCharacter));
            ++i; // resynchronise on the next byte
        }
    }
    return out;
}

bool canEncode(const QString &text)
{
    Converter cv("CP932", "UTF-16LE");
    if (!cv.ok())
        return false;
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    QByteArray scratch;
    for (qsizetype i = 0; i < n;) {
        const char16_t u = units[i];
        if (u < 0x80) {
            ++i;
            continue;
        }
        size_t count = (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) ? 2 : 1;
        if (!encodeOne(cv.get(), units + i, count, scratch))
            return false;
        i += static_cast<qsizetype>(count);
    }
    return true;
}

} // namespace sjis
