// SPDX-License-Identifier: MIT
#include "BitmapFiles.h"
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

#include <cstring>
#include <functional>
#include <set>
#include <utility>

namespace {

// Logical size of each window built in init. The tests index the image with these same
// coordinates, so their pixel checks hold at a device pixel ratio of 1.
const QSize kSurfaceSize(200, 120);
const QRgb kMarker = 0xFF5A7F3C;  // a colour no drawing here uses
const QRgb kInk = 0xFF000000;

// The pattern of every test picture, as the surface shows it.
QRgb PatternAt(int x, int y) { return 0xFF000000 | PatternPixel(x, y); }

// Test rows carry these values as int and cast them back with BmpKind(kind), so the type needs no
// metatype registration to travel through QFETCH.
enum class BmpKind { Rgb24, Indexed8, TopDown24 };

// A .bmp file of the pattern: bottom-up unless top-down.
QByteArray MakeBmp(int width, int height, BmpKind kind)
{
    switch (kind) {
    case BmpKind::Indexed8: return BmpIndexed8(width, height, PatternPixel);
    case BmpKind::TopDown24: return Bmp24(width, -height, PatternPixel);
    // Leaves the switch for the return below it, which also gives the function a result on every
    // path.
    case BmpKind::Rgb24: break;
    }
    return Bmp24(width, height, PatternPixel);
}

// A background that varies in every pixel, so that text blended over it
// shows any difference in what lay under it.
void PaintBackground(QImage& image, int seed)
{
    // Both position and seed enter each channel. With seed 0 the pixel (2, 3) is (10, 33, 6); with
    // seed 1 it is (11, 36, 7), so a new seed changes what lies under the text everywhere.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 5 + seed) % 256, (y * 11 + seed * 3) % 256, (x * y + seed) % 256));
}

// The text as one QPainter call with a rectangle and flags draws it.
QImage DrawnByRectangleForm(QImage image, const QString& text, const QRect& rect, const QFont& font, QRgb color)
{
    // The image came in by value, so painting detaches this copy and the caller's pixels stay as
    // they were.
    QPainter painter(&image);
    // Holds glyph parts that overhang, such as slanted or oversized ones, inside the rectangle.
    painter.setClipRect(rect);
    painter.setFont(font);
    painter.setPen(QColor(color));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    // Locals are destroyed after the return value has been built, so without this the painter
    // would still be active on the image while it is moved out.
    painter.end();
    return image;
}

}  // namespace

// Checks drawing by reading pixels back. init gives each test its own window and retained surface,
// Fresh floods the surface's image with a marker colour, the test draws through a short-lived
// DrawingSurface, and the image is then compared pixel by pixel with coordinates worked out in the
// test. The _data slots supply rows for the slot of the same name, which runs once per row.
class TestDrawingSurface : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void polylineCoversStartsNotEnds();
    void fillRectCoversExactly();
    void newlyExposedPartGetsFaceColour();
    void textStaysInsideAndCentred_data();
    void textStaysInsideAndCentred();
    void textMatchesRectangleForm_data();
    void textMatchesRectangleForm();
    void arcDrawsOnlyItsHalf_data();
    void arcDrawsOnlyItsHalf();
    void partReproducesWholeDraw_data();
    void partReproducesWholeDraw();
    void sourcePastPictureLeavesDestination_data();
    void sourcePastPictureLeavesDestination();
    void undecodableBitmapDrawsNothing();
    void reloadDrawsTheNewFile();
    void cutShortBitmapDrawsWhatItLacksBlack_data();
    void cutShortBitmapDrawsWhatItLacksBlack();

private:
    // Returns the surface's live image, not a copy: tests take the reference before drawing and
    // see the drawing through it. Calling it again wipes what was drawn.
    QImage& Fresh();
    // Declared ahead of Surface, which is built on it: members are destroyed in reverse order, so
    // the surface goes before its window when the test object ends.
    std::unique_ptr<QWidget> Window;
    std::unique_ptr<RetainedSurface> Surface;
};

void TestDrawingSurface::initTestCase()
{
    // Runs once, ahead of all tests and surfaces, because later checks compare pixels with the
    // fixed kTest colours.
    UseFixedTestPalette();
}

void TestDrawingSurface::init()
{
    // Qt Test calls init before every test function and every data row, so no row sees pixels left
    // by another.
    Window = std::make_unique<QWidget>();
    Window->resize(kSurfaceSize);
    Surface = std::make_unique<RetainedSurface>(*Window);
}

QImage& TestDrawingSurface::Fresh()
{
    Surface->Image().fill(kMarker);
    return Surface->Image();
}

// Pins down the half-open rule for lines: a segment covers its first point and stops short of its
// last, so joined segments share no pixel and the final point of a polyline stays unpainted.
void TestDrawingSurface::polylineCoversStartsNotEnds()
{
    const QImage& image = Fresh();
    const int left = 10, top = 20, right = 60, bottom = 45;
    {
        // The block ends the DrawingSurface before any pixel is read, so the checks see the image
        // after its destructor has run.
        DrawingSurface surface(*Surface);
        // the inner top and left edge of a sunken frame
        surface.Polyline({QPoint(right - 3, top + 1), QPoint(left + 1, top + 1), QPoint(left + 1, bottom - 2)}, QColor(kInk));
        surface.Polyline({QPoint(100, 10), QPoint(104, 14)}, QColor(kInk));
        // Start and end are the same point, so the segment is empty. Nothing is added to the
        // expected set for it, and a dot at (150, 30) would fail the comparison.
        surface.Polyline({QPoint(150, 30), QPoint(150, 30)}, QColor(kInk));
    }
    Pixels expected;
    // The first segment runs leftwards along y = 21 from x = 57 to x = 11. It covers its start at
    // 57 but not its end, which leaves 12 to 57.
    for (int x = left + 2; x <= right - 3; ++x)
        expected.insert({x, top + 1});
    // The corner (11, 21), skipped as the end of the first segment, is drawn as the start of the
    // second. That one heads for y = 43 and stops at 42.
    for (int y = top + 1; y <= bottom - 3; ++y)
        expected.insert({left + 1, y});
    // From (100, 10) towards (104, 14) come four pixels, the last at (103, 13).
    for (int step = 0; step < 4; ++step)
        expected.insert({100 + step, 10 + step});
    // Comparing whole sets also catches ink that strays anywhere else on the surface.
    QCOMPARE(PixelsOf(image, kInk), expected);
}

void TestDrawingSurface::fillRectCoversExactly()
{
    const QImage& image = Fresh();
    // The unnamed DrawingSurface is gone by the end of this statement, so no block is needed. The
    // rectangle spans x 30 to 34 and y 40 to 42, 15 pixels.
    DrawingSurface(*Surface).FillRect(QRect(30, 40, 5, 3), QColor(kTestActiveCaption));
    Pixels expected;
    for (int y = 40; y < 43; ++y)
        for (int x = 30; x < 35; ++x)
            expected.insert({x, y});
    QCOMPARE(PixelsOf(image, kTestActiveCaption), expected);
}

void TestDrawingSurface::newlyExposedPartGetsFaceColour()
{
    Fresh();
    // Widens the surface from 200 to 220 columns, so 0 to 199 are old and must keep the marker,
    // while 200 to 219 are new.
    Surface->Resize(QSize(kSurfaceSize.width() + 20, kSurfaceSize.height()));
    // Fetched after Resize rather than kept from Fresh, so the reads go to the image as it is at
    // the new size.
    const QImage& image = Surface->Image();
    QCOMPARE(image.pixel(kSurfaceSize.width() - 1, 5), kMarker);
    QCOMPARE(image.pixel(kSurfaceSize.width(), 5), kTestBtnFace);
    QCOMPARE(image.pixel(kSurfaceSize.width() + 19, kSurfaceSize.height() - 1), kTestBtnFace);
}

void TestDrawingSurface::textStaysInsideAndCentred_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("rect");
    // True where the text is wider than its rectangle, which changes what the horizontal check
    // expects.
    QTest::addColumn<bool>("cut");
    QTest::newRow("title") << QStringLiteral("Kestrapad Ver0.10") << QRect(10, 11, 125, 10) << false;
    QTest::newRow("japanese") << QStringLiteral("メニュー登録") << QRect(10, 30, 140, 25) << false;
    QTest::newRow("wider-than-rect") << QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW") << QRect(40, 60, 50, 20) << true;
}

void TestDrawingSurface::textStaysInsideAndCentred()
{
    QFETCH(QString, text);
    QFETCH(QRect, rect);
    QFETCH(bool, cut);
    const QImage& image = Fresh();
    DrawingSurface(*Surface).DrawText(text, rect, CreateFont(12, kWeightBold, false, FontFaces::kGothic), QColor(kInk));

    // The extremes start inverted, so the first inked pixel sets all four. With no ink at all
    // inkRight stays -1, which the check after the loop rejects.
    int inkLeft = image.width(), inkRight = -1, inkTop = image.height(), inkBottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Whatever differs from the marker counts as ink, so the blended edge pixels of the
            // glyphs are measured too.
            if (image.pixel(x, y) == kMarker)
                continue;
            QVERIFY2(rect.contains(x, y), qPrintable(QStringLiteral("pixel %1,%2 outside").arg(x).arg(y)));
            inkLeft = qMin(inkLeft, x);
            inkRight = qMax(inkRight, x);
            inkTop = qMin(inkTop, y);
            inkBottom = qMax(inkBottom, y);
        }
    }
    QVERIFY(inkRight >= 0);
    // QRect::right() is the last column inside, so a gap of 0 means ink in that column. For the
    // title rectangle, columns 10 to 134, ink from 14 to 131 would give gaps of 4 and 3, which
    // passes. Text that is cut must instead reach within one pixel of both sides.
    const int leftGap = inkLeft - rect.left(), rightGap = rect.right() - inkRight;
    if (cut)
        QVERIFY(leftGap <= 1 && rightGap <= 1);
    else
        QVERIFY2(qAbs(leftGap - rightGap) <= 2, qPrintable(QStringLiteral("gaps %1 %2").arg(leftGap).arg(rightGap)));
    // The tolerance is wider than the horizontal one because centring works on the line's height,
    // and the ink of a given text need not fill that evenly above and below.
    const int topGap = inkTop - rect.top(), bottomGap = rect.bottom() - inkBottom;
    QVERIFY2(qAbs(topGap - bottomGap) <= 4, qPrintable(QStringLiteral("gaps %1 %2").arg(topGap).arg(bottomGap)));
}

void TestDrawingSurface::textMatchesRectangleForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QRect>("rect");
    const QRect line(10, 95, 140, 10);  // the size of the clock's lines
    const QFont panel = CreateFont(12, kWeightNormal, false, FontFaces::kPGothic);
    QTest::newRow("date-line") << QStringLiteral("2026/12/20(日)") << panel << line;
    QTest::newRow("time-line") << QStringLiteral("23:59:58") << panel << line.translated(0, 10);
    QTest::newRow("title-face-bold") << QStringLiteral("Kestrapad Ver0.10")
                                     << CreateFont(12, kWeightBold, false, FontFaces::kGothic) << QRect(10, 11, 125, 10);
    QTest::newRow("size-8") << QStringLiteral("メニュー登録") << CreateFont(8, kWeightNormal, false, FontFaces::kGothic) << line;
    QTest::newRow("size-28-taller-than-rect") << QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報")
                                              << CreateFont(28, kWeightNormal, false, FontFaces::kPGothic) << line;
    QTest::newRow("bold-italic") << QStringLiteral("Quickﾒﾆｭｰ登録")
                                 << CreateFont(16, kWeightBold, true, FontFaces::kPGothic) << QRect(5, 40, 150, 20);
    QTest::newRow("italic-wider-than-rect") << QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW")
                                            << CreateFont(20, kWeightNormal, true, FontFaces::kGothic) << QRect(40, 60, 50, 20);
    // Columns 150 to 229 and rows 110 to 129 run past the 200 by 120 surface, so the text is cut
    // by the image's edge as well as by the rectangle.
    QTest::newRow("rect-past-surface") << QStringLiteral("ヘルプ ｳｨﾝﾄﾞｳｽﾞの終了")
                                       << CreateFont(14, kWeightBold, false, FontFaces::kGothic) << QRect(150, 110, 80, 20);
    // Qt::TextSingleLine treats line breaks as spaces, so the surface has to keep these characters
    // on one line in the same way.
    QTest::newRow("tabs-and-line-feeds") << QStringLiteral("a\tb\nc\rd") << panel << QRect(0, 0, 60, 12);
}

// Drawn over the same pixels again, over other pixels and in another colour,
// the surface's text is the rectangle form's, pixel for pixel.
void TestDrawingSurface::textMatchesRectangleForm()
{
    QFETCH(QString, text);
    QFETCH(QFont, font);
    QFETCH(QRect, rect);
    QImage& image = Surface->Image();
    // Three equal passes show that repeating a drawing changes nothing. Then the background
    // differs, then the colour, and the last pass returns to the first combination, so a result
    // carried over from an earlier pass would show as a mismatch.
    const struct {
        int Seed;
        QRgb Color;
    } passes[] = {{0, kInk}, {0, kInk}, {0, kInk}, {1, kInk}, {0, kTestActiveCaption}, {0, kInk}};
    for (const auto& pass : passes) {
        // Repainted in each pass because the previous pass left its text in the image.
        PaintBackground(image, pass.Seed);
        // Must come before DrawText: the reference starts from the bare background, which the
        // surface is about to draw on.
        const QImage expected = DrawnByRectangleForm(image, text, rect, font, pass.Color);
        // Guards against an empty success: if the reference drew nothing, a surface that drew
        // nothing would match it.
        QVERIFY(expected != image);
        DrawingSurface(*Surface).DrawText(text, rect, font, QColor(pass.Color));
        QVERIFY2(image == expected, qPrintable(QStringLiteral("seed %1 colour %2").arg(pass.Seed).arg(pass.Color, 0, 16)));
    }
}

void TestDrawingSurface::arcDrawsOnlyItsHalf_data()
{
    QTest::addColumn<bool>("lowerRight");
    QTest::newRow("bottom-left-to-top-right") << true;
    QTest::newRow("top-right-to-bottom-left") << false;
}

void TestDrawingSurface::arcDrawsOnlyItsHalf()
{
    QFETCH(bool, lowerRight);
    const QImage& image = Fresh();
    const int left = 136, top = 7, right = 152, bottom = 23;
    const QPoint bottomLeft(left, bottom), topRight(right, top);
    // Both rows run counter-clockwise from the first point to the second, so swapping the two
    // corners selects the other half of the same circle.
    DrawingSurface(*Surface).Arc(QRect(left, top, right - left, bottom - top), lowerRight ? bottomLeft : topRight,
                                 lowerRight ? topRight : bottomLeft, QColor(kInk));
    const Pixels drawn = PixelsOf(image, kInk);
    QVERIFY(!drawn.empty());
    const double centreX = (left + right) / 2.0, centreY = (top + bottom) / 2.0;
    int maxX = -1, maxY = -1, minX = image.width(), minY = image.height();
    int lowerRightCount = 0, upperLeftCount = 0;
    for (const auto& [x, y] : drawn) {
        QVERIFY(x >= left && x < right && y >= top && y < bottom);
        // Signed distance of the pixel's centre from the line joining the two end corners,
        // positive towards the lower right. With the centre at (144, 15), pixel (151, 15) gives
        // 7.5 + 0.5 = 8 and (136, 14) gives -8. The slack of 1.5 admits pixels at the arc's ends
        // that straddle the line.
        const double along = (x + 0.5 - centreX) + (y + 0.5 - centreY);
        if (lowerRight)
            QVERIFY2(along >= -1.5, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        else
            QVERIFY2(along <= 1.5, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        // Each comparison adds 0 or 1. The upper-left quadrant is counted with a margin of one
        // pixel, so ink beside the centre lines does not count as the wrong half.
        lowerRightCount += x >= centreX && y >= centreY;
        upperLeftCount += x < centreX - 1 && y < centreY - 1;
        maxX = qMax(maxX, x), maxY = qMax(maxY, y), minX = qMin(minX, x), minY = qMin(minY, y);
    }
    if (lowerRight) {
        QVERIFY(lowerRightCount > 0);
        QCOMPARE(upperLeftCount, 0);
        QCOMPARE(maxX, right - 1);  // the box excludes its right and bottom
        QCOMPARE(maxY, bottom - 1);
    } else {
        QVERIFY(upperLeftCount > 0);
        QCOMPARE(lowerRightCount, 0);
        QCOMPARE(minX, left);
        QCOMPARE(minY, top);
    }
}

void TestDrawingSurface::partReproducesWholeDraw_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("bottom-up-24-bit") << int(BmpKind::Rgb24);
    QTest::newRow("8-bit-colour-table") << int(BmpKind::Indexed8);
    QTest::newRow("top-down-24-bit") << int(BmpKind::TopDown24);
}

void TestDrawingSurface::partReproducesWholeDraw()
{
    QFETCH(int, kind);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A 24-bit row takes 39 bytes and is padded to 40; an indexed row takes 13 and is padded to
    // 16. A reader that ignored the padding would skew the picture.
    const int width = 13, height = 9;  // odd width: padded rows
    DibImage picture;
    QVERIFY(LoadBmp(picture, folder, MakeBmp(width, height, BmpKind(kind))));

    const QImage& image = Fresh();
    {
        DrawingSurface surface(*Surface);
        QCOMPARE(picture.Draw(surface), 1);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            QCOMPARE(image.pixel(x, y), PatternAt(x, y) | 0xFF000000);
    QCOMPARE(image.pixel(width, 0), kMarker);
    QCOMPARE(image.pixel(0, height), kMarker);
    // copy() makes separate pixels. image refers to the live surface, which the next Fresh wipes,
    // and the whole drawing is still needed for the comparison.
    const QImage whole = image.copy();
    QVERIFY2(picture.Bytes().empty(), "the decoded picture is held instead of the file bytes");

    // Right and Bottom are exclusive: columns 3 to 10 and rows 2 to 6. Source and destination are
    // the same rectangle, so each pixel must land where the whole drawing had it.
    const Rect part{3, 2, 11, 7};
    Fresh();
    {
        DrawingSurface surface(*Surface);
        QCOMPARE(picture.DrawPart(surface, part, part), 1);
    }
    for (int y = 0; y < kSurfaceSize.height(); ++y) {
        for (int x = 0; x < kSurfaceSize.width(); ++x) {
            const bool inside = x >= part.Left && x < part.Right && y >= part.Top && y < part.Bottom;
            QCOMPARE(image.pixel(x, y), inside ? whole.pixel(x, y) : kMarker);
        }
    }
}

void TestDrawingSurface::sourcePastPictureLeavesDestination_data()
{
    // Left, top, width and height of each rectangle.
    QTest::addColumn<QRect>("destinationRect");
    QTest::addColumn<QRect>("sourceRect");
    const int w = kSurfaceSize.width(), h = kSurfaceSize.height();
    // The source starts at (4, 3) in an 8 by 6 picture, so 4 by 3 pixels exist. They land at x 20
    // to 23 and y 10 to 12, and the rest of the destination keeps the marker.
    QTest::newRow("source-past-picture") << QRect(20, 10, 20, 20) << QRect(4, 3, 20, 20);
    // The rest of the picture is cut off at the surface's edges.
    QTest::newRow("destination-past-top-left") << QRect(-5, -3, 8, 6) << QRect(0, 0, 8, 6);
    // Starts at (196, 118), leaving room for four columns and two rows.
    QTest::newRow("destination-past-bottom-right") << QRect(w - 4, h - 2, 8, 6) << QRect(0, 0, 8, 6);
    QTest::newRow("destination-wholly-outside") << QRect(w + 1, 0, 8, 6) << QRect(0, 0, 8, 6);
}

// What lands on the surface is the part of the picture that lies inside
// both the destination and the picture, at its place; nothing else changes.
void TestDrawingSurface::sourcePastPictureLeavesDestination()
{
    QFETCH(QRect, destinationRect);
    QFETCH(QRect, sourceRect);
    // QRect's right and bottom are the last pixels inside, whereas Rect's are one past them: left
    // 20 and width 20 give right() 39 and Right 40.
    const Rect destination{destinationRect.left(), destinationRect.top(), destinationRect.right() + 1,
                              destinationRect.bottom() + 1};
    const Rect source{sourceRect.left(), sourceRect.top(), sourceRect.right() + 1, sourceRect.bottom() + 1};
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const int width = 8, height = 6;
    DibImage picture;
    QVERIFY(LoadBmp(picture, folder, MakeBmp(width, height, BmpKind::Rgb24)));
    const QImage& image = Fresh();
    {
        DrawingSurface surface(*Surface);
        picture.DrawPart(surface, destination, source);
    }
    for (int y = 0; y < kSurfaceSize.height(); ++y) {
        for (int x = 0; x < kSurfaceSize.width(); ++x) {
            // Maps a surface pixel back into the picture. With the destination at (-5, -3),
            // surface pixel (0, 0) shows picture pixel (5, 3). No lower bound on the source is
            // tested, because the sources start at 0 or above and x is already at or past
            // destination.Left.
            const int sourceX = x - destination.Left + source.Left, sourceY = y - destination.Top + source.Top;
            const bool drawn = x >= destination.Left && y >= destination.Top && x < destination.Right &&
                               y < destination.Bottom && sourceX < width && sourceY < height;
            QCOMPARE(image.pixel(x, y), drawn ? PatternAt(sourceX, sourceY) | 0xFF000000 : kMarker);
        }
    }
}

void TestDrawingSurface::undecodableBitmapDrawsNothing()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QByteArray bytes = MakeBmp(8, 6, BmpKind::Rgb24);
    // a compression the decoder does not know (BI_JPEG)
    bytes[30] = char(4);
    DibImage picture;
    // Loading still succeeds, as the compression matters only once the picture is decoded for
    // drawing.
    QVERIFY(LoadBmp(picture, folder, bytes));
    const QImage& image = Fresh();
    {
        DrawingSurface surface(*Surface);
        picture.Draw(surface);
    }
    QCOMPARE(PixelsOf(image, kMarker).size(), std::size_t(kSurfaceSize.width() * kSurfaceSize.height()));
}

// The decoding belongs to one load: the same object loaded again with
// another file draws that file, not the picture decoded before.
void TestDrawingSurface::reloadDrawsTheNewFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    DibImage picture;
    QVERIFY(LoadBmp(picture, folder, MakeBmp(13, 9, BmpKind::Rgb24)));
    {
        DrawingSurface surface(*Surface);
        // Drawing makes the object decode the first file, which sets up the state that the second
        // load has to replace.
        QCOMPARE(picture.Draw(surface), 1);
    }
    QCOMPARE(picture.Release(), 1);
    QVERIFY(LoadBmp(picture, folder, MakeBmp(5, 4, BmpKind::Indexed8)));
    // The object holds file bytes again until its next draw.
    QVERIFY(!picture.Bytes().empty());

    // Wipes the first picture from the surface, so any of its pixels found later must come from
    // the second Draw.
    const QImage& image = Fresh();
    {
        DrawingSurface surface(*Surface);
        QCOMPARE(picture.Draw(surface), 1);
    }
    // Scans the first picture's 13 by 9 area: beyond the new 5 by 4 pixels the marker must remain.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x)
            QCOMPARE(image.pixel(x, y), x < 5 && y < 4 ? PatternAt(x, y) | 0xFF000000 : kMarker);
}

void TestDrawingSurface::cutShortBitmapDrawsWhatItLacksBlack_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("rowsKept");
    QTest::addColumn<int>("pixelsOfNextRow");
    QTest::newRow("bottom-up-24") << int(BmpKind::Rgb24) << 4 << 5;
    QTest::newRow("indexed-8") << int(BmpKind::Indexed8) << 4 << 5;
    QTest::newRow("top-down-24") << int(BmpKind::TopDown24) << 4 << 5;
    // Cut before the first pixel byte: the headers alone still draw, all black.
    QTest::newRow("bottom-up-24-no-pixel-bits") << int(BmpKind::Rgb24) << 0 << 0;
    QTest::newRow("indexed-8-no-pixel-bits") << int(BmpKind::Indexed8) << 0 << 0;
}

// The file keeps its first rows and part of a row: on the surface those show
// the pattern, and every pixel the file lost is black, run after run.
void TestDrawingSurface::cutShortBitmapDrawsWhatItLacksBlack()
{
    QFETCH(int, kind);
    QFETCH(int, rowsKept);
    QFETCH(int, pixelsOfNextRow);
    constexpr int kWidth = 12, kHeight = 10;
    constexpr QRgb kBlack = 0xFF000000;
    const bool topDown = BmpKind(kind) == BmpKind::TopDown24;
    const int bytesPerPixel = BmpKind(kind) == BmpKind::Indexed8 ? 1 : 3;
    // Rounds the row length up to a multiple of 4. A 24-bit row is 36 bytes and an indexed one 12,
    // so neither grows here.
    const int stride = ((kWidth * bytesPerPixel) + 3) & ~3;
    const QByteArray whole = MakeBmp(kWidth, kHeight, BmpKind(kind));
    // The pixel rows come last in the file, so whatever precedes them, headers and any colour
    // table, is the total less ten rows.
    const int bitsAt = whole.size() - stride * kHeight;
    // With four rows and five pixels kept, 4 * 36 + 15 = 159 pixel bytes remain in a 24-bit file
    // and 4 * 12 + 5 = 53 in an indexed one.
    const QByteArray cut = whole.left(bitsAt + stride * rowsKept + pixelsOfNextRow * bytesPerPixel);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    DibImage picture;
    QVERIFY(LoadBmp(picture, folder, cut));
    const QImage& image = Fresh();
    {
        DrawingSurface surface(*Surface);
        picture.Draw(surface);
    }
    for (int y = 0; y < kHeight; ++y) {
        // Rows are lost in file order, not screen order. Bottom-up, y = 9 is stored row 0, so y 9
        // to 6 survive whole and y = 5 keeps x 0 to 4; top-down, it is y 0 to 3 and part of y = 4.
        const int storedRow = topDown ? y : kHeight - 1 - y;
        for (int x = 0; x < kWidth; ++x) {
            const bool held = storedRow < rowsKept || (storedRow == rowsKept && x < pixelsOfNextRow);
            QCOMPARE(image.pixel(x, y), held ? PatternAt(x, y) | 0xFF000000 : kBlack);
        }
    }
    // The black stops at the picture's edge.
    QCOMPARE(image.pixel(kWidth, 0), kMarker);
}

// Supplies a main with a QApplication, which the widgets made in init require. The .moc include
// has to follow because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDrawingSurface)
#include "tst_DrawingSurface.moc"
