// SPDX-License-Identifier: MIT
#include "BitmapFiles.h"
#include "Cp932.h"
#include "Dialog.h"
#include "DibImage.h"
#include "DrawingSurface.h"
#include "FontFaces.h"
#include "FontFactory.h"
#include "ImagePixels.h"
#include "SystemColors.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>
#include <set>
#include <utility>

// Run with QT_SCALE_FACTOR=2: every window here has a device pixel ratio of 2.
namespace {

constexpr int kRatio = 2;
// In logical pixels; the image behind it holds 240 by 160 device pixels.
const QSize kSurfaceSize(120, 80);
const QRgb kMarker = 0xFF5A7F3C;  // a colour no drawing here uses
const QRgb kInk = 0xFF000000;
const QRgb kPaper = 0xFFFFFFFF;
constexpr int kTitleFontHeight = 12;
constexpr int kTestTemplateId = 901;

// The device pixels of the ratio x ratio blocks of `logical` pixels.
Pixels Blocks(const Pixels& logical)
{
    // Logical pixel (10, 5) becomes (20, 10), (21, 10), (20, 11) and (21, 11), so the result has
    // four times as many entries.
    Pixels device;
    for (const auto& [x, y] : logical)
        for (int dy = 0; dy < kRatio; ++dy)
            for (int dx = 0; dx < kRatio; ++dx)
                device.insert({kRatio * x + dx, kRatio * y + dy});
    return device;
}

QRgb PatternAt(int x, int y) { return 0xFF000000 | PatternPixel(x, y); }

// A bottom-up 24-bit .bmp file of the pattern.
QByteArray MakeBmp24(int width, int height) { return Bmp24(width, height, PatternPixel); }

DialogTemplate EmptyTemplate()
{
    return DialogTemplate{kTestTemplateId, QString(), 120, 80, Cp932::ToQString(FontFaces::kPGothic), 9, false, false, {}};
}

// Names the drawing a data row stands for, so that the row can pair it with the logical pixels it
// should cover.
enum class Shape { VerticalLine, DiagonalLine, Fill };

}  // namespace

// Lets addColumn and QFETCH carry these types in a QVariant. The macro specialises a Qt template,
// so it has to stand at global scope, after the unnamed namespace that defines Shape.
Q_DECLARE_METATYPE(Pixels)
Q_DECLARE_METATYPE(Shape)

class TestDrawingSurfaceHiDpi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void imageHoldsDevicePixels();
    void onePixelDrawingCoversBlocks_data();
    void onePixelDrawingCoversBlocks();
    void bitmapPixelsBecomeExactBlocks();
    void textIsDrawnAtDeviceResolution();
    void repeatedTextMatchesRectangleForm();
    void arcStaysInItsBoxUnblended();
    void windowShowsDevicePixelsOneToOne();

private:
    // Floods the surface's live image and returns it by reference, so later drawing shows through.
    // The tests count in device pixels when they read this image, but pass logical coordinates to
    // DrawingSurface.
    QImage& Fresh(QRgb color = kMarker);
    std::unique_ptr<QWidget> Window;
    std::unique_ptr<RetainedSurface> Surface;
};

void TestDrawingSurfaceHiDpi::initTestCase()
{
    UseFixedTestPalette();
    // A throwaway window reveals the ratio in force. When initTestCase fails, Qt Test runs none of
    // the test functions, so a run without the scale factor reports this one cause instead of many
    // pixel mismatches.
    QWidget probe;
    QVERIFY2(probe.devicePixelRatioF() == kRatio, "run with QT_SCALE_FACTOR=2");
}

void TestDrawingSurfaceHiDpi::init()
{
    // Runs before each test function and data row, giving every one a new window and surface.
    Window = std::make_unique<QWidget>();
    Window->resize(kSurfaceSize);
    Surface = std::make_unique<RetainedSurface>(*Window);
}

QImage& TestDrawingSurfaceHiDpi::Fresh(QRgb color)
{
    Surface->Image().fill(color);
    return Surface->Image();
}

void TestDrawingSurfaceHiDpi::imageHoldsDevicePixels()
{
    QCOMPARE(Surface->Image().size(), kSurfaceSize * kRatio);
    // The ratio stored on the image is what lets a QPainter opened on it take logical coordinates.
    QCOMPARE(Surface->Image().devicePixelRatio(), qreal(kRatio));
    QCOMPARE(Surface->LogicalSize(), kSurfaceSize);

    Fresh();
    const int grown = 10;
    // Resize takes a logical size: 130 by 80 here, which makes the image 260 by 160.
    Surface->Resize(kSurfaceSize + QSize(grown, 0));
    const QImage& image = Surface->Image();
    QCOMPARE(image.size(), (kSurfaceSize + QSize(grown, 0)) * kRatio);
    // Device column 239 is the last one from before the growth, and 240 the first new one.
    const int lastOld = kRatio * kSurfaceSize.width() - 1;
    QCOMPARE(image.pixel(lastOld, 7), kMarker);
    QCOMPARE(image.pixel(lastOld + 1, 7), kTestBtnFace);
    // LogicalPixel takes logical coordinates, so the same border lies between 119 and 120.
    QCOMPARE(Surface->LogicalPixel(kSurfaceSize.width() - 1, 3), kMarker);
    QCOMPARE(Surface->LogicalPixel(kSurfaceSize.width(), 3), kTestBtnFace);
}

void TestDrawingSurfaceHiDpi::onePixelDrawingCoversBlocks_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<Pixels>("logical");
    Pixels column, diagonal, fill;
    // Line ends are excluded: the drawing runs from y = 5 to y = 20 and covers 5 to 19.
    for (int y = 5; y < 20; ++y)
        column.insert({10, y});
    for (int step = 0; step < 4; ++step)
        diagonal.insert({30 + step, 40 + step});
    for (int y = 40; y < 43; ++y)
        for (int x = 60; x < 65; ++x)
            fill.insert({x, y});
    QTest::newRow("vertical-line") << Shape::VerticalLine << column;
    QTest::newRow("diagonal-line") << Shape::DiagonalLine << diagonal;
    QTest::newRow("fill-rect") << Shape::Fill << fill;
}

void TestDrawingSurfaceHiDpi::onePixelDrawingCoversBlocks()
{
    QFETCH(Shape, shape);
    QFETCH(Pixels, logical);
    const QImage& image = Fresh();
    {
        // Scoped so that the DrawingSurface is destroyed before the pixels are compared.
        DrawingSurface surface(*Surface);
        if (shape == Shape::VerticalLine)
            surface.Polyline({QPoint(10, 5), QPoint(10, 20)}, QColor(kInk));
        else if (shape == Shape::DiagonalLine)
            surface.Polyline({QPoint(30, 40), QPoint(34, 44)}, QColor(kInk));
        else
            surface.FillRect(QRect(60, 40, 5, 3), QColor(kInk));
    }
    // A logical pixel must fill its whole block. The diagonal's four pixels become a staircase of
    // 16 device pixels, not a finer line at device resolution.
    QCOMPARE(PixelsOf(image, kInk), Blocks(logical));
}

void TestDrawingSurfaceHiDpi::bitmapPixelsBecomeExactBlocks()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const int width = 13, height = 9;
    DibImage picture;
    QVERIFY(LoadBmp(picture, folder, MakeBmp24(width, height)));
    const QImage& image = Fresh();
    // Destination and source are both 10 by 6, so the device ratio is the only enlargement, and
    // the source stays inside the 13 by 9 picture.
    const Rect destination{20, 10, 30, 16};
    const Rect source{3, 2, 13, 8};
    {
        DrawingSurface surface(*Surface);
        QCOMPARE(picture.DrawPart(surface, destination, source), 1);
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Integer division sends both columns of a block to one logical pixel: device columns
            // 40 and 41 give 20, which is picture column 3.
            const int logicalX = x / kRatio, logicalY = y / kRatio;
            const bool inside = logicalX >= destination.Left && logicalX < destination.Right &&
                                logicalY >= destination.Top && logicalY < destination.Bottom;
            const QRgb expected = inside ? PatternAt(logicalX - destination.Left + source.Left,
                                                     logicalY - destination.Top + source.Top) | 0xFF000000
                                         : kMarker;
            QVERIFY2(image.pixel(x, y) == expected,
                     qPrintable(QStringLiteral("device pixel %1,%2 is %3").arg(x).arg(y).arg(image.pixel(x, y), 0, 16)));
        }
    }
}

void TestDrawingSurfaceHiDpi::textIsDrawnAtDeviceResolution()
{
    // White under black text, so that pixels between the two values can only be blended glyph
    // edges.
    const QImage& image = Fresh(kPaper);
    const QRect rect(10, 20, 100, 20);
    DrawingSurface(*Surface).DrawText(QStringLiteral("Kestrapad メニュー"), rect,
                                      CreateFont(kTitleFontHeight, kWeightBold, false, FontFaces::kGothic), QColor(kInk));
    const QRect device = Surface->DeviceRect(rect);
    // Logical (10, 20, 100, 20) becomes device (20, 40, 200, 40). Its origin is even, so steps of
    // kRatio from there land on the corner of each block.
    QCOMPARE(device, QRect(kRatio * rect.topLeft(), kRatio * rect.size()));

    // Three measures tell real device resolution from enlargement: ink at all, full black directly
    // beside paper, and blocks whose four pixels differ.
    int inked = 0, crispEdges = 0, mixedBlocks = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == kPaper)
                continue;
            QVERIFY2(device.contains(x, y), qPrintable(QStringLiteral("ink at %1,%2 outside").arg(x).arg(y)));
            ++inked;
            // Looks right and down only, with bounds tests that keep the last column and row from
            // reading past the image.
            const bool paperBeside = (x + 1 < image.width() && image.pixel(x + 1, y) == kPaper) ||
                                     (y + 1 < image.height() && image.pixel(x, y + 1) == kPaper);
            crispEdges += pixel == kInk && paperBeside;
        }
    }
    // An enlarged low-resolution rendering would repeat each pixel over its block.
    for (int y = device.top(); y < device.bottom(); y += kRatio)
        for (int x = device.left(); x < device.right(); x += kRatio)
            mixedBlocks += image.pixel(x, y) != image.pixel(x + 1, y) || image.pixel(x, y) != image.pixel(x, y + 1) ||
                           image.pixel(x, y) != image.pixel(x + 1, y + 1);
    // Without ink the two checks that follow would fail with misleading messages, so this comes
    // first.
    QVERIFY(inked > 0);
    QVERIFY2(crispEdges > 0, "no fully dark pixel meets the background");
    QVERIFY2(mixedBlocks > 0, "the text is an enlargement of a one-ratio rendering");
}

// A line drawn again over the same device pixels, and over others, is the
// rectangle form's drawing at the full resolution each time.
void TestDrawingSurfaceHiDpi::repeatedTextMatchesRectangleForm()
{
    const QRect rect(10, 20, 100, 10);
    const QString text = QStringLiteral("2026/12/20(日)");
    const QFont font = CreateFont(kTitleFontHeight, kWeightNormal, false, FontFaces::kGothic);
    QImage& image = Surface->Image();
    // The repeated 0 draws over identical pixels, 1 changes the background, and the final 0
    // returns to the first one, so anything kept from an earlier pass has to be correct for the
    // current pixels.
    for (const int seed : {0, 0, 1, 0}) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 5 + seed) % 256, (y * 11 + seed * 3) % 256, (x * y + seed) % 256));
        // copy() keeps the device pixel ratio, so the painter below takes the same logical
        // rectangle and font as the surface does.
        QImage expected = image.copy();
        {
            QPainter painter(&expected);
            painter.setClipRect(rect);
            painter.setFont(font);
            painter.setPen(QColor(kInk));
            painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        }
        // Makes sure that the reference holds ink; otherwise a surface that drew nothing would
        // pass.
        QVERIFY(expected != image);
        DrawingSurface(*Surface).DrawText(text, rect, font, QColor(kInk));
        QVERIFY2(image == expected, qPrintable(QStringLiteral("seed %1").arg(seed)));
    }
}

void TestDrawingSurfaceHiDpi::arcStaysInItsBoxUnblended()
{
    const QImage& image = Fresh();
    // QRect's bottomLeft() is (40, 25), the last pixel inside. The offsets in the Arc call move
    // the end points to the outer corners, (40, 26) and (56, 10).
    const QRect box(40, 10, 16, 16);
    // from bottom-left to top-right: the lower-right half
    DrawingSurface(*Surface).Arc(box, box.bottomLeft() + QPoint(0, 1), box.topRight() + QPoint(1, 0), QColor(kInk));
    const Pixels drawn = PixelsOf(image, kInk);
    QVERIFY(!drawn.empty());
    // Ink and marker together account for every device pixel, so no pixel has a blended colour.
    QCOMPARE(PixelsOf(image, kMarker).size() + drawn.size(), std::size_t(image.width()) * image.height());
    // Device box (80, 20, 32, 32), with right() at 111 and bottom() at 51. Both end corners have x
    // + y = 131, and the bound in the loop is 80 + 20 + 32 - 3 = 129, which leaves two pixels of
    // slack at the ends.
    const QRect device = Surface->DeviceRect(box);
    int maxX = -1, maxY = -1;
    for (const auto& [x, y] : drawn) {
        QVERIFY2(device.contains(x, y), qPrintable(QStringLiteral("device pixel %1,%2").arg(x).arg(y)));
        QVERIFY2(x + y >= device.left() + device.top() + device.width() - 3,
                 qPrintable(QStringLiteral("device pixel %1,%2 in the upper-left half").arg(x).arg(y)));
        maxX = qMax(maxX, x), maxY = qMax(maxY, y);
    }
    QCOMPARE(maxX, device.right());
    QCOMPARE(maxY, device.bottom());
    // One logical pixel wide: the rightmost column and the one inside it both carry the arc.
    const int middle = device.center().y();
    // In the middle row, 35, the arc stands upright against the box: columns 111 and 110 are inked
    // and 109 is untouched, one logical pixel of width.
    QCOMPARE(image.pixel(device.right(), middle), kInk);
    QCOMPARE(image.pixel(device.right() - 1, middle), kInk);
    QCOMPARE(image.pixel(device.right() - 2, middle), kMarker);
}

void TestDrawingSurfaceHiDpi::windowShowsDevicePixelsOneToOne()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    DibImage picture;
    QVERIFY(LoadBmp(picture, folder, MakeBmp24(13, 9)));
    Dialog dialog(EmptyTemplate());
    // Sets the size the test relies on, whatever size the template led to.
    dialog.MoveWindow(QRect(QPoint(10, 10), kSurfaceSize), false);
    RetainedSurface& retained = dialog.Surface();
    QCOMPARE(retained.Image().size(), kSurfaceSize * kRatio);
    {
        DrawingSurface surface(retained);
        // Covers the whole surface first, so what is compared does not depend on what the dialog
        // had painted there.
        surface.FillRect(QRect(QPoint(0, 0), kSurfaceSize), QColor(kPaper));
        QCOMPARE(picture.Draw(surface), 1);
        surface.DrawText(QStringLiteral("Kestrapad"), QRect(0, 30, 120, 20),
                         CreateFont(kTitleFontHeight, kWeightNormal, false, FontFaces::kGothic), QColor(kInk));
        surface.Polyline({QPoint(5, 60), QPoint(100, 75)}, QColor(kInk));
    }
    // grab() renders the widget as it would appear on screen, at the window's ratio. The
    // conversion to RGB32 makes pixel() report full alpha.
    const QImage shown = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Checked before the loop, which reads both images at the same coordinates and would otherwise
    // step outside the smaller one.
    QCOMPARE(shown.size(), retained.Image().size());
    const QImage& held = retained.Image();
    for (int y = 0; y < held.height(); ++y)
        for (int x = 0; x < held.width(); ++x)
            QVERIFY2(shown.pixel(x, y) == held.pixel(x, y), qPrintable(QStringLiteral("device pixel %1,%2").arg(x).arg(y)));
}

// Supplies main and the QApplication. Qt reads QT_SCALE_FACTOR from the environment as that object
// starts, so the variable has to be set before the program is launched.
QTEST_MAIN(TestDrawingSurfaceHiDpi)
#include "tst_DrawingSurfaceHiDpi.moc"
