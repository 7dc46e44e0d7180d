/*
 * Loads a picture file into an image, or throws an RtError whose number tells the caller why it
 * could not. Checks run from cheap to costly: the path, opening, the format, the size in the
 * header, and only then the decoding.
 */
#include "panel/PanelPicture.h"

#include "platform/RtError.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace panelpicture {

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
    // The content decides the format, so a wrongly named file is still judged by what it holds.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    if (format != "bmp" && format != "gif" && format != "jpeg" && format != "jpg")
        throw RtError(RtError::InvalidPicture);
    // The size is read before any pixels are decoded. The product is taken in 64 bits so that it
    // cannot overflow.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > kMaxSide || size.height() > kMaxSide ||
        qint64(size.width()) * size.height() > kMaxPixels)
        throw RtError(RtError::InvalidPicture);
    // A second guard, should a decoder find a larger picture than its header said.
    reader.setAllocationLimit(static_cast<int>(kMaxPixels * 4 / (1024 * 1024)) + 1);

    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        if (reader.error() == QImageReader::DeviceError)
            throw RtError(RtError::DeviceIoError);
        throw RtError(RtError::InvalidPicture);
    }
    return image;
}

} // namespace panelpicture
