// SPDX-License-Identifier: MIT
// A .bmp of any content loaded and drawn, whole and in parts, onto a target
// that checks the decoded picture the image hands it.
#include "DibImage.h"
#include "FuzzFolder.h"

#include <cstdlib>

namespace {

class RecordingTarget : public DibTarget {
public:
    void DrawDib(const DibPixels& picture, const Rect& destination, const Rect& source) override
    {
        if (picture.Pixels.size() != static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height))
            std::abort();
        Calls += destination.Left ^ source.Top;
    }
    int Calls = 0;
};

// The panel's own rectangles: the clock area, the icon area, the body.
constexpr Rect kParts[] = {
    {10, 215, 150, 235},
    {184, 0, 344, 260},
    {0, 0, 184, 260},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteInput("Picture.bmp", data, size);
    DibImage image;
    if (image.Load(path.c_str()) != 1)
        return 0;
    if (image.Bytes().size() > size)
        std::abort();
    RecordingTarget target;
    image.Draw(target);
    // Decoded by the first draw, the file bytes are let go.
    if (!image.Bytes().empty())
        std::abort();
    for (const Rect& part : kParts)
        image.DrawPart(target, part, part);
    image.Release();
    return 0;
}
