#include "DibCache.h"

#include "DibImage.h"

#include <memory>

namespace {

struct DecodedPicture : DibDecoding {
    explicit DecodedPicture(QImage picture) : Picture(std::move(picture)) {}
    QImage Picture;
};

QImage Decode(const DibImage& image)
{
    const std::vector<std::uint8_t>& bytes = image.Bytes();
    // Qt would decode pixel bits said to lie past the file from wherever its
    // reader stands; such a file has nothing to draw.
    if (bytes.empty() || image.FileHeader.bfOffBits >= bytes.size())
        return QImage();
    const QImage decoded = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
    return decoded.isNull() ? QImage() : decoded.convertToFormat(QImage::Format_RGB32);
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
