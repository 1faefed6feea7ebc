#include "DibCache.h"

#include "DibImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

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
    QByteArray held = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    QBuffer device(&held);
    device.open(QIODevice::ReadOnly);
    // Qt's own BMP reader and nothing else: left to guess, the reader loads
    // every image plugin to ask whether it knows the data better.
    QImageReader reader(&device, "bmp");
    reader.setAutoDetectImageFormat(false);
    const QImage decoded = reader.read();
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
