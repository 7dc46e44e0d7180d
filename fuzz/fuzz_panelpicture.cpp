// User panel pictures (BMP, GIF, JPEG) as the backlight switching loads them.
#include "FuzzSupport.h"

#include "core/board/PanelPicture.h"
#include "core/platform/RtError.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The image format plugins come with a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static MemoryFile file("fuzz.bmp");
    file.set(data, size);
    try {
        const QImage image = panelpicture::load(file.path());
        FUZZ_CHECK(!image.isNull());
        FUZZ_CHECK(image.width() <= panelpicture::kMaxSide && image.height() <= panelpicture::kMaxSide);
        FUZZ_CHECK(qint64(image.width()) * image.height() <= panelpicture::kMaxPixels);
    } catch (const RtError &e) {
        // A file that is there but no usable picture: only these two.
        FUZZ_CHECK(e.number() == RtError::InvalidPicture || e.number() == RtError::DeviceIoError);
    }
    return 0;
}
