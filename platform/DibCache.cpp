#include "DibCache.h"

#include "DibDecoder.h"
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
