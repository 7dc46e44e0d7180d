#include "core/board/PanelPicture.h"

#include "core/board/BoardLayout.h"
#include "core/platform/RtError.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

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

bool withinLimits(QSize size, int maxSide, qint64 maxPixels)
{
    return size.isValid() && !size.isEmpty() && size.width() <= maxSide && size.height() <= maxSide &&
           qint64(size.width()) * size.height() <= maxPixels;
}

} // namespace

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
    const auto tooLarge = [](QSize size) { return !withinLimits(size, kMaxSide, kMaxPixels); };
    // The header decides, before anything is decoded. Only the JPEG decoder
    // scales while it decodes; the others would make the whole picture first.
    const QSize claimed = reader.size();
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
