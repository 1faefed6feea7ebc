// SPDX-License-Identifier: MIT
#pragma once

#include "DibImage.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>

// The headers of a .bmp file. The pixel bits are handed to BmpFile as they
// are stored, so that any depth (1, 4, 8, 16, 24, 32) and RLE8 or RLE4 can
// be written, cut short or broken on purpose.
struct BmpShape {
    int Width;
    int Height;  // negative for rows stored top-down
    int BitCount;
    std::uint32_t Compression = 0;  // BI_RGB 0, BI_RLE8 1, BI_RLE4 2, BI_BITFIELDS 3
    int HeaderSize = 40;            // 12 BITMAPCOREHEADER, 40 BITMAPINFOHEADER, 108 BITMAPV4HEADER
    QList<std::uint32_t> Palette = {};  // 0x00RRGGBB
    QList<std::uint32_t> Masks = {};    // after a 40-byte header, or inside a longer one
    std::uint32_t ColorsUsed = 0;
};

// 0x00RRGGBB of the pixel at (x, y), y counted from the top row as shown.
using BmpPixel = std::function<std::uint32_t(int x, int y)>;

namespace BmpBytes {

inline void PutU16(QByteArray& bytes, int at, unsigned value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

inline void PutU32(QByteArray& bytes, int at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline void AppendBgr(QByteArray& bytes, std::uint32_t color)
{
    bytes += static_cast<char>(color & 0xFF);
    bytes += static_cast<char>((color >> 8) & 0xFF);
    bytes += static_cast<char>((color >> 16) & 0xFF);
}

// The stored rows of `width` x |height| pixels, each padded to 4 bytes; a
// row's bytes come from `rowBytes` with the shown y of that row.
inline QByteArray Rows(int width, int height, int bitCount, const std::function<QByteArray(int y)>& rowBytes)
{
    const int rows = height < 0 ? -height : height;
    const int stride = (width * bitCount + 31) / 32 * 4;
    QByteArray bits;
    for (int stored = 0; stored < rows; ++stored)
        bits += rowBytes(height < 0 ? stored : rows - 1 - stored).leftJustified(stride, '\0');
    return bits;
}

}  // namespace BmpBytes

// A .bmp file: headers, colour table (or masks) and the given pixel bits;
// bfSize is the whole file, bfOffBits the first byte of `bits`.
inline QByteArray BmpFile(const BmpShape& shape, const QByteArray& bits)
{
    using BmpBytes::PutU16;
    using BmpBytes::PutU32;
    QByteArray bytes(14 + shape.HeaderSize, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutU32(bytes, 14, static_cast<std::uint32_t>(shape.HeaderSize));
    if (shape.HeaderSize == 12) {
        PutU16(bytes, 18, static_cast<unsigned>(shape.Width));
        PutU16(bytes, 20, static_cast<unsigned>(shape.Height));
        PutU16(bytes, 22, 1);
        PutU16(bytes, 24, static_cast<unsigned>(shape.BitCount));
    } else {
        PutU32(bytes, 18, static_cast<std::uint32_t>(shape.Width));
        PutU32(bytes, 22, static_cast<std::uint32_t>(shape.Height));
        PutU16(bytes, 26, 1);
        PutU16(bytes, 28, static_cast<unsigned>(shape.BitCount));
        PutU32(bytes, 30, shape.Compression);
        PutU32(bytes, 46, shape.ColorsUsed);
        for (int i = 0; i < shape.Masks.size() && shape.HeaderSize >= 52; ++i)
            PutU32(bytes, 54 + 4 * i, shape.Masks[i]);
    }
    for (int i = 0; i < shape.Masks.size() && shape.HeaderSize < 52; ++i) {
        bytes += QByteArray(4, '\0');
        PutU32(bytes, static_cast<int>(bytes.size()) - 4, shape.Masks[i]);
    }
    for (std::uint32_t color : shape.Palette) {
        BmpBytes::AppendBgr(bytes, color);
        if (shape.HeaderSize != 12)
            bytes += '\0';
    }
    PutU32(bytes, 10, static_cast<std::uint32_t>(bytes.size()));
    bytes += bits;
    PutU32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

// A 24-bit file of `pixel`: rows stored bottom-up, or top-down for a negative height.
inline QByteArray Bmp24(int width, int height, const BmpPixel& pixel)
{
    return BmpFile({width, height, 24}, BmpBytes::Rows(width, height, 24, [&](int y) {
                       QByteArray row;
                       for (int x = 0; x < width; ++x)
                           BmpBytes::AppendBgr(row, pixel(x, y));
                       return row;
                   }));
}

// An 8-bit bottom-up file whose colour table holds each pixel's colour in
// turn, row by row from the top: at most 256 pixels.
inline QByteArray BmpIndexed8(int width, int height, const BmpPixel& pixel)
{
    QList<std::uint32_t> palette;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            palette.append(pixel(x, y));
    const BmpShape shape{width, height, 8, 0, 40, palette, {}, static_cast<std::uint32_t>(palette.size())};
    return BmpFile(shape, BmpBytes::Rows(width, height, 8, [&](int y) {
                       QByteArray row;
                       for (int x = 0; x < width; ++x)
                           row += static_cast<char>(y * width + x);
                       return row;
                   }));
}

// Distinct colours, few enough for one colour table of 256 entries.
inline std::uint32_t PatternPixel(int x, int y)
{
    return static_cast<std::uint32_t>((40 * x % 256) << 16 | (30 * y % 256) << 8 | (x * 7 + y * 13) % 256);
}

// Writes `bytes` as picture.bmp in `folder` and loads it into `image`.
inline bool LoadBmp(DibImage& image, const QTemporaryDir& folder, const QByteArray& bytes)
{
    const QString path = folder.filePath(QStringLiteral("picture.bmp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return image.Load(QFile::encodeName(path).constData()) == 1;
}
