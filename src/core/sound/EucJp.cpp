#include "core/sound/EucJp.h"

#include <iconv.h>

namespace {

// bytes converted by cd; nothing when iconv refuses them.
std::optional<QByteArray> convert(void *cd, QByteArrayView bytes, qsizetype outFactor)
{
    if (cd == reinterpret_cast<void *>(iconv_t(-1)))
        return std::nullopt;
    QByteArray in(bytes.data(), bytes.size());
    QByteArray out(in.size() * outFactor + 4, '\0');
    char *inPtr = in.data(), *outPtr = out.data();
    size_t inLeft = size_t(in.size()), outLeft = size_t(out.size());
    iconv(iconv_t(cd), nullptr, nullptr, nullptr, nullptr);
    if (iconv(iconv_t(cd), &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1))
        return std::nullopt;
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

// The converter, opened at its first use: opening one loads the C library's
// conversion modules, which a program that never reads a dictionary has no
// need of at its start.
void *opened(void *&cd, const char *to, const char *from)
{
    if (!cd)
        cd = reinterpret_cast<void *>(iconv_open(to, from));
    return cd;
}

} // namespace

EucJp::EucJp() = default;

EucJp::~EucJp()
{
    for (void *cd : {m_toUtf8, m_fromUtf8})
        if (cd && cd != reinterpret_cast<void *>(iconv_t(-1)))
            iconv_close(iconv_t(cd));
}

std::optional<QString> EucJp::decode(QByteArrayView bytes)
{
    // A character of two or three bytes is three bytes of UTF-8.
    const std::optional<QByteArray> utf8 = convert(opened(m_toUtf8, "UTF-8", "EUC-JP"), bytes, 2);
    if (!utf8)
        return std::nullopt;
    return QString::fromUtf8(*utf8);
}

std::optional<QByteArray> EucJp::encode(const QString &text)
{
    // No character is longer in EUC-JP than in UTF-8.
    return convert(opened(m_fromUtf8, "EUC-JP", "UTF-8"), text.toUtf8(), 1);
}
