// SPDX-License-Identifier: MIT
#include "DibDecoder.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kBitsOffsetField = 10;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kMaskedHeaderSize = 52;  // BITMAPV2INFOHEADER: the three masks inside
// As much as Qt allows one image by default (128 MiB at 4 bytes a pixel).
constexpr std::uint64_t kLargestPixelCount = 32u * 1024u * 1024u;

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// The file's bytes with every read checked against the end of what is held.
class HeldBytes {
public:
    HeldBytes(const std::uint8_t* bytes, std::size_t size) : Bytes(bytes), Size(size) {}
    bool Has(std::size_t offset, std::size_t count) const { return offset <= Size && count <= Size - offset; }
    std::uint8_t U8(std::size_t offset) const { return Bytes[offset]; }
    std::uint16_t U16(std::size_t offset) const { return static_cast<std::uint16_t>(Bytes[offset] | Bytes[offset + 1] << 8); }
    std::uint32_t U32(std::size_t offset) const
    {
        return static_cast<std::uint32_t>(Bytes[offset]) | static_cast<std::uint32_t>(Bytes[offset + 1]) << 8 |
               static_cast<std::uint32_t>(Bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(Bytes[offset + 3]) << 24;
    }
    std::size_t End() const { return Size; }

private:
    const std::uint8_t* Bytes;
    std::size_t Size;
};

struct Layout {
    std::int64_t Width = 0;
    std::int64_t Height = 0;  // rows; negative for top-down
    unsigned BitCount = 0;
    std::uint32_t Compression = kRgb;
    std::size_t PaletteOffset = 0;
    std::size_t PaletteEntrySize = 4;
    std::size_t PaletteCount = 0;
    std::uint32_t Masks[3] = {0, 0, 0};  // red, green, blue
    std::size_t BitsOffset = 0;
};

std::uint32_t Rgb(unsigned red, unsigned green, unsigned blue) { return red << 16 | green << 8 | blue; }

// One colour channel of a bit-field pixel, its mask taken apart once: the
// value scaled to 8 bits; a mask of more than 8 bits keeps its top 8.
class MaskedChannel {
public:
    explicit MaskedChannel(std::uint32_t mask)
    {
        if (mask == 0)
            return;
        while (((mask >> Shift) & 1u) == 0)
            ++Shift;
        unsigned bits = 0;
        while (Shift + bits < 32 && ((mask >> (Shift + bits)) & 1u) != 0)
            ++bits;
        Largest = (std::uint64_t{1} << bits) - 1;
    }

    unsigned Of(std::uint32_t value) const
    {
        if (Largest == 0)
            return 0;
        const std::uint64_t channel = (value >> Shift) & Largest;
        return static_cast<unsigned>((channel * 255 + Largest / 2) / Largest);
    }

private:
    unsigned Shift = 0;
    std::uint64_t Largest = 0;
};

bool ReadLayout(const HeldBytes& file, Layout& layout)
{
    if (!file.Has(kFileHeaderSize, 4) || !file.Has(kBitsOffsetField, 4))
        return false;
    layout.BitsOffset = file.U32(kBitsOffsetField);
    const std::uint32_t headerSize = file.U32(kFileHeaderSize);
    const std::size_t header = kFileHeaderSize;
    if (headerSize == kCoreHeaderSize) {
        if (!file.Has(header, kCoreHeaderSize))
            return false;
        layout.Width = file.U16(header + 4);
        layout.Height = file.U16(header + 6);
        layout.BitCount = file.U16(header + 10);
        layout.PaletteEntrySize = 3;
        layout.PaletteOffset = header + kCoreHeaderSize;
        layout.PaletteCount = layout.BitCount <= 8 ? (std::size_t{1} << layout.BitCount) : 0;
        return true;
    }
    if (headerSize < kInfoHeaderSize || !file.Has(header, kInfoHeaderSize))
        return false;
    layout.Width = static_cast<std::int32_t>(file.U32(header + 4));
    layout.Height = static_cast<std::int32_t>(file.U32(header + 8));
    layout.BitCount = file.U16(header + 14);
    layout.Compression = file.U32(header + 16);
    const std::uint32_t colorsUsed = file.U32(header + 32);
    layout.PaletteOffset = header + headerSize;
    if (layout.Compression == kBitFields) {
        // Masks follow a plain info header, or sit inside a longer one.
        const std::size_t masks = headerSize >= kMaskedHeaderSize ? header + kInfoHeaderSize : header + headerSize;
        if (!file.Has(masks, 12))
            return false;
        for (int i = 0; i < 3; ++i)
            layout.Masks[i] = file.U32(masks + 4 * static_cast<std::size_t>(i));
        if (headerSize < kMaskedHeaderSize)
            layout.PaletteOffset += 12;
    } else if (layout.BitCount == 16) {
        layout.Masks[0] = 0x7C00;
        layout.Masks[1] = 0x03E0;
        layout.Masks[2] = 0x001F;
    } else if (layout.BitCount == 32) {
        layout.Masks[0] = 0xFF0000;
        layout.Masks[1] = 0x00FF00;
        layout.Masks[2] = 0x0000FF;
    }
    if (layout.BitCount <= 8) {
        const std::size_t full = std::size_t{1} << layout.BitCount;
        layout.PaletteCount = colorsUsed == 0 || colorsUsed > full ? full : colorsUsed;
    }
    return true;
}

bool KindIsKnown(const Layout& layout)
{
    switch (layout.Compression) {
    case kRgb:
        return layout.BitCount == 1 || layout.BitCount == 4 || layout.BitCount == 8 || layout.BitCount == 16 ||
               layout.BitCount == 24 || layout.BitCount == 32;
    case kRle8:
        return layout.BitCount == 8 && layout.Height > 0;
    case kRle4:
        return layout.BitCount == 4 && layout.Height > 0;
    case kBitFields:
        return layout.BitCount == 16 || layout.BitCount == 32;
    default:
        return false;
    }
}

constexpr std::size_t kLargestPaletteCount = 256;

// Where the decoder writes: `Width * Height` words, row by row from the
// top, each 0x00RRGGBB with `Alpha` set in it as well.
struct DibPixelBuffer {
    std::uint32_t* Pixels = nullptr;
    std::uint32_t Alpha = 0;
};

// Writes every pixel once: the rows and pixels the file gives, and
// kUndefinedPixel for the rest.
class Decoder {
public:
    Decoder(const HeldBytes& file, const Layout& layout, int width, int height, const DibPixelBuffer& out)
        : File(file), Shape(layout), Width(width), Height(height), Out(out),
          Red(layout.Masks[0]), Green(layout.Masks[1]), Blue(layout.Masks[2])
    {
        // Each index's colour is looked up once; an index past the table,
        // or an entry past the held bytes, is undefined.
        for (std::size_t index = 0; index < kLargestPaletteCount; ++index) {
            const std::size_t entry = Shape.PaletteOffset + index * Shape.PaletteEntrySize;
            Palette[index] = index < Shape.PaletteCount && File.Has(entry, 3)
                                 ? Rgb(File.U8(entry + 2), File.U8(entry + 1), File.U8(entry)) | Out.Alpha
                                 : Undefined();
        }
    }

    void Decode()
    {
        if (Shape.Compression == kRle8 || Shape.Compression == kRle4) {
            std::fill(Out.Pixels, Out.Pixels + static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height),
                      Undefined());
            RunLength();
        } else {
            Uncompressed();
        }
    }

private:
    std::uint32_t Undefined() const { return kUndefinedPixel | Out.Alpha; }

    // Stored row `row` (0 = first in the file) as a displayed row.
    std::uint32_t* DisplayedRow(std::int64_t row) const
    {
        const std::int64_t shown = Shape.Height > 0 ? Height - 1 - row : row;
        return Out.Pixels + static_cast<std::size_t>(shown) * static_cast<std::size_t>(Width);
    }

    void Put(std::int64_t x, std::int64_t storedRow, std::uint32_t color)
    {
        if (x < 0 || x >= Width || storedRow < 0 || storedRow >= Height)
            return;
        DisplayedRow(storedRow)[x] = color;
    }

    std::uint32_t MaskedColor(std::uint32_t value) const
    {
        return Rgb(Red.Of(value), Green.Of(value), Blue.Of(value)) | Out.Alpha;
    }

    // A pixel is given when all of its bytes lie within the file; a row is
    // decoded as far as its pixels are given, and the rest stays undefined.
    void Uncompressed()
    {
        const std::size_t bits = Shape.BitCount;
        const std::size_t stride = (static_cast<std::size_t>(Width) * bits + 31) / 32 * 4;
        for (std::int64_t row = 0; row < Height; ++row) {
            const std::size_t rowStart = Shape.BitsOffset + static_cast<std::size_t>(row) * stride;
            std::uint32_t* out = DisplayedRow(row);
            int given = 0;
            if (File.Has(rowStart, 1)) {
                const std::size_t held = std::min(File.End() - rowStart, stride);
                // Pixel x starts in byte x * bits / 8 and takes (bits + 7) / 8 bytes.
                const std::size_t count = bits >= 8 ? held / (bits / 8) : (held * 8 + bits - 1) / bits;
                given = static_cast<int>(std::min<std::size_t>(count, static_cast<std::size_t>(Width)));
                DecodeRow(rowStart, out, given);
            }
            std::fill(out + given, out + Width, Undefined());
        }
    }

    void DecodeRow(std::size_t at, std::uint32_t* out, int count) const
    {
        switch (Shape.BitCount) {
        case 1:
        case 4:
        case 8: {
            const unsigned bits = Shape.BitCount;
            const unsigned indexMask = (1u << bits) - 1;
            for (int x = 0; x < count; ++x) {
                const std::size_t bitOffset = static_cast<std::size_t>(x) * bits;
                const unsigned shift = static_cast<unsigned>(8 - bits - bitOffset % 8);
                out[x] = Palette[(File.U8(at + bitOffset / 8) >> shift) & indexMask];
            }
            break;
        }
        case 16:
            for (int x = 0; x < count; ++x)
                out[x] = MaskedColor(File.U16(at + 2 * static_cast<std::size_t>(x)));
            break;
        case 24:
            for (int x = 0; x < count; ++x, at += 3)
                out[x] = Rgb(File.U8(at + 2), File.U8(at + 1), File.U8(at)) | Out.Alpha;
            break;
        default:
            for (int x = 0; x < count; ++x)
                out[x] = MaskedColor(File.U32(at + 4 * static_cast<std::size_t>(x)));
            break;
        }
    }

    std::uint32_t IndexColor(unsigned index) const { return Palette[index & (kLargestPaletteCount - 1)]; }

    // Runs, end of line, end of bitmap, deltas and absolute runs, in
    // bytes (RLE8) or in nibbles (RLE4); absolute runs end on a 16-bit
    // boundary. Pixels past the width are dropped.
    void RunLength()
    {
        const bool nibbles = Shape.Compression == kRle4;
        std::size_t at = Shape.BitsOffset;
        std::int64_t x = 0;
        std::int64_t row = 0;
        while (row < Height && File.Has(at, 2)) {
            const unsigned count = File.U8(at);
            const unsigned value = File.U8(at + 1);
            at += 2;
            if (count > 0) {
                for (unsigned i = 0; i < count; ++i, ++x)
                    Put(x, row, IndexColor(nibbles ? ((i % 2 == 0) ? value >> 4 : value & 0x0F) : value));
                continue;
            }
            if (value == 0) {
                x = 0;
                ++row;
            } else if (value == 1) {
                return;
            } else if (value == 2) {
                if (!File.Has(at, 2))
                    return;
                x += File.U8(at);
                row += File.U8(at + 1);
                at += 2;
            } else {
                const std::size_t length = nibbles ? (value + 1) / 2 : value;
                for (unsigned i = 0; i < value && File.Has(at + (nibbles ? i / 2 : i), 1); ++i, ++x) {
                    const unsigned byte = File.U8(at + (nibbles ? i / 2 : i));
                    Put(x, row, IndexColor(nibbles ? ((i % 2 == 0) ? byte >> 4 : byte & 0x0F) : byte));
                }
                at += length + (length % 2);
            }
        }
    }

    const HeldBytes& File;
    const Layout& Shape;
    const int Width;
    const int Height;
    const DibPixelBuffer Out;
    const MaskedChannel Red;
    const MaskedChannel Green;
    const MaskedChannel Blue;
    std::uint32_t Palette[kLargestPaletteCount];
};

}  // namespace

bool DecodeDib(const std::uint8_t* bytes, std::size_t size, DibPixels& decoded, std::uint32_t alpha)
{
    decoded = DibPixels();
    const HeldBytes file(bytes, size);
    Layout layout;
    // Complete headers are enough: pixel bits that start at or past the end
    // (a file cut before them) draw black, as a cut one byte later does.
    if (!ReadLayout(file, layout) || !KindIsKnown(layout))
        return false;
    const std::int64_t rows = layout.Height < 0 ? -layout.Height : layout.Height;
    if (layout.Width <= 0 || rows <= 0 ||
        static_cast<std::uint64_t>(layout.Width) * static_cast<std::uint64_t>(rows) > kLargestPixelCount)
        return false;
    const int width = static_cast<int>(layout.Width);
    const int height = static_cast<int>(rows);
    try {
        decoded.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    decoded.Width = width;
    decoded.Height = height;
    Decoder(file, layout, width, height, DibPixelBuffer{decoded.Pixels.data(), alpha}).Decode();
    return true;
}
