/*
 * Draws into an image kept for a window and tells the window which parts to repaint.
 * RetainedSurface owns the image; a DrawingSurface borrows it for a round of drawing, and its
 * methods write pixels at once while adding the touched area to Changed. The destructor passes
 * that region to Show, so the window is asked to update once per round, and the RetainedSurface
 * must outlive the DrawingSurface.
 */
#include "DrawingSurface.h"

#include "DibCache.h"
#include "SystemColors.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSixteenthsPerDegree = 16;
constexpr int kFullCircle = 360 * kSixteenthsPerDegree;
constexpr double kOutlineInset = 0.5;

void SetPixel(QImage& image, int x, int y, QRgb color)
{
    // scanLine gives a bare pointer with no clipping, so points outside the image have to be
    // dropped here.
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = color;
}

// Bresenham from `from` towards `to`, covering `from` and stopping before `to`.
void DrawSegment(QImage& image, QPoint from, QPoint to, QRgb color)
{
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int stepX = from.x() < to.x() ? 1 : -1;
    const int stepY = from.y() < to.y() ? 1 : -1;
    // From (0,0) to (3,1), dx is 3, dy is -1 and the error starts at 2. The first step moves in x
    // only, the second in x and y, and the third reaches the end, so (0,0), (1,0) and (2,1) are
    // painted.
    int error = dx + dy;
    QPoint at = from;
    // Equal end points paint nothing.
    while (at != to) {
        SetPixel(image, at.x(), at.y(), color);
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            at.rx() += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            at.ry() += stepY;
        }
    }
}

// The direction of `point` seen from `centre`, in degrees counter-clockwise
// on the screen (whose y axis points down) from the positive x axis.
double DirectionOf(QPointF point, QPointF centre)
{
    // The y difference is reversed because the screen's y axis points down: a point straight above
    // the centre gives 90. Results lie between -180 and 180.
    return std::atan2(centre.y() - point.y(), point.x() - centre.x()) * 180.0 / kPi;
}

}  // namespace

RetainedSurface::RetainedSurface(QWidget& window) : Window(window)
{
    Resize(window.size());
}

void RetainedSurface::Resize(const QSize& size)
{
    if (size == Pixels.size())
        return;
    // A negative size is raised to zero first.
    QImage resized(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    // The fill comes before the old picture is copied to the top left corner, so only the newly
    // exposed part keeps the face colour.
    resized.fill(GetSysColor(SysColor::BtnFace));
    if (!Pixels.isNull()) {
        QPainter painter(&resized);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, Pixels);
    }
    Pixels = resized;
}

void RetainedSurface::Show(const QRegion& region)
{
    // update only schedules a paint event; the image already holds the new pixels.
    if (!region.isEmpty())
        Window.update(region);
}

DrawingSurface::DrawingSurface(RetainedSurface& surface) : Surface(surface) {}

DrawingSurface::~DrawingSurface()
{
    Surface.Show(Changed);
}

void DrawingSurface::DrawText(const QString& text, const QRect& rect, const QFont& font, const QColor& color)
{
    if (rect.isEmpty() || text.isEmpty())
        return;
    QPainter painter(&Surface.Image());
    // Text wider or taller than the rectangle would otherwise spill over pixels that Changed does
    // not cover.
    painter.setClipRect(rect);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    Changed += rect;
}

void DrawingSurface::Polyline(std::initializer_list<QPoint> points, const QColor& color)
{
    QImage& image = Surface.Image();
    const QRgb rgb = color.rgb();
    const QPoint* previous = nullptr;
    for (const QPoint& point : points) {
        if (previous) {
            DrawSegment(image, *previous, point, rgb);
            Changed += QRect(*previous, point).normalized();
        }
        // A segment leaves out its end, which the next one paints as its start. The last point
        // stays unpainted unless the figure is closed by repeating the first.
        previous = &point;
    }
}

void DrawingSurface::Arc(const QRect& box, const QPoint& from, const QPoint& to, const QColor& color)
{
    if (box.width() < 2 || box.height() < 2)
        return;
    const QPointF centre(box.left() + box.width() / 2.0, box.top() + box.height() / 2.0);
    const double start = DirectionOf(from, centre);
    double span = DirectionOf(to, centre) - start;
    // The arc must run counter-clockwise, so a span that is not positive gains full turns: from 90
    // to 0 degrees is -90, which becomes 270.
    while (span <= 0)
        span += 360.0;  // equal directions make the whole ellipse, as on Windows

    QPainter painter(&Surface.Image());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, 0));
    // Aliased, Qt's outline reaches half a pixel past its rectangle; this one
    // ends on the box's last column and row for even and odd sizes alike.
    const QRectF outline(box.left(), box.top(), box.width() - kOutlineInset, box.height() - kOutlineInset);
    // drawArc takes sixteenths of a degree, so 90 degrees is passed as 1440.
    painter.drawArc(outline, static_cast<int>(std::lround(start * kSixteenthsPerDegree)),
                    std::min(kFullCircle, static_cast<int>(std::lround(span * kSixteenthsPerDegree))));
    Changed += box;
}

void DrawingSurface::FillRect(const QRect& rect, const QColor& color)
{
    if (rect.isEmpty())
        return;
    QPainter painter(&Surface.Image());
    painter.fillRect(rect, color);
    Changed += rect;
}

void DrawingSurface::DrawDib(const DibImage& image, const DibRect& destination, const DibRect& source)
{
    const QImage& picture = DecodedDib(image);
    if (picture.isNull() || source.Width() <= 0 || source.Height() <= 0)
        return;
    // The smaller of the two sizes is used, so the picture is cropped and never stretched.
    const QRect wanted(source.Left, source.Top, std::min(source.Width(), destination.Width()),
                       std::min(source.Height(), destination.Height()));
    const QRect available = wanted.intersected(picture.rect());
    if (available.isEmpty())
        return;
    // What was cut off at the left or top shifts the target by as much. With a source left of -2
    // and a destination left of 20, available starts at 0 and is drawn at 22.
    const QPoint target(destination.Left + available.left() - wanted.left(),
                        destination.Top + available.top() - wanted.top());
    QPainter painter(&Surface.Image());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(target, picture, available);
    // Only the part really copied is marked, which may be smaller than the destination.
    Changed += QRect(target, available.size());
}
