#include "DibCache.h"

#include "DibDecoder.h"
#include "DibImage.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace {

constexpr std::uint32_t kOpaqueAlpha = 0xFF000000u;

struct DecodedPicture : DibDecoding {
    explicit DecodedPicture(QImage picture) : Picture(std::move(picture)) {}
    QImage Picture;
};

// Our own decoder rather than Qt's reader: Qt leaves the rows of a cut-short
// file and the pixels an RLE delta skips as whatever memory held, and those
// must be drawn the same, defined colour every time. It writes straight
// into the image, opaque as the surface's format wants, so that the picture
// is decoded once and never held twice.
QImage Decode(const DibImage& image)
{
    const std::vector<std::uint8_t>& bytes = image.Bytes();
    QImage decoded;
    const bool done = DecodeDib(bytes.data(), bytes.size(), [&decoded](int width, int height) {
        decoded = QImage(width, height, QImage::Format_RGB32);
        // 32-bit rows need no padding: the image's words are the decoder's rows.
        if (decoded.isNull() || decoded.bytesPerLine() != qsizetype(width) * qsizetype(sizeof(std::uint32_t)))
            return DibPixelBuffer{};
        return DibPixelBuffer{reinterpret_cast<std::uint32_t*>(decoded.bits()), kOpaqueAlpha};
    });
    return done ? decoded : QImage();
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
