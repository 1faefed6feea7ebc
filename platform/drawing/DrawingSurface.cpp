// SPDX-License-Identifier: MIT
#include "DrawingSurface.h"

#include "DibDecoder.h"
#include "SystemColors.h"

#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSixteenthsPerDegree = 16;
constexpr int kFullCircle = 360 * kSixteenthsPerDegree;
constexpr double kOutlineInset = 0.5;
// The retained image's words are 0xFFRRGGBB, the very words of a picture
// decoded with kOpaqueAlpha, so that pictures land without a conversion.
constexpr QImage::Format kSurfaceFormat = QImage::Format_RGB32;

void FillDevicePixels(QImage& image, const QRect& device, QRgb color)
{
    for (int y = device.top(); y <= device.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(row + device.left(), row + device.right() + 1, color);
    }
}

const std::uint32_t* PictureRow(const DibPixels& picture, int y)
{
    return picture.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width);
}

// The decoded pixels as an image for the painter, sharing their memory.
QImage PictureImage(const DibPixels& picture)
{
    return QImage(reinterpret_cast<const uchar*>(picture.Pixels.data()), picture.Width, picture.Height,
                  qsizetype(picture.Width) * qsizetype(sizeof(std::uint32_t)), kSurfaceFormat);
}

void SetPixel(RetainedSurface& surface, int x, int y, QRgb color)
{
    const QSize logical = surface.LogicalSize();
    if (x >= 0 && y >= 0 && x < logical.width() && y < logical.height())
        FillDevicePixels(surface.Image(), surface.DeviceRect(QRect(x, y, 1, 1)), color);
}

// Bresenham from `from` towards `to`, covering `from` and stopping before `to`.
void DrawSegment(RetainedSurface& surface, QPoint from, QPoint to, QRgb color)
{
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int stepX = from.x() < to.x() ? 1 : -1;
    const int stepY = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    QPoint at = from;
    while (at != to) {
        SetPixel(surface, at.x(), at.y(), color);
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
    return std::atan2(centre.y() - point.y(), point.x() - centre.x()) * 180.0 / kPi;
}

// Sets a one-pixel pen on `painter` and returns the rectangle to stroke so
// that the aliased outline stays inside `box` and ends on its last column
// and row, for even and odd sizes alike.
QRectF ArcOutline(QPainter& painter, const QRect& box, const QColor& color, qreal ratio)
{
    if (ratio == 1.0) {
        // Qt's aliased hairline reaches half a pixel past its rectangle.
        painter.setPen(QPen(color, 0));
        return QRectF(box.left(), box.top(), box.width() - kOutlineInset, box.height() - kOutlineInset);
    }
    // A pen one logical pixel wide, centred on the logical pixels' middles.
    painter.setPen(QPen(color, 1.0, Qt::SolidLine, Qt::FlatCap));
    return QRectF(box.left() + kOutlineInset, box.top() + kOutlineInset, box.width() - 2 * kOutlineInset,
                  box.height() - 2 * kOutlineInset);
}

}  // namespace

RetainedSurface::RetainedSurface(QWidget& window) : Window(window)
{
    Resize(window.size());
}

void RetainedSurface::Resize(const QSize& size)
{
    const qreal ratio = Window.devicePixelRatioF();
    if (size == Logical && (Pixels.isNull() || ratio == Pixels.devicePixelRatio()))
        return;
    const QSize logical = size.expandedTo(QSize(0, 0));
    QImage resized(qCeil(logical.width() * ratio), qCeil(logical.height() * ratio), kSurfaceFormat);
    resized.setDevicePixelRatio(ratio);
    resized.fill(GetSysColor(SysColor::BtnFace));
    if (!Pixels.isNull()) {
        // Both images carry their ratio, so the old one lands on the same logical place.
        QPainter painter(&resized);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), Pixels);
    }
    Pixels = resized;
    Logical = logical;
    CountDrawing();
}

bool RetainedSurface::RatioChanged() const
{
    return !Pixels.isNull() && Window.devicePixelRatioF() != Pixels.devicePixelRatio();
}

// Edges are rounded as Qt's painter rounds a scaled fill, so lines and fills meet.
QRect RetainedSurface::DeviceRect(const QRect& logical) const
{
    const qreal ratio = Ratio();
    const QRect device(QPoint(qRound(logical.left() * ratio), qRound(logical.top() * ratio)),
                       QPoint(qRound((logical.right() + 1) * ratio) - 1, qRound((logical.bottom() + 1) * ratio) - 1));
    return device.intersected(Pixels.rect());
}

QRgb RetainedSurface::LogicalPixel(int x, int y) const
{
    return Pixels.pixel(DeviceRect(QRect(x, y, 1, 1)).topLeft());
}

void RetainedSurface::Show(const QRegion& region)
{
    if (!region.isEmpty())
        Window.update(region);
}

DrawingSurface::DrawingSurface(RetainedSurface& surface) : Surface(surface) {}

DrawingSurface::~DrawingSurface()
{
    if (!Changed.isEmpty())
        Surface.CountDrawing();
    Surface.Show(Changed);
}

QRect DrawingSurface::TouchedArea(const QRect& rect) const
{
    const qreal ratio = Surface.Ratio();
    const QRect device = Surface.DeviceRect(rect);
    // At a fractional ratio the painter may round the clip's edges the other way.
    if (ratio == std::floor(ratio))
        return device;
    return device.adjusted(-1, -1, 1, 1).intersected(Surface.Image().rect());
}

// Laying out and rasterising a line costs far more than comparing and
// copying its pixels, so a line drawn again over the same pixels is copied.
void DrawingSurface::DrawText(const QString& text, const QRect& rect, const QFont& font, const QColor& color)
{
    if (rect.isEmpty() || text.isEmpty())
        return;
    QImage& image = Surface.Image();
    const QRect area = TouchedArea(rect);
    const DrawnTextCache::Drawing drawing{text, font, color.rgba(), rect, Surface.Ratio(),
                                          QGuiApplication::layoutDirection()};
    DrawnTextCache& cache = Surface.DrawnText();
    if (!cache.Replay(drawing, image, area)) {
        const bool remember = cache.WorthRemembering(drawing);
        QImage before = remember ? image.copy(area) : QImage();
        {
            QPainter painter(&image);
            painter.setClipRect(rect);
            painter.setFont(font);
            painter.setPen(color);
            painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        }
        if (remember)
            cache.Remember(drawing, std::move(before), image.copy(area));
    }
    Changed += rect;
}

void DrawingSurface::Polyline(std::initializer_list<QPoint> points, const QColor& color)
{
    const QRgb rgb = color.rgb();
    const QPoint* previous = nullptr;
    for (const QPoint& point : points) {
        if (previous) {
            DrawSegment(Surface, *previous, point, rgb);
            Changed += QRect(*previous, point).normalized();
        }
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
    while (span <= 0)
        span += 360.0;  // equal directions make the whole ellipse, as on Windows

    QPainter painter(&Surface.Image());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawArc(ArcOutline(painter, box, color, Surface.Ratio()), static_cast<int>(std::lround(start * kSixteenthsPerDegree)),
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

void DrawingSurface::DrawDib(const DibPixels& picture, const Rect& destination, const Rect& source)
{
    if (picture.Pixels.empty() || source.Width() <= 0 || source.Height() <= 0)
        return;
    const QRect wanted(source.Left, source.Top, std::min(source.Width(), destination.Width()),
                       std::min(source.Height(), destination.Height()));
    const QRect available = wanted.intersected(QRect(0, 0, picture.Width, picture.Height));
    if (available.isEmpty())
        return;
    const QPoint target(destination.Left + available.left() - wanted.left(),
                        destination.Top + available.top() - wanted.top());
    Changed += QRect(target, available.size());
    if (CopyUnscaled(picture, available, target))
        return;
    QPainter painter(&Surface.Image());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Unsmoothed, a ratio above 1 turns each picture pixel into a block of its exact colour.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(target, available.size()), PictureImage(picture), QRectF(available));
}

// At a ratio of 1 a picture lands pixel for pixel on an image of its own
// format, as the painter would copy it: rows are copied straight, without a
// painter (the clock restores its strip so once a second).
bool DrawingSurface::CopyUnscaled(const DibPixels& picture, const QRect& source, const QPoint& target)
{
    QImage& image = Surface.Image();
    if (Surface.Ratio() != 1.0 || image.format() != kSurfaceFormat)
        return false;
    const QRect placed = QRect(target, source.size()).intersected(image.rect());
    if (placed.isEmpty())
        return true;
    const QPoint from = source.topLeft() + (placed.topLeft() - target);
    // Not memcpy: built for size, it would be inlined as a byte-wise string move.
    for (int row = 0; row < placed.height(); ++row)
        std::copy_n(PictureRow(picture, from.y() + row) + from.x(), placed.width(),
                    reinterpret_cast<QRgb*>(image.scanLine(placed.top() + row)) + placed.left());
    return true;
}
