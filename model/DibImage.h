#pragma once

#include "DibTarget.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#pragma pack(push, 1)
struct BitmapFileHeader {
    std::uint16_t bfType;
    std::uint32_t bfSize;
    std::uint16_t bfReserved1;
    std::uint16_t bfReserved2;
    std::uint32_t bfOffBits;
};

struct BitmapInfoHeader {
    std::uint32_t biSize;
    std::int32_t biWidth;
    std::int32_t biHeight;
    std::uint16_t biPlanes;
    std::uint16_t biBitCount;
    std::uint32_t biCompression;
    std::uint32_t biSizeImage;
    std::int32_t biXPelsPerMeter;
    std::int32_t biYPelsPerMeter;
    std::uint32_t biClrUsed;
    std::uint32_t biClrImportant;
};
#pragma pack(pop)

static_assert(sizeof(BitmapFileHeader) == 14, "file header is 14 bytes");
static_assert(sizeof(BitmapInfoHeader) == 40, "info header is 40 bytes");

// What a drawing target made of an image's file bytes to draw them: the
// decoded picture. The image keeps it for as long as the load it came from.
class DibDecoding {
public:
    virtual ~DibDecoding() = default;
};

// A .bmp file held whole in memory and drawn through a DibTarget. Once a
// target has decoded it, the decoding is held instead of the file bytes.
class DibImage {
public:
    int Load(const char* path);
    int Release();
    int ReadHeaders(std::FILE* file);
    int Draw(DibTarget& target) const;
    int DrawPart(DibTarget& target, const Rect& destination, const Rect& source) const;

    bool IsLoaded() const { return Loaded == 1; }
    int Width() const { return InfoHeader.biWidth; }
    // |biHeight|; the one height that has no positive counterpart is read as the largest.
    int Height() const
    {
        const std::int32_t h = InfoHeader.biHeight;
        return h >= 0 ? h : (h == INT32_MIN ? INT32_MAX : -h);
    }
    // The file bytes as loaded; empty once a decoding is kept.
    const std::vector<std::uint8_t>& Bytes() const { return FileImage; }
    // The decoding a target kept for this load, if any.
    const DibDecoding* Decoding() const { return Decoded.get(); }
    // Keeps `decoding` until the next Load or Release and lets the file bytes
    // go: every later draw needs only the decoding. Const like the draws
    // that make it.
    void KeepDecoding(std::unique_ptr<DibDecoding> decoding) const;
    // Changes with every successful Load, so that a target may cache its decoding.
    std::uint64_t Generation() const { return LoadGeneration; }

    BitmapFileHeader FileHeader{};
    BitmapInfoHeader InfoHeader{};

private:
    int Loaded = 0;
    mutable std::vector<std::uint8_t> FileImage;
    mutable std::unique_ptr<const DibDecoding> Decoded;
    std::uint64_t LoadGeneration = 0;
};
