#include "core/board/PanelPicture.h"

#include "core/board/BoardLayout.h"
#include "core/platform/RtError.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>

namespace panelpicture {
namespace {

// True when an uncompressed BMP holds fewer bytes than its rows need. Qt's
// reader accepts such a file and leaves the missing rows as whatever the
// memory held, so they are refused here as the cut files they are.
bool bmpPixelsCut(QFile &file)
{
    const QByteArray head = file.peek(34);
    if (head.size() < 26 || !head.startsWith("BM"))
        return false;
    const char *h = head.constData();
    const qint64 offset = qFromLittleEndian<quint32>(h + 10);
    qint64 width = 0, height = 0, bits = 0;
    quint32 compression = 0;
    if (qFromLittleEndian<quint32>(h + 14) == 12) { // the OS/2 form: 16-bit sizes, never compressed
        width = qFromLittleEndian<quint16>(h + 18);
        height = qFromLittleEndian<quint16>(h + 20);
        bits = qFromLittleEndian<quint16>(h + 24);
    } else if (head.size() == 34) {
        width = qFromLittleEndian<qint32>(h + 18);
        height = qAbs(qint64(qFromLittleEndian<qint32>(h + 22))); // negative: rows top down
        bits = qFromLittleEndian<quint16>(h + 28);
        compression = qFromLittleEndian<quint32>(h + 30);
    }
    constexpr quint32 kRgb = 0, kBitFields = 3;
    if ((compression != kRgb && compression != kBitFields) || width <= 0 || width > kMaxSide || height > kMaxSide ||
        bits <= 0)
        return false; // the reader's own checks and the size limit decide
    const qint64 stride = (width * bits + 31) / 32 * 4;
    return file.size() < offset + stride * height;
}

// The most bytes of a JPEG's headers looked at for its first scan.
constexpr qsizetype kJpegHeadBytes = 1 << 20;

bool withinLimits(QSize size, int maxSide, qint64 maxPixels)
{
    return size.isValid() && !size.isEmpty() && size.width() <= maxSide && size.height() <= maxSide &&
           qint64(size.width()) * size.height() <= maxPixels;
}

} // namespace

std::optional<qint64> wholePictureCoefficientBytes(QByteArrayView head)
{
    const auto at = [&head](qsizetype i) { return uchar(head[i]); };
    const auto be16 = [&at](qsizetype i) { return int(at(i)) << 8 | at(i + 1); };
    if (head.size() < 2 || at(0) != 0xFF || at(1) != 0xD8)
        return 0;
    struct Component
    {
        int h, v;
    };
    QList<Component> components;
    qint64 width = 0, height = 0;
    bool progressive = false;
    qsizetype pos = 2;
    for (;;) {
        // As the decoder does: bytes before a marker are passed over, and so is fill.
        while (pos < head.size() && at(pos) != 0xFF)
            ++pos;
        while (pos < head.size() && at(pos) == 0xFF)
            ++pos;
        if (pos + 2 >= head.size())
            break;
        const uchar marker = at(pos++);
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length
        if (marker == 0xD9)
            return 0; // the end of the picture before any scan: nothing is decoded
        const int length = be16(pos);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && pos + 8 <= head.size()) {
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            height = be16(pos + 3);
            width = be16(pos + 5);
            components.clear();
            for (int c = 0, n = at(pos + 7); c < n && pos + 8 + 3 * c + 1 < head.size(); ++c) {
                const uchar sampling = at(pos + 8 + 3 * c + 1);
                components.append({std::max(1, sampling >> 4), std::max(1, sampling & 0x0F)});
            }
        } else if (marker == 0xDA && pos + 2 < head.size()) {
            if (components.isEmpty())
                return 0; // a scan before any frame: the decoder refuses it
            // One scan of every component, in sequence: decoded a few rows at a time.
            if (!progressive && at(pos + 2) >= components.size())
                return 0;
            int hMax = 1, vMax = 1;
            for (const Component &c : components) {
                hMax = std::max(hMax, c.h);
                vMax = std::max(vMax, c.v);
            }
            // Blocks of 8 x 8 coefficients of 2 bytes, each component padded to whole blocks.
            qint64 bytes = 0;
            for (const Component &c : components) {
                const qint64 across = (width * c.h + hMax * 8 - 1) / (hMax * 8);
                const qint64 down = (height * c.v + vMax * 8 - 1) / (vMax * 8);
                // (held in whole units of the component's sampling)
                bytes += (across + c.h - 1) / c.h * c.h * ((down + c.v - 1) / c.v * c.v) * 64 * 2;
            }
            return bytes;
        }
        pos += length;
    }
    return std::nullopt;
}

QSize decodedSize(QSize size, bool scalable, QSize board)
{
    if (withinLimits(size, kMaxSide, kMaxPixels))
        return size;
    if (!scalable || !withinLimits(size, 0xFFFF, kMaxScaledPixels) || board.isEmpty())
        return QSize();
    QSize covering = size.scaled(board, Qt::KeepAspectRatioByExpanding);
    // A picture over the limit in one way only (a very long strip) must not grow in the other.
    covering = covering.boundedTo(size);
    // A strip so long that covering the board's width would take more than the
    // side limit (a phone's scrolling screenshot) is made to fit the limit,
    // narrower than the board: decoded any longer, it would be refused after
    // the decoding.
    if (!withinLimits(covering, kMaxSide, kMaxPixels))
        covering = covering.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio);
    return covering.expandedTo(QSize(1, 1));
}

QImage load(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        throw RtError(RtError::FileNotFound);
    if (!info.isFile())
        throw RtError(RtError::PathFileAccessError); // a folder or a device is no picture file
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RtError(RtError::PathFileAccessError);

    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    if (format != "bmp" && format != "gif" && format != "jpeg" && format != "jpg")
        throw RtError(RtError::InvalidPicture);
    if (format == "bmp" && bmpPixelsCut(file))
        throw RtError(RtError::InvalidPicture);
    // Looked at before the reader reads the header, which moves the file on.
    const bool jpeg = format == "jpeg" || format == "jpg";
    const std::optional<qint64> coefficients = jpeg ? wholePictureCoefficientBytes(file.peek(kJpegHeadBytes)) : 0;
    const auto tooLarge = [](QSize size) { return !withinLimits(size, kMaxSide, kMaxPixels); };
    // The header decides, before anything is decoded. Only the JPEG decoder
    // scales while it decodes; the others would make the whole picture first.
    const QSize claimed = reader.size();
    // A JPEG that the decoder must hold whole as coefficients, whatever size
    // it is decoded at, is refused beyond their limit; a header that does not
    // say is taken for the most it could hold (four components, 8 bytes a pixel).
    if (coefficients.value_or(8 * qint64(claimed.width()) * claimed.height()) > kMaxCoefficientBytes)
        throw RtError(RtError::InvalidPicture);
    const QSize size =
        decodedSize(claimed, reader.supportsOption(QImageIOHandler::ScaledSize), boardlayout::kPanelPictureSize);
    if (size.isEmpty())
        throw RtError(RtError::InvalidPicture);
    if (size != claimed)
        reader.setScaledSize(size);
    // A second guard, should a decoder find a larger picture than its header
    // said or make more than the scaled one.
    reader.setAllocationLimit(static_cast<int>(kMaxPixels * 4 / (1024 * 1024)) + 1);

    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        if (reader.error() == QImageReader::DeviceError)
            throw RtError(RtError::DeviceIoError);
        throw RtError(RtError::InvalidPicture);
    }
    // The size a reader reports need not be the size it makes: a GIF gives the
    // size of its first frame, and its picture has the size of its screen.
    if (tooLarge(image.size()))
        throw RtError(RtError::InvalidPicture);
    return image;
}

} // namespace panelpicture
