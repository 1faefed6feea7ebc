#include "DibCache.h"

#include "DibDecoder.h"
#include "DibImage.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace {

struct DecodedPicture : DibDecoding {
    explicit DecodedPicture(QImage picture) : Picture(std::move(picture)) {}
    QImage Picture;
};

// Our own decoder rather than Qt's reader: Qt leaves the rows of a cut-short
// file and the pixels an RLE delta skips as whatever memory held, and those
// must be drawn the same, defined colour every time.
QImage Decode(const DibImage& image)
{
    const std::vector<std::uint8_t>& bytes = image.Bytes();
    DibPixels pixels;
    if (!DecodeDib(bytes.data(), bytes.size(), pixels))
        return QImage();
    QImage decoded(pixels.Width, pixels.Height, QImage::Format_RGB32);
    if (decoded.isNull())
        return QImage();
    for (int y = 0; y < pixels.Height; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(decoded.scanLine(y));
        const std::uint32_t* source = pixels.Pixels.data() + static_cast<std::size_t>(y) * pixels.Width;
        for (int x = 0; x < pixels.Width; ++x)
            line[x] = 0xFF000000u | source[x];
    }
    return decoded;
}

}  // namespace

const QImage& DecodedDib(const DibImage& image)
{
    static const QImage none;
    if (!image.IsLoaded())
        return none;
    if (image.Decoding() == nullptr)
        image.KeepDecoding(std::make_unique<DecodedPicture>(Decode(image)));
    // Only this file makes decodings; anything else would have nothing to draw.
    const auto* decoded = dynamic_cast<const DecodedPicture*>(image.Decoding());
    return decoded != nullptr ? decoded->Picture : none;
}
