#include "DibDecoder.h"

#include <cstring>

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

// A mask's value scaled to 8 bits; a mask of more than 8 bits keeps its top 8.
unsigned MaskedChannel(std::uint32_t value, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    unsigned shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    unsigned bits = 0;
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1u) != 0)
        ++bits;
    const std::uint64_t largest = (std::uint64_t{1} << bits) - 1;
    const std::uint64_t channel = (value >> shift) & largest;
    return static_cast<unsigned>((channel * 255 + largest / 2) / largest);
}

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

class Decoder {
public:
    Decoder(const HeldBytes& file, const Layout& layout, DibPixels& out) : File(file), Shape(layout), Out(out) {}

    // Stored row `row` (0 = first in the file) as a displayed row index.
    std::int64_t DisplayedRow(std::int64_t row) const { return Shape.Height > 0 ? Out.Height - 1 - row : row; }

    void Put(std::int64_t x, std::int64_t storedRow, std::uint32_t color)
    {
        if (x < 0 || x >= Out.Width || storedRow < 0 || storedRow >= Out.Height)
            return;
        Out.Pixels[static_cast<std::size_t>(DisplayedRow(storedRow) * Out.Width + x)] = color;
    }

    std::uint32_t PaletteColor(std::size_t index) const
    {
        const std::size_t entry = Shape.PaletteOffset + index * Shape.PaletteEntrySize;
        if (index >= Shape.PaletteCount || !File.Has(entry, 3))
            return kUndefinedPixel;
        return Rgb(File.U8(entry + 2), File.U8(entry + 1), File.U8(entry));
    }

    std::uint32_t MaskedColor(std::uint32_t value) const
    {
        return Rgb(MaskedChannel(value, Shape.Masks[0]), MaskedChannel(value, Shape.Masks[1]),
                   MaskedChannel(value, Shape.Masks[2]));
    }

    // Each pixel whose bytes lie within the file; the rest stays undefined.
    void Uncompressed()
    {
        const std::size_t bits = Shape.BitCount;
        const std::size_t stride = (static_cast<std::size_t>(Out.Width) * bits + 31) / 32 * 4;
        for (std::int64_t row = 0; row < Out.Height; ++row) {
            const std::size_t rowStart = Shape.BitsOffset + static_cast<std::size_t>(row) * stride;
            if (!File.Has(rowStart, 1))
                return;
            for (std::int64_t x = 0; x < Out.Width; ++x) {
                const std::size_t bitOffset = static_cast<std::size_t>(x) * bits;
                const std::size_t at = rowStart + bitOffset / 8;
                if (!File.Has(at, (bits + 7) / 8))
                    return;
                Put(x, row, PixelAt(at, bitOffset % 8));
            }
        }
    }

    std::uint32_t PixelAt(std::size_t at, std::size_t bitInByte) const
    {
        switch (Shape.BitCount) {
        case 1:
        case 4:
        case 8: {
            const unsigned shift = static_cast<unsigned>(8 - Shape.BitCount - bitInByte);
            return PaletteColor((File.U8(at) >> shift) & ((1u << Shape.BitCount) - 1));
        }
        case 16:
            return MaskedColor(File.U16(at));
        case 24:
            return Rgb(File.U8(at + 2), File.U8(at + 1), File.U8(at));
        default:
            return MaskedColor(File.U32(at));
        }
    }

    // Runs, end of line, end of bitmap, deltas and absolute runs, in
    // bytes (RLE8) or in nibbles (RLE4); absolute runs end on a 16-bit
    // boundary. Pixels past the width are dropped.
    void RunLength()
    {
        const bool nibbles = Shape.Compression == kRle4;
        std::size_t at = Shape.BitsOffset;
        std::int64_t x = 0;
        std::int64_t row = 0;
        while (row < Out.Height && File.Has(at, 2)) {
            const unsigned count = File.U8(at);
            const unsigned value = File.U8(at + 1);
            at += 2;
            if (count > 0) {
                for (unsigned i = 0; i < count; ++i, ++x)
                    Put(x, row, PaletteColor(nibbles ? ((i % 2 == 0) ? value >> 4 : value & 0x0F) : value));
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
                    Put(x, row, PaletteColor(nibbles ? ((i % 2 == 0) ? byte >> 4 : byte & 0x0F) : byte));
                }
                at += length + (length % 2);
            }
        }
    }

private:
    const HeldBytes& File;
    const Layout& Shape;
    DibPixels& Out;
};

}  // namespace

bool DecodeDib(const std::uint8_t* bytes, std::size_t size, DibPixels& decoded)
{
    decoded = DibPixels();
    const HeldBytes file(bytes, size);
    Layout layout;
    // Pixel bits said to start at or past the end hold nothing to draw.
    if (!ReadLayout(file, layout) || !KindIsKnown(layout) || layout.BitsOffset >= size)
        return false;
    const std::int64_t rows = layout.Height < 0 ? -layout.Height : layout.Height;
    if (layout.Width <= 0 || rows <= 0 ||
        static_cast<std::uint64_t>(layout.Width) * static_cast<std::uint64_t>(rows) > kLargestPixelCount)
        return false;

    decoded.Width = static_cast<int>(layout.Width);
    decoded.Height = static_cast<int>(rows);
    decoded.Pixels.assign(static_cast<std::size_t>(layout.Width * rows), kUndefinedPixel);
    Decoder decoder(file, layout, decoded);
    if (layout.Compression == kRle8 || layout.Compression == kRle4)
        decoder.RunLength();
    else
        decoder.Uncompressed();
    return true;
}
