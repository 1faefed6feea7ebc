#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The pixels of a held .bmp file as StretchDIBits with DIB_RGB_COLORS
// shows them: 0x00RRGGBB, top row first. Every pixel the file does not
// give (rows or pixels past its end, runs an RLE delta skips, colour
// indices past the colour table) is kUndefinedPixel; only the given bytes
// are ever read.
struct DibPixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // Width * Height, row by row from the top
};

constexpr std::uint32_t kUndefinedPixel = 0x000000;  // black

// Decodes the info header (BITMAPCOREHEADER, BITMAPINFOHEADER or a longer
// one) at offset 14, its colour table or masks and the pixel bits at
// bfOffBits: 1, 4 and 8 bits with a colour table, RLE8 and RLE4, 16 and 32
// bits with or without bit fields, 24 bits; bottom-up or top-down. Returns
// false, with `decoded` empty, for other kinds, an unreasonable size or
// pixel bits that start past the held bytes.
bool DecodeDib(const std::uint8_t* bytes, std::size_t size, DibPixels& decoded);

// Where the pixels go when the caller holds the picture itself (an image
// at the surface's format): `Width * Height` words, row by row from the
// top, each 0x00RRGGBB with `Alpha` set in it as well.
struct DibPixelBuffer {
    std::uint32_t* Pixels = nullptr;
    std::uint32_t Alpha = 0;
};

// The same decoding, straight into the buffer that `allocate` hands out
// once the size is known, so that no second copy of the picture is made.
// A null buffer from `allocate` refuses the picture.
bool DecodeDib(const std::uint8_t* bytes, std::size_t size,
               const std::function<DibPixelBuffer(int width, int height)>& allocate);
