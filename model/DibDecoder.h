// SPDX-License-Identifier: MIT
#pragma once

#include "DefaultInitAllocator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The pixels of a held .bmp file as StretchDIBits with DIB_RGB_COLORS
// shows them: 0xAARRGGBB with the alpha the decoding was given, top row
// first. Every pixel the file does not give (rows or pixels past its end,
// runs an RLE delta skips, colour indices past the colour table) is
// kUndefinedPixel with that alpha; only the given bytes are ever read.
struct DibPixels {
    int Width = 0;
    int Height = 0;
    // Width * Height, row by row from the top; the decoder writes each one.
    std::vector<std::uint32_t, DefaultInitAllocator<std::uint32_t>> Pixels;
};

constexpr std::uint32_t kUndefinedPixel = 0x000000;  // black
// The top byte of every pixel for a drawing that holds opaque 0xFFRRGGBB words.
constexpr std::uint32_t kOpaqueAlpha = 0xFF000000u;

// Decodes the info header (BITMAPCOREHEADER, BITMAPINFOHEADER or a longer
// one) at offset 14, its colour table or masks and the pixel bits at
// bfOffBits: 1, 4 and 8 bits with a colour table, RLE8 and RLE4, 16 and 32
// bits with or without bit fields, 24 bits; bottom-up or top-down; `alpha`
// is set in every pixel. Headers held whole are enough to decode: pixel bits
// the file lacks, even all of them, are undefined. Returns false, with
// `decoded` empty, for headers cut short, other kinds, an unreasonable size
// or a picture the memory cannot hold.
bool DecodeDib(const std::uint8_t* bytes, std::size_t size, DibPixels& decoded, std::uint32_t alpha = 0);
