// SPDX-License-Identifier: MIT
#pragma once

#include "DibDecoder.h"
#include "DibTarget.h"

#include <cstdint>
#include <cstdio>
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

// A .bmp file held whole in memory and drawn through a DibTarget. The first
// draw of each load decodes the held bytes into pixels of the image's own
// and lets the bytes go: every later draw hands the target those pixels.
class DibImage {
public:
    int Load(const char* path);
    int Release();
    int ReadHeaders(std::FILE* file);
    int Draw(DibTarget& target);
    int DrawPart(DibTarget& target, const Rect& destination, const Rect& source);

    bool IsLoaded() const { return Loaded == 1; }
    int Width() const { return InfoHeader.biWidth; }
    // |biHeight|; the one height that has no positive counterpart is read as the largest.
    int Height() const
    {
        const std::int32_t h = InfoHeader.biHeight;
        return h >= 0 ? h : (h == INT32_MIN ? INT32_MAX : -h);
    }
    // The file bytes as loaded; empty once they are decoded.
    const std::vector<std::uint8_t>& Bytes() const { return FileImage; }
    // Changes with every successful Load.
    std::uint64_t Generation() const { return LoadGeneration; }

    BitmapFileHeader FileHeader{};
    BitmapInfoHeader InfoHeader{};

private:
    // The pixels of this load, decoded on the first call; empty when the
    // file cannot be decoded.
    const DibPixels& Pixels();

    int Loaded = 0;
    std::vector<std::uint8_t> FileImage;  // held from Load until the first draw
    DibPixels Decoded;
    std::uint64_t LoadGeneration = 0;
};
