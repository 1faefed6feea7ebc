#pragma once

#include "DibTarget.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>

#include <initializer_list>

class QWidget;

// The retained image of a top-level window: everything drawn goes here, and
// the window's paint event only copies it to the screen.
class RetainedSurface {
public:
    explicit RetainedSurface(QWidget& window);

    // Grows or shrinks the image; a newly exposed part is filled with the
    // dialog face colour, as the platform's background erase would.
    void Resize(const QSize& size);

    const QImage& Image() const { return Pixels; }
    QImage& Image() { return Pixels; }

    // Asks the window to show `region` of the image soon.
    void Show(const QRegion& region);

private:
    QWidget& Window;
    QImage Pixels;
};

// A drawing surface for a window (GetDC ... ReleaseDC): paints into the
// window's retained image, and when destroyed asks the window to show what
// changed. Coordinates are client pixels; rectangles exclude right and bottom.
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

    void DrawDib(const DibImage& image, const DibRect& destination, const DibRect& source) override;

private:
    RetainedSurface& Surface;
    QRegion Changed;
};
