// The bitmap decoder alone, with no Qt and no file between: what it can be
// held to without a second decoder. A picture it takes has width x height
// pixels, and both of its forms give the same ones; the file cut short at a
// few places decodes to the same size, each pixel the uncut file's or black.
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

// The picture's pixel count from its headers alone: the buffer is refused.
std::size_t PixelCount(const std::vector<std::uint8_t>& held)
{
    std::size_t count = 0;
    DecodeDib(held.data(), held.size(), [&count](int width, int height) {
        count = std::size_t(width) * std::size_t(height);
        return DibPixelBuffer{};
    });
    return count;
}

bool Decode(const std::vector<std::uint8_t>& held, DibPixels& decoded)
{
    const bool taken = DecodeDib(held.data(), held.size(), decoded);
    Require(taken ? decoded.Width > 0 && decoded.Height > 0 &&
                        decoded.Pixels.size() == std::size_t(decoded.Width) * std::size_t(decoded.Height)
                  : decoded.Pixels.empty());
    return taken;
}

// The form that decodes into the caller's buffer gives the same pixels, with the alpha set.
void RequireSameInBuffer(const std::vector<std::uint8_t>& held, const DibPixels& decoded)
{
    std::vector<std::uint32_t> buffer;
    const bool taken = DecodeDib(held.data(), held.size(), [&](int width, int height) {
        Require(width == decoded.Width && height == decoded.Height);
        buffer.assign(std::size_t(width) * std::size_t(height), 0);
        return DibPixelBuffer{buffer.data(), kAlpha};
    });
    Require(taken && buffer.size() == decoded.Pixels.size());
    for (std::size_t i = 0; i < buffer.size(); ++i)
        Require(buffer[i] == (decoded.Pixels[i] | kAlpha));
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
    RequireSameInBuffer(file, whole);
    std::vector<std::size_t> cuts{size - 1};
    for (const int quarters : kCutQuarters)
        cuts.push_back(size * quarters / 4);
    for (const std::size_t length : cuts)
        RequireCutMatches(std::vector<std::uint8_t>(file.begin(), file.begin() + length), whole);
    return 0;
}
