// SPDX-License-Identifier: MIT
// A .bmp of any content drawn through the real drawing surface on the
// offscreen platform: decoding and copying must stay inside the held bytes,
// and no pixel outside the destination may change.
#include "DibImage.h"
#include "DrawingSurface.h"
#include "FuzzFolder.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>

namespace {

constexpr QRgb kUntouched = 0xFF123456;
constexpr int kSurfaceWidth = 344;
constexpr int kSurfaceHeight = 260;

constexpr Rect kParts[] = {
    {10, 215, 150, 235},
    {184, 0, 344, 260},
    {0, 0, 184, 260},
    {-20, -20, 30, 30},
};

QWidget* Window = nullptr;
RetainedSurface* Surface = nullptr;

// A header may claim any width, so the rectangle is not turned into a QRect,
// whose right edge (left + width - 1) would overflow.
bool Contains(const Rect& rect, int x, int y)
{
    return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

void RequireUntouchedOutside(const QImage& pixels, const Rect& destination)
{
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (row[x] != kUntouched && !Contains(destination, x, y))
                std::abort();
        }
    }
}

void DrawAndCheck(DibImage& image, const Rect& destination, const Rect& source)
{
    Surface->Image().fill(kUntouched);
    {
        DrawingSurface drawing(*Surface);
        image.DrawPart(drawing, destination, source);
    }
    RequireUntouchedOutside(Surface->Image(), destination);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    Window = new QWidget;
    Window->resize(kSurfaceWidth, kSurfaceHeight);
    Surface = new RetainedSurface(*Window);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteInput("Picture.bmp", data, size);
    DibImage image;
    if (image.Load(path.c_str()) != 1)
        return 0;
    const Rect whole{0, 0, image.Width(), image.Height()};
    DrawAndCheck(image, whole, whole);
    for (const Rect& part : kParts)
        DrawAndCheck(image, part, part);
    return 0;
}
