// SPDX-License-Identifier: MIT
#pragma once

#include "DibTarget.h"
#include "DrawnTextCache.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <initializer_list>

class QWidget;

// The retained image of a top-level window: everything drawn goes here, and
// the window's paint event only copies it to the screen. The image holds
// device pixels at the window's device pixel ratio; its users speak in
// logical client pixels.
class RetainedSurface {
public:
    explicit RetainedSurface(QWidget& window);

    // Grows or shrinks the image to `size` logical pixels at the window's
    // current ratio; a newly exposed part is filled with the dialog face
    // colour, as the platform's background erase would.
    void Resize(const QSize& size);
    // The window has moved to a screen of another ratio since the image was made.
    bool RatioChanged() const;

    const QImage& Image() const { return Pixels; }
    QImage& Image() { return Pixels; }
    QSize LogicalSize() const { return Logical; }
    qreal Ratio() const { return Pixels.isNull() ? 1.0 : Pixels.devicePixelRatio(); }
    // The device pixels that the logical rectangle covers, cut to the image.
    QRect DeviceRect(const QRect& logical) const;
    // The top-left device pixel of logical pixel (x, y).
    QRgb LogicalPixel(int x, int y) const;

    // Asks the window to show `region` (logical) of the image soon.
    void Show(const QRegion& region);

    // The text drawn into this image lately, with the pixels it changed.
    DrawnTextCache& DrawnText() { return TextCache; }

    // Counts every drawing that changed pixels and every new image: equal
    // counts mean that no pixel has changed in between.
    std::uint64_t Drawings() const { return DrawingCount; }
    void CountDrawing() { ++DrawingCount; }

private:
    QWidget& Window;
    QImage Pixels;
    QSize Logical;
    DrawnTextCache TextCache;
    std::uint64_t DrawingCount = 0;
};

// A drawing surface for a window (GetDC ... ReleaseDC): paints into the
// window's retained image, and when destroyed asks the window to show what
// changed. Coordinates are logical client pixels; rectangles exclude right
// and bottom. At a ratio above 1 a one-pixel line is a block of ratio x ratio
// device pixels per logical pixel, pictures are enlarged without smoothing,
// and text is drawn at the full device resolution.
class DrawingSurface : public DibTarget {
public:
    explicit DrawingSurface(RetainedSurface& surface);
    ~DrawingSurface() override;
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;

    // One line, centred horizontally and vertically in `rect`, cut at its
    // edges, transparent background (DT_CENTER | DT_VCENTER | DT_SINGLELINE).
    void DrawText(const QString& text, const QRect& rect, const QFont& font, const QColor& color);

    // Line segments from point to point with a one-pixel solid pen; each
    // segment covers its start and not its end, as on Windows.
    void Polyline(std::initializer_list<QPoint> points, const QColor& color);

    // The part of the ellipse inscribed in `box` running counter-clockwise
    // (as seen on the screen) from the direction of `from` to that of `to`.
    void Arc(const QRect& box, const QPoint& from, const QPoint& to, const QColor& color);

    void FillRect(const QRect& rect, const QColor& color);

    void DrawDib(const DibPixels& picture, const Rect& destination, const Rect& source) override;

private:
    // The device pixels a drawing clipped to `rect` may touch.
    QRect TouchedArea(const QRect& rect) const;
    // Copies `source` of `picture` to `target` where no painter is needed;
    // false when one is.
    bool CopyUnscaled(const DibPixels& picture, const QRect& source, const QPoint& target);

    RetainedSurface& Surface;
    QRegion Changed;
};
