// User panel pictures (BMP, GIF, JPEG) as the backlight switching loads them.
//
// The decoders are Qt's (its BMP and GIF readers, and its JPEG plugin over
// libjpeg-turbo) as Debian builds them, without coverage: they are fuzzed
// where they are made. What is ours is what stands in front of them, and
// that is what this target checks: the kind told by the contents, the cut BMP
// refused, the size decided from the header before anything is allocated
// (and the JPEG scaled while it is decoded, unless it must hold too many
// coefficients), and what comes out. The run's -malloc_limit_mb makes any one
// allocation past those limits a finding, in the decoders too.
#include "FuzzSupport.h"

#include "core/board/BoardLayout.h"
#include "core/board/PanelPicture.h"
#include "core/platform/RtError.h"

#include <QImageReader>

#include <algorithm>
#include <cstdlib>

namespace {

// The promises of the size decision for a header's claim.
void checkDecidedSize(QSize claimed, bool scalable, QSize decided)
{
    const QSize board = boardlayout::kPanelPictureSize;
    if (decided.isEmpty())
        return;
    FUZZ_CHECK(decided.width() <= panelpicture::kMaxSide && decided.height() <= panelpicture::kMaxSide);
    FUZZ_CHECK(qint64(decided.width()) * decided.height() <= panelpicture::kMaxPixels);
    if (decided == claimed)
        return;
    // Only a scalable picture is made smaller, never larger than it is,
    // keeping its shape (to a pixel), and it still covers the board unless
    // that would pass the side limit.
    FUZZ_CHECK(scalable);
    FUZZ_CHECK(decided.width() <= claimed.width() && decided.height() <= claimed.height());
    FUZZ_CHECK(std::abs(qint64(decided.width()) * claimed.height() - qint64(decided.height()) * claimed.width()) <=
               std::max(claimed.width(), claimed.height()));
    // (a side may lose a pixel to the rounding of the other's scale)
    const bool covers = decided.width() + 1 >= std::min(board.width(), claimed.width()) &&
                        decided.height() + 1 >= std::min(board.height(), claimed.height());
    FUZZ_CHECK(covers || std::max(decided.width(), decided.height()) == panelpicture::kMaxSide);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startOffscreenGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static MemoryFile file("fuzz.bmp");
    file.set(data, size);

    // What the header claims, read on its own.
    QImageReader header(file.path());
    header.setDecideFormatFromContent(true);
    const QByteArray format = header.format().toLower();
    const QSize claimed = header.size();
    const bool scalable = header.supportsOption(QImageIOHandler::ScaledSize);
    const QSize decided = panelpicture::decodedSize(claimed, scalable, boardlayout::kPanelPictureSize);
    checkDecidedSize(claimed, scalable, decided);

    try {
        const QImage image = panelpicture::load(file.path());
        FUZZ_CHECK(!image.isNull());
        FUZZ_CHECK(image.width() <= panelpicture::kMaxSide && image.height() <= panelpicture::kMaxSide);
        FUZZ_CHECK(qint64(image.width()) * image.height() <= panelpicture::kMaxPixels);
        // A picture is one of the three kinds, at the size decided from its
        // header (a GIF has the size of its screen, which may differ).
        FUZZ_CHECK(format == "bmp" || format == "gif" || format == "jpeg" || format == "jpg");
        FUZZ_CHECK(!decided.isEmpty());
        if (format != "gif")
            FUZZ_CHECK(image.size() == decided);
    } catch (const RtError &e) {
        // A file that is there but no usable picture: only these two.
        FUZZ_CHECK(e.number() == RtError::InvalidPicture || e.number() == RtError::DeviceIoError);
    }
    return 0;
}
