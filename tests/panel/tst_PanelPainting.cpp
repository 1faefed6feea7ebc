// SPDX-License-Identifier: MIT
#include "ControlIds.h"
#include "Cp932.h"
#include "DrawingSurface.h"
#include "FontFaces.h"
#include "FontFactory.h"
#include "IconControl.h"
#include "PanelConversions.h"
#include "PanelProbe.h"
#include "PanelTestSupport.h"
#include "TickAiming.h"

#include <QBuffer>
#include <QPainter>
#include <QtTest>

namespace {

// The pinned test palette that the fixture sets, colour by colour.
const QColor kDarkShadow(0x10, 0x20, 0x30);
// The test colours all differ, so a single pixel tells which role it was painted with.
const QColor kHighlight(0xF4, 0xE8, 0xDC);
const QColor kButtonShadow(0x60, 0x58, 0x70);
const QColor kGrayText(0x8C, 0x94, 0x80);
const QColor kCaption(0x28, 0x48, 0xB0);

// The expected source of a pixel. Background depends on the position in the picture, while each of
// the others is one fixed colour.
enum class Expect { Background, DarkShadow, Highlight, BtnShadow, GrayText, Caption };

QColor ExpectedAt(Expect role, int x, int y)
{
    switch (role) {
    case Expect::Background: return BackgroundPixel(x, y);
    case Expect::DarkShadow: return kDarkShadow;
    case Expect::Highlight: return kHighlight;
    case Expect::BtnShadow: return kButtonShadow;
    case Expect::GrayText: return kGrayText;
    case Expect::Caption: return kCaption;
    }
    // No enumerator gets here; the invalid colour only completes the function.
    return QColor();
}

// Pixels of `rect` that are not the background picture: text, frames.
int DrawnPixels(const QImage& image, const Rect& rect)
{
    int count = 0;
    // Right and Bottom are exclusive: Rect{12, 32, 147, 53} covers columns 12 to 146 and rows 32
    // to 52.
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        for (int x = rect.Left; x < rect.Right; ++x)
            count += !SameColor(image.pixelColor(x, y), BackgroundPixel(x, y));
    }
    return count;
}

// Counts exact role colours, where DrawnPixels counts whatever differs from the picture. Both
// treat the edges alike, and an empty rectangle gives 0.
int PixelsOf(const QImage& image, const Rect& rect, const QColor& color)
{
    int count = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        for (int x = rect.Left; x < rect.Right; ++x)
            count += SameColor(image.pixelColor(x, y), color);
    }
    return count;
}

// Uses the same half-open edges as the loops above, so a pixel on Right or Bottom is outside.
bool Contains(const Rect& rect, int x, int y)
{
    return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

// Year and month stay those of FixedTime(). The weekday is not worked out from the day, so a
// caller has to pass a matching pair, such as day 4 with weekday 1 for Monday, 4 March 2002.
std::tm Time(int day, int weekday, int hour, int minute, int second)
{
    std::tm t = FixedTime();
    t.tm_mday = day;
    t.tm_wday = weekday;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// `before` with the clock drawn afresh: its part of the picture at `path`,
// then both lines in the panel's default font and colour.
QImage ClockDrawnOver(const QImage& before, const QString& path, const QString& date, const QString& time)
{
    DibImage picture;
    // Load reports success as 1. On failure the null image can't equal a real one, so the caller's
    // comparison fails.
    if (picture.Load(path.toLocal8Bit().constData()) != 1)
        return QImage();
    // Never shown; it only gives the reference surface the size of the panel's picture.
    QWidget scratch;
    scratch.resize(before.size());
    RetainedSurface reference(scratch);
    // Starts from the earlier frame, so that everything outside the clock agrees and whole images
    // can be compared.
    reference.Image() = before;
    {
        // The inner scope ends the drawing surface before the finished image is returned.
        DrawingSurface surface(reference);
        // The picture part goes first and wipes out the old digits; texts drawn straight over them
        // would mix. Source and target are the same rectangle because the picture and the panel
        // share coordinates.
        picture.DrawPart(surface, kClockArea, kClockArea);
        const QFont font = CreateFont(kDefaultFontSize, kWeightNormal, false, FontFaces::kPGothic);
        surface.DrawText(date, ToQRect(kDateLine), font, Qt::black);
        surface.DrawText(time, ToQRect(kTimeLine), font, Qt::black);
    }
    return reference.Image();
}

// A 32 x 32 picture: transparent with a red 16 x 16 square in its middle.
QByteArray IconPng()
{
    QImage icon(kIconSize, kIconSize, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be filled before the square is drawn.
    icon.fill(Qt::transparent);
    // The temporary painter is destroyed at the end of this statement, so painting is over before
    // the image is saved. The square covers pixels 8 to 23 both ways and thus the centre at 16.
    QPainter(&icon).fillRect(8, 8, 16, 16, Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, as a buffer has no file suffix to tell it from.
    icon.save(&buffer, "PNG");
    return bytes;
}

// Appends the lowest size bytes of value, low byte first: 40 in four bytes becomes 28 00 00 00 in
// hex. Sizes up to 4 keep the shift below the 32 bits of the type.
void PutLe(QByteArray& bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// An .ico of square images in the order given, each a 32-bit bitmap with its
// empty AND mask: transparent with a square of its colour in its middle half.
QByteArray IcoFile(const QList<QPair<int, QColor>>& images)
{
    // The fixed sizes of the format: the file header, one directory entry per image, and the
    // bitmap header before each image.
    constexpr int kDirectorySize = 6;
    constexpr int kEntrySize = 16;
    constexpr int kInfoHeaderSize = 40;
    QByteArray directory;
    QByteArray data;
    // The file header: a reserved 0, type 1 for an icon, and the number of images.
    PutLe(directory, 0, 2);
    PutLe(directory, 1, 2);
    PutLe(directory, images.size(), 2);
    for (const auto& [side, colour] : images) {
        // The mask has one bit per pixel, with rows padded to 32 bits: sides 16 and 32 take 4
        // bytes a row, side 48 takes 8.
        const int maskRowBytes = (side + 31) / 32 * 4;
        QByteArray image;
        PutLe(image, kInfoHeaderSize, 4);
        PutLe(image, side, 4);
        PutLe(image, 2 * side, 4);  // the colour rows, then the mask rows
        PutLe(image, 1, 2);
        PutLe(image, 32, 2);
        // 16 of the 40 header bytes are written by now; the other 24 stay zero.
        image.append(QByteArray(kInfoHeaderSize - 16, '\0'));
        // Bitmap rows run from bottom to top. The square is symmetric, so the order makes no
        // difference here.
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // For side 32 this is 8 to 23 both ways, so the centre pixel has the image's
                // colour and the corners stay transparent.
                const bool inside = x >= side / 4 && x < side * 3 / 4 && y >= side / 4 && y < side * 3 / 4;
                // rgba() is 0xAARRGGBB, and writing it low byte first gives the order blue, green,
                // red, alpha that a 32-bit bitmap uses.
                PutLe(image, inside ? colour.rgba() : 0u, 4);
            }
        }
        image.append(QByteArray(maskRowBytes * side, '\0'));

        // Width and height have one byte each, so the side has to stay below 256.
        directory.append(static_cast<char>(side));
        directory.append(static_cast<char>(side));
        PutLe(directory, 0, 2);
        PutLe(directory, 1, 2);
        PutLe(directory, 32, 2);
        PutLe(directory, image.size(), 4);
        // The offset counts from the start of the file, so it has to be taken before this image
        // joins data. With three images the first lies at 6 + 3 * 16 = 54. A 16-pixel image takes
        // 40 + 1024 + 64 = 1128 bytes, which puts the next one at 1182.
        PutLe(directory, kDirectorySize + kEntrySize * images.size() + data.size(), 4);
        data.append(image);
    }
    return directory + data;
}

}  // namespace

// Lets Expect serve as a column type of the test data. The macro has to stand outside any
// namespace, hence its place after the unnamed one.
Q_DECLARE_METATYPE(Expect)

class TestPanelPainting : public QObject {
    Q_OBJECT
private slots:
    void paintedElements_data();
    void paintedElements();
    void textsStayInsideTheirRectangles();
    void closeMarkHasThePressedLook();
    void paintStates_data();
    void paintStates();
    void clockTickRedrawsOnlyTheClock_data();
    void clockTickRedrawsOnlyTheClock();
    void clockTicksOfOneDayDrawTheWholeClock_data();
    void clockTicksOfOneDayDrawTheWholeClock();
    void clockTickOfAnotherTimerDrawsNothing();
    void clockTickWhileFoldedDrawsNothing();
    void clockTicksWhileFoldedAimTheNextTick();
    void iconControlsShowTheEntrysIcon_data();
    void iconControlsShowTheEntrysIcon();
    void tooltipsOnlyForRegisteredPositions();
};

void TestPanelPainting::paintedElements_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<Expect>("expect");

    // The first tab covers columns 10 to 149 and rows 30 to 54. Grey top and left with a highlight
    // at the bottom and right make it look sunken, and a dark line follows inside the grey one.
    QTest::newRow("tab-outer-top-grey") << 50 << 30 << Expect::GrayText;
    QTest::newRow("tab-outer-left-grey") << 10 << 40 << Expect::GrayText;
    QTest::newRow("tab-top-right-corner-grey") << 149 << 30 << Expect::GrayText;
    QTest::newRow("tab-inner-top-dark") << 50 << 31 << Expect::DarkShadow;
    QTest::newRow("tab-inner-left-dark") << 11 << 40 << Expect::DarkShadow;
    // The inner dark lines stop short of the far corners (a line leaves out its end point).
    QTest::newRow("tab-inner-top-dark-last") << 147 << 31 << Expect::DarkShadow;
    QTest::newRow("tab-inner-top-dark-ends-before-the-corner") << 148 << 31 << Expect::Background;
    QTest::newRow("tab-inner-left-dark-last") << 11 << 52 << Expect::DarkShadow;
    QTest::newRow("tab-inner-left-dark-ends-before-the-corner") << 11 << 53 << Expect::Background;
    QTest::newRow("tab-bottom-highlight") << 50 << 54 << Expect::Highlight;
    QTest::newRow("tab-bottom-left-corner-highlight") << 10 << 54 << Expect::Highlight;
    QTest::newRow("tab-right-highlight") << 149 << 40 << Expect::Highlight;
    // The setting tab repeats the first tab's frame 150 rows lower: 30 + 150 = 180 at the top, 54
    // + 150 = 204 at the bottom.
    QTest::newRow("setting-tab-outer-top") << 50 << 180 << Expect::GrayText;
    QTest::newRow("setting-tab-bottom") << 50 << 204 << Expect::Highlight;
    QTest::newRow("gap-between-tabs") << 50 << 57 << Expect::Background;
    QTest::newRow("right-of-tab") << 150 << 40 << Expect::Background;
    QTest::newRow("body-left-margin") << 5 << 100 << Expect::Background;
    QTest::newRow("body-right-margin") << 155 << 100 << Expect::Background;
    QTest::newRow("grey-separator") << kGreySeparatorX << 100 << Expect::GrayText;
    QTest::newRow("grey-separator-top") << kGreySeparatorX << 0 << Expect::GrayText;
    QTest::newRow("dark-separator") << kDarkSeparatorX << 100 << Expect::DarkShadow;
    QTest::newRow("dark-separator-bottom") << kDarkSeparatorX << 259 << Expect::DarkShadow;
    QTest::newRow("drag-band") << 170 << 5 << Expect::Caption;
    // Row 11 is the last row of the band and row 12 the first below it, so the pair of rows pins
    // its height.
    QTest::newRow("drag-band-last-row") << 165 << 11 << Expect::Caption;
    QTest::newRow("below-drag-band") << 165 << 12 << Expect::Background;
    // The strip buttons look raised, the reverse of the tabs: highlight at the top and left, dark
    // at the right and bottom. The fold button fills rows 0 to 64 and Quick 1 rows 65 to 129, 65
    // rows each.
    QTest::newRow("fold-button-top-highlight") << 170 << 0 << Expect::Highlight;
    QTest::newRow("fold-button-left-highlight") << 162 << 30 << Expect::Highlight;
    QTest::newRow("fold-button-right-dark") << 183 << 30 << Expect::DarkShadow;
    QTest::newRow("fold-button-inner-right-grey") << 182 << 30 << Expect::GrayText;
    QTest::newRow("fold-button-bottom-dark") << 170 << 64 << Expect::DarkShadow;
    QTest::newRow("quick-1-top-covers-grey-row") << 170 << 65 << Expect::Highlight;
    QTest::newRow("quick-1-inner-right-grey") << 182 << 100 << Expect::GrayText;
    QTest::newRow("quick-1-bottom-dark") << 170 << 129 << Expect::DarkShadow;
    QTest::newRow("quick-3-bottom-dark") << 170 << 259 << Expect::DarkShadow;
    QTest::newRow("inside-quick-1-off-its-label") << 165 << 70 << Expect::Background;
    // The corner of the close mark's box keeps the picture, so the mark must not be filled out as
    // a plain square.
    QTest::newRow("close-mark-box-corner") << 136 << 7 << Expect::Background;
    QTest::newRow("beside-title") << 5 << 15 << Expect::Background;
}

void TestPanelPainting::paintedElements()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(Expect, expect);

    // Each row starts a panel of its own, so no row depends on what another one drew.
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    const QColor actual = fixture.Image().pixelColor(x, y);
    // The message gives the colour found, which shows what was painted there instead.
    QVERIFY2(SameColor(actual, ExpectedAt(expect, x, y)), qPrintable(actual.name()));
}

void TestPanelPainting::textsStayInsideTheirRectangles()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    const QImage& image = fixture.Image();

    // Inside the frames of the first tab ("No Entry1") and inside the title.
    QVERIFY(DrawnPixels(image, Rect{12, 32, 147, 53}) > 0);
    // More than 0 is all that is asked of each text: the exact shapes depend on the font. The
    // clock lines are pinned more closely in the tick tests.
    QVERIFY(DrawnPixels(image, kTitleRect) > 0);
    QVERIFY(DrawnPixels(image, kCreditRect) > 0);
    QVERIFY(DrawnPixels(image, kDateLine) > 0);
    QVERIFY(DrawnPixels(image, kTimeLine) > 0);
    // Nothing between the tabs, above the first or between title and close mark.
    QCOMPARE(DrawnPixels(image, Rect{10, 56, 151, 60}), 0);
    QCOMPARE(DrawnPixels(image, Rect{0, 23, 160, 30}), 0);
    QCOMPARE(DrawnPixels(image, Rect{0, 206, 160, 215}), 0);
    QCOMPARE(DrawnPixels(image, Rect{0, 235, 25, 260}), 0);
    // The credit line fits its rectangle: it is not cut at either end.
    QCOMPARE(DrawnPixels(image, Rect{kCreditRect.Left, kCreditRect.Top, kCreditRect.Left + 1, kCreditRect.Bottom}), 0);
    // Only the outermost column at each end is checked. Ink there would mean that the text reaches
    // the edge and may be cut.
    QCOMPARE(DrawnPixels(image, Rect{kCreditRect.Right - 1, kCreditRect.Top, kCreditRect.Right, kCreditRect.Bottom}), 0);
}

// Pressed: inner upper-left dark shadow, outer lower-right highlight, outer
// upper-left shadow.
void TestPanelPainting::closeMarkHasThePressedLook()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    const QImage& image = fixture.Image();
    // Corners of 6 x 6 pixels are enough to tell the lit side from the shaded one without counting
    // the sign in the middle.
    const Rect upperLeft{kCloseMark.Left, kCloseMark.Top, kCloseMark.Left + 6, kCloseMark.Top + 6};
    const Rect lowerRight{kCloseMark.Right - 6, kCloseMark.Bottom - 6, kCloseMark.Right, kCloseMark.Bottom};

    QVERIFY(PixelsOf(image, upperLeft, kButtonShadow) > 0);
    QVERIFY(PixelsOf(image, upperLeft, kDarkShadow) > 0);
    // A raised mark would have its highlight here, so the zero separates the two looks; the checks
    // of the lower right corner do the same in reverse.
    QCOMPARE(PixelsOf(image, upperLeft, kHighlight), 0);
    QVERIFY(PixelsOf(image, lowerRight, kHighlight) > 0);
    QCOMPARE(PixelsOf(image, lowerRight, kButtonShadow), 0);
    QCOMPARE(PixelsOf(image, lowerRight, kDarkShadow), 0);
    // The "×" itself, in the font colour, shifted by the pressed look.
    QVERIFY(PixelsOf(image, Rect{139, 10, 150, 21}, QColor(Qt::black)) > 0);
}

void TestPanelPainting::paintStates_data()
{
    QTest::addColumn<int>("paintEnabled");
    QTest::addColumn<int>("folded");
    QTest::addColumn<bool>("background");
    QTest::addColumn<bool>("strip");
    QTest::addColumn<bool>("body");

    QTest::newRow("enabled-unfolded-everything") << 1 << 0 << true << true << true;
    QTest::newRow("enabled-folded-picture-and-strip") << 1 << 1 << true << true << false;
    // Every frame is whole: an animation step draws the face as a still panel would.
    QTest::newRow("disabled-unfolded-everything") << 0 << 0 << true << true << true;
    // Paint enabled or not, the expected parts are the same. Only folding takes away the body, and
    // the picture and strip remain.
    QTest::newRow("disabled-folded-picture-and-strip") << 0 << 1 << true << true << false;
}

void TestPanelPainting::paintStates()
{
    QFETCH(int, paintEnabled);
    QFETCH(int, folded);
    QFETCH(bool, background);
    QFETCH(bool, strip);
    QFETCH(bool, body);

    PanelFixture fixture;
    QVERIFY(fixture.Start());
    const QColor sentinel(1, 2, 3);
    // Start has already painted the panel. Filling it with a colour used nowhere else makes sure
    // that the checks see what this one Paint call drew.
    fixture.Panel().Surface().Image().fill(sentinel);
    // The state is set directly and not by a click on the fold button, and the pixels are then
    // read at their unfolded coordinates.
    PanelProbe::SetPaintState(fixture.Panel(), paintEnabled, folded);
    PanelProbe::Paint(fixture.Panel());
    const QImage& image = fixture.Image();

    // Comparing with a flag checks both ways: a part that is expected has to be there, and one
    // that is not has to be missing.
    QCOMPARE(SameColor(image.pixelColor(5, 100), BackgroundPixel(5, 100)), background);
    QCOMPARE(PixelsOf(image, kCloseMark, kButtonShadow) > 0, strip);
    QCOMPARE(SameColor(image.pixelColor(170, 5), kCaption), strip);
    QCOMPARE(SameColor(image.pixelColor(183, 100), kDarkShadow), strip);
    QCOMPARE(SameColor(image.pixelColor(kDarkSeparatorX, 100), kDarkShadow), body);
    QCOMPARE(SameColor(image.pixelColor(50, 30), kGrayText), body);
    // The time text stands for the body's texts, as the lines above only cover its separator and
    // tab frame.
    QCOMPARE(PixelsOf(image, kTimeLine, QColor(Qt::black)) > 0, body);
    if (!background && !strip && !body)
        QCOMPARE(PixelsOf(image, Rect{0, 0, image.width(), image.height()}, sentinel), image.width() * image.height());
}

void TestPanelPainting::clockTickRedrawsOnlyTheClock_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("weekday");
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QRect>("dateInk");  // where the date's pixels lie, in IPAPGothic at 12 px

    // Both dates are centred on column 80: 32 + 96 / 2 = 80 here, and 33 + 93 / 2 = 79.5 in the
    // next row. MAN is the text the panel is expected to show for weekday 1.
    QTest::newRow("monday-shows-man") << 4 << 1 << 21 << "2002/03/04 MAN" << "21:45:10" << QRect(32, 215, 96, 10);
    QTest::newRow("midnight-tuesday") << 5 << 2 << 0 << "2002/03/05 TUE" << "00:45:10" << QRect(33, 215, 93, 10);
}

// The tick must give exactly what the clock lines show: the background part
// restored, then both texts in the panel font and colour.
void TestPanelPainting::clockTickRedrawsOnlyTheClock()
{
    QFETCH(int, day);
    QFETCH(int, weekday);
    QFETCH(int, hour);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QRect, dateInk);

    PanelFixture fixture;
    QVERIFY(fixture.Start());
    // A copy is needed because Image() gives the live picture, which the tick is about to change.
    const QImage before = fixture.Image().copy();
    fixture.Fakes.Time.Now = Time(day, weekday, hour, 45, 10);
    // The tick is sent by hand, so the test neither waits for the real timer nor depends on when
    // it fires.
    PanelProbe::Tick(fixture.Panel(), kClockTimerId);
    const QImage after = fixture.Image().copy();

    int changed = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) == before.pixel(x, y))
                continue;
            ++changed;
            // Stops at the first pixel changed outside the clock and names its place.
            QVERIFY2(Contains(kClockArea, x, y), qPrintable(QStringLiteral("changed at %1,%2").arg(x).arg(y)));
        }
    }
    // Without this, a tick that drew nothing would pass the loop above.
    QVERIFY(changed > 0);

    QCOMPARE(after, ClockDrawnOver(before, fixture.Path(QStringLiteral("Default.bmp")), date, time));
    // Pinned apart from the drawing code: both texts centred on their lines,
    // the date cut at the foot of its line.
    QCOMPARE(InkBounds(after, kDateLine, BackgroundPixel), dateInk);
    // The same for both rows, since 21:45:10 and 00:45:10 have equal bounds: 55 + 50 / 2 is again
    // column 80.
    QCOMPARE(InkBounds(after, kTimeLine, BackgroundPixel), QRect(55, 226, 50, 8));
}

void TestPanelPainting::clockTicksOfOneDayDrawTheWholeClock_data()
{
    QTest::addColumn<bool>("drawnOverBetween");

    QTest::newRow("nothing-drawn-between") << false;
    QTest::newRow("date-line-drawn-over-between") << true;
}

// A tick of the day of the tick before gives the pixels of the whole clock
// drawn afresh, also after something else was drawn over its date line.
void TestPanelPainting::clockTicksOfOneDayDrawTheWholeClock()
{
    QFETCH(bool, drawnOverBetween);

    PanelFixture fixture;
    QVERIFY(fixture.Start());
    // The first tick sets the day. The second differs by one second only, so a panel that skips an
    // unchanged date line is put to the test.
    fixture.Fakes.Time.Now = Time(4, 1, 21, 45, 9);
    PanelProbe::Tick(fixture.Panel(), kClockTimerId);
    // Taken before the line is painted over, so the expected picture contains nothing of that
    // paint.
    const QImage before = fixture.Image().copy();
    if (drawnOverBetween)
        DrawingSurface(fixture.Panel().Surface()).FillRect(ToQRect(kDateLine), QColor(1, 2, 3));
    // The date has to come back although it did not change between the two ticks, because its line
    // may no longer show it.
    fixture.Fakes.Time.Now = Time(4, 1, 21, 45, 10);
    PanelProbe::Tick(fixture.Panel(), kClockTimerId);

    QCOMPARE(fixture.Image(), ClockDrawnOver(before, fixture.Path(QStringLiteral("Default.bmp")),
                                             QStringLiteral("2002/03/04 MAN"), QStringLiteral("21:45:10")));
}

void TestPanelPainting::clockTickOfAnotherTimerDrawsNothing()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    const QImage before = fixture.Image().copy();
    // A time other than the one on show, so that a wrong redraw would be visible as a difference.
    fixture.Fakes.Time.Now = Time(5, 2, 3, 4, 5);
    // An id next to the clock's: the handler has to look at the id and not treat every timer event
    // as a clock tick.
    PanelProbe::Tick(fixture.Panel(), kClockTimerId + 1);
    QCOMPARE(fixture.Image(), before);
}

void TestPanelPainting::clockTickWhileFoldedDrawsNothing()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    // A point inside the fold button, which folds the panel.
    fixture.ReleaseAt(170, 40);
    QCOMPARE(PanelProbe::Folded(fixture.Panel()), 1);
    // The folded state is set at once, but the picture reaches its final width only later, so this
    // waits for it.
    QTRY_COMPARE(fixture.Image().width(), kFoldedWidth);
    // Lets events still waiting finish, so that a late repaint can't be mistaken for the work of
    // the tick.
    QCoreApplication::processEvents();
    const QImage before = fixture.Image().copy();
    fixture.Fakes.Time.Now = Time(5, 2, 3, 4, 5);
    PanelProbe::Tick(fixture.Panel(), kClockTimerId);
    QCOMPARE(fixture.Image(), before);
}

// Folded, a tick still aims the timer at the next second of the wall clock:
// a timer left at its last delay would tick off the second after unfolding.
// Two ticks aimed far apart show it was aimed each time, not by chance.
void TestPanelPainting::clockTicksWhileFoldedAimTheNextTick()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    fixture.ReleaseAt(170, 40);
    QCOMPARE(PanelProbe::Folded(fixture.Panel()), 1);

    // A whole second as the base, so that the offsets added below are the milliseconds already
    // gone within it.
    const auto second = std::chrono::system_clock::time_point(std::chrono::seconds(1015189509));
    fixture.Fakes.Time.Wall = second + std::chrono::milliseconds(900);
    PanelProbe::Tick(fixture.Panel(), kClockTimerId);
    // Read straight after the tick, since the remaining time shrinks from then on.
    const int nearTheSecond = fixture.Panel().TimerRemaining(kClockTimerId);
    fixture.Fakes.Time.Wall = second + std::chrono::milliseconds(100);
    PanelProbe::Tick(fixture.Panel(), kClockTimerId);
    const int farFromTheSecond = fixture.Panel().TimerRemaining(kClockTimerId);

    // At 900 ms into the second 100 are left, plus the small delay after the second that the timer
    // aims for.
    QVERIFY2(nearTheSecond >= 0 && nearTheSecond <= 100 + kTickAfterSecondMs, qPrintable(QString::number(nearTheSecond)));
    // At 100 ms into the second 900 are left. The lower limit of 500 allows 400 ms for a slow
    // machine and still can't be met by the first delay of about 100.
    QVERIFY2(farFromTheSecond > 500 && farFromTheSecond <= 900 + kTickAfterSecondMs,
             qPrintable(QString::number(farFromTheSecond)));
}

void TestPanelPainting::iconControlsShowTheEntrysIcon_data()
{
    // In both texts %1 stands for the panel's folder.
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("iconFile");
    QTest::addColumn<bool>("shown");  // the red of the icon, else the text background

    QTest::newRow("icon-file") << "/usr/bin/true" << "%1/icon.png" << true;
    // With no icon file the icon is taken from the file the link names.
    QTest::newRow("no-icon-file-takes-the-link") << "%1/icon.png" << "" << true;
    // The program's path has to be taken out of the quotes, keeping the space and dropping the
    // argument, before its icon can be found.
    QTest::newRow("quoted-program-path-with-spaces") << "\"%1/my tools/tool.png\" --now" << "" << true;
    // The file holds a blue, a red and a green image of sides 16, 32 and 48, so red proves that
    // the middle one was chosen.
    QTest::newRow("ico-gives-its-32-image-not-its-first") << "/usr/bin/true" << "%1/two.ico" << true;
    QTest::newRow("nothing-to-show") << "/no/such/program" << "" << false;
}

void TestPanelPainting::iconControlsShowTheEntrysIcon()
{
    QFETCH(QString, link);
    QFETCH(QString, iconFile);
    QFETCH(bool, shown);

    PanelFixture fixture;
    QVERIFY(fixture.WriteFile(QStringLiteral("icon.png"), IconPng()));
    QVERIFY(QDir(fixture.Folder.path()).mkdir(QStringLiteral("my tools")));
    // A program whose file is a picture gives that picture.
    QVERIFY(fixture.WriteFile(QStringLiteral("my tools/tool.png"), IconPng()));
    // Execute permission for the owner lets the picture file pass for a program.
    QVERIFY(QFile::setPermissions(fixture.Path(QStringLiteral("my tools/tool.png")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Windows hands out the 32 x 32 image of an .ico, wherever it stands.
    QVERIFY(fixture.WriteFile(QStringLiteral("two.ico"), IcoFile({{16, Qt::blue}, {32, Qt::red}, {48, Qt::green}})));
    // An unusual text background, so that it can't be confused with a default colour. It has to
    // match textBk below.
    QVERIFY(fixture.WriteFile(QStringLiteral("Kestrapad.ini"), "[Display]\r\nTextBkColor=10,200,30\r\n"));
    const QString folder = fixture.Folder.path();
    // The folder is only known at run time, so it is filled into both texts here, before the start
    // that reads them.
    QVERIFY(fixture.WriteFile(QStringLiteral("Menu.dat"),
                              "0,0,Editor," + link.arg(folder).toLocal8Bit() + "," + iconFile.arg(folder).toLocal8Bit() + "\r\n"));
    QVERIFY(fixture.Start());
    fixture.ReleaseAt(50, 40);
    QCOMPARE(PanelProbe::PanelWidth(fixture.Panel()), kOpenWidth);

    const QColor textBk(10, 200, 30);
    const QImage withIcon = fixture.Icon(0)->grab().toImage();
    // Just inside the control's edge the icon is transparent, so the text background has to show
    // through.
    QVERIFY(SameColor(withIcon.pixelColor(kClientEdgeWidth + 2, kClientEdgeWidth + 2), textBk));
    const QColor centre = withIcon.pixelColor(kIconControlSize / 2, kIconControlSize / 2);
    QVERIFY2(SameColor(centre, shown ? QColor(Qt::red) : textBk), qPrintable(centre.name()));
    // Position 1 has no entry and shows the plain background, which proves that the red belongs to
    // the entry and not to every control.
    const QImage empty = fixture.Icon(1)->grab().toImage();
    QVERIFY(SameColor(empty.pixelColor(kIconControlSize / 2, kIconControlSize / 2), textBk));
    QCOMPARE(fixture.Icon(4)->geometry(), ToQRect(kIconControlRect(4)));
    // Written out in numbers, apart from the layout function used in the line above, so that a
    // change in that function is noticed.
    QCOMPARE(fixture.Icon(14)->geometry(), QRect(266, 192, 36, 36));
}

void TestPanelPainting::tooltipsOnlyForRegisteredPositions()
{
    PanelFixture fixture;
    // Position 12 is registered with an empty name. It separates "has an entry" from "has a name".
    QVERIFY(fixture.WriteFile(QStringLiteral("Menu.dat"),
                              "0,0,Editor,/usr/bin/true,\r\n0,7,Mail,/usr/bin/true,\r\n0,12,,/usr/bin/true,\r\n"));
    QVERIFY(fixture.Start());

    fixture.ReleaseAt(50, 40);
    QCOMPARE(PanelProbe::CurrentPage(fixture.Panel()), 0);
    QVERIFY(fixture.Icon(0)->HasTip());
    QCOMPARE(fixture.Icon(0)->Tip(), QStringLiteral("Editor"));
    QCOMPARE(fixture.Icon(7)->Tip(), QStringLiteral("Mail"));
    // An entry without a name still counts as having a tip, unlike position 1, which has no entry
    // at all.
    QVERIFY(fixture.Icon(12)->HasTip());
    QVERIFY(!fixture.Icon(1)->HasTip());

    fixture.ReleaseAt(50, kTabRect(kSettingPage).Top + 5);
    // The same controls now serve the setting page, so their tips and icons have to be replaced by
    // those of its commands.
    QCOMPARE(PanelProbe::CurrentPage(fixture.Panel()), kSettingPage);
    QCOMPARE(fixture.Icon(0)->Tip(), QStringLiteral("メニュー登録"));
    QCOMPARE(fixture.Icon(3)->Tip(), QStringLiteral("ｳｨﾝﾄﾞｳｽﾞの終了"));
    QCOMPARE(fixture.Icon(5)->Tip(), QStringLiteral("ヘルプ"));
    QVERIFY(!fixture.Icon(0)->Icon().isNull());
    // From the first position without a command to the last on the page. Positions 7 and 12 held
    // entries on page 0, so their tips and icons have to be cleared on the change of page.
    for (int k = kSettingCommandCount; k < kEntriesPerPage; ++k) {
        QVERIFY2(!fixture.Icon(k)->HasTip(), qPrintable(QString::number(k)));
        QVERIFY2(fixture.Icon(k)->Icon().isNull(), qPrintable(QString::number(k)));
    }
}

QTEST_MAIN(TestPanelPainting)
#include "tst_PanelPainting.moc"
