#include "DibCache.h"

#include "DibImage.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::size_t kCachedImages = 4;

// The address of the image alone could be reused by another image; the
// generation, the buffer and its size together tell loads apart.
struct DibKey {
    const DibImage* Image = nullptr;
    std::uint64_t Generation = 0;
    const std::uint8_t* Bytes = nullptr;
    std::size_t Size = 0;
    bool operator==(const DibKey& other) const
    {
        return Image == other.Image && Generation == other.Generation && Bytes == other.Bytes &&
               Size == other.Size;
    }
};

struct CachedDib {
    DibKey Key;
    QImage Decoded;
    std::uint64_t LastUse = 0;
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
    static std::array<CachedDib, kCachedImages> cache;
    static std::uint64_t uses = 0;
    static const QImage none;
    if (!image.IsLoaded())
        return none;

    const DibKey key{&image, image.Generation(), image.Bytes().data(), image.Bytes().size()};
    ++uses;
    CachedDib* oldest = &cache[0];
    for (CachedDib& entry : cache) {
        if (entry.LastUse != 0 && entry.Key == key) {
            entry.LastUse = uses;
            return entry.Decoded;
        }
        if (entry.LastUse < oldest->LastUse)
            oldest = &entry;
    }
    oldest->Key = key;
    oldest->Decoded = Decode(image);
    oldest->LastUse = uses;
    return oldest->Decoded;
}
