// SPDX-License-Identifier: MIT
// The bitmap decoder alone, with no Qt and no file between: what it can be
// held to without a second decoder. A picture it takes has width x height
// pixels, the same ones with the alpha set when it is given one; the file
// cut short at a few places decodes to the same size, each pixel the uncut
// file's or black.
// Every cut is held in a buffer of exactly its length, so that a read past
// the held bytes is the sanitizer's to find.
#include "DibDecoder.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr std::uint32_t kAlpha = 0xFF000000;

// The places the file is cut, in quarters of its length and one byte short.
constexpr int kCutQuarters[] = {1, 2, 3};

// The decoder takes pictures of up to 32 M pixels, each decoded six times
// here; larger than this, the time goes to filling memory, not to the
// decoder's paths, which a small picture of the same kind takes as well.
constexpr std::size_t kLargestFuzzedPixels = 1 << 16;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The picture's pixel count from its headers alone (the width and height of
// BITMAPCOREHEADER or of the longer headers), 0 when they are not held.
std::size_t PixelCount(const std::vector<std::uint8_t>& held)
{
    constexpr std::size_t kInfoAt = 14;
    constexpr std::uint32_t kCoreHeaderSize = 12;
    const auto at = [&held](std::size_t offset, int bytes) {
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | held[offset + i];
        return value;
    };
    if (held.size() < kInfoAt + 16)
        return 0;
    if (at(kInfoAt, 4) == kCoreHeaderSize)
        return std::size_t(at(kInfoAt + 4, 2)) * at(kInfoAt + 6, 2);
    const auto magnitude = [](std::uint32_t v) { return std::size_t(v > 0x7FFFFFFFu ? 0u - v : v); };
    return magnitude(at(kInfoAt + 4, 4)) * magnitude(at(kInfoAt + 8, 4));
}

bool Decode(const std::vector<std::uint8_t>& held, DibPixels& decoded)
{
    const bool taken = DecodeDib(held.data(), held.size(), decoded);
    Require(taken ? decoded.Width > 0 && decoded.Height > 0 &&
                        decoded.Pixels.size() == std::size_t(decoded.Width) * std::size_t(decoded.Height)
                  : decoded.Pixels.empty());
    return taken;
}

// Decoded with an alpha, the same pixels with the alpha set.
void RequireSameWithAlpha(const std::vector<std::uint8_t>& held, const DibPixels& decoded)
{
    DibPixels opaque;
    Require(DecodeDib(held.data(), held.size(), opaque, kAlpha));
    Require(opaque.Width == decoded.Width && opaque.Height == decoded.Height &&
            opaque.Pixels.size() == decoded.Pixels.size());
    for (std::size_t i = 0; i < opaque.Pixels.size(); ++i)
        Require(opaque.Pixels[i] == (decoded.Pixels[i] | kAlpha));
}

void RequireCutMatches(const std::vector<std::uint8_t>& cut, const DibPixels& whole)
{
    DibPixels decoded;
    if (!Decode(cut, decoded))
        return;  // cut inside the headers
    Require(decoded.Width == whole.Width && decoded.Height == whole.Height);
    for (std::size_t i = 0; i < decoded.Pixels.size(); ++i)
        Require(decoded.Pixels[i] == whole.Pixels[i] || decoded.Pixels[i] == kUndefinedPixel);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> file(data, data + size);
    if (PixelCount(file) > kLargestFuzzedPixels)
        return 0;
    DibPixels whole;
    if (!Decode(file, whole))
        return 0;
    RequireSameWithAlpha(file, whole);
    std::vector<std::size_t> cuts{size - 1};
    for (const int quarters : kCutQuarters)
        cuts.push_back(size * quarters / 4);
    for (const std::size_t length : cuts)
        RequireCutMatches(std::vector<std::uint8_t>(file.begin(), file.begin() + length), whole);
    return 0;
}
