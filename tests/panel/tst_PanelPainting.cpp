#include "ControlIds.h"
#include "Cp932.h"
#include "DrawingSurface.h"
#include "FontFactory.h"
#include "IconControl.h"
#include "PanelConversions.h"
#include "PanelProbe.h"
#include "PanelTestSupport.h"
#include "SystemColors.h"

#include <QBuffer>
#include <QPainter>
#include <QtTest>

namespace {

enum class Expect { Background, DarkShadow, Highlight, BtnShadow, GrayText, Caption };

QColor ExpectedAt(Expect role, int x, int y)
{
    switch (role) {
    case Expect::Background: return BackgroundPixel(x, y);
    case Expect::DarkShadow: return GetSysColor(SysColor::DarkShadow3D);
    case Expect::Highlight: return GetSysColor(SysColor::BtnHighlight);
    case Expect::BtnShadow: return GetSysColor(SysColor::BtnShadow);
    case Expect::GrayText: return GetSysColor(SysColor::GrayText);
    case Expect::Caption: return GetSysColor(SysColor::ActiveCaption);
    }
    return QColor();
}

// Pixels of `rect` that are not the background picture: text, frames.
int DrawnPixels(const QImage& image, const Rect& rect)
{
    int count = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        for (int x = rect.Left; x < rect.Right; ++x)
            count += !SameColor(image.pixelColor(x, y), BackgroundPixel(x, y));
    }
    return count;
}

int PixelsOf(const QImage& image, const Rect& rect, const QColor& color)
{
    int count = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        for (int x = rect.Left; x < rect.Right; ++x)
            count += SameColor(image.pixelColor(x, y), color);
    }
    return count;
}

bool Contains(const Rect& rect, int x, int y)
{
    return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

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

// A 32 x 32 picture: transparent with a red 16 x 16 square in its middle.
QByteArray IconPng()
{
    QImage icon(kIconSize, kIconSize, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter(&icon).fillRect(8, 8, 16, 16, Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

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
    void clockTickOfAnotherTimerDrawsNothing();
    void clockTickWhileFoldedDrawsNothing();
    void iconControlsShowTheTextBackground();
    void tooltipsOnlyForRegisteredPositions();
};

void TestPanelPainting::paintedElements_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<Expect>("expect");

    QTest::newRow("tab-outer-top-grey") << 50 << 30 << Expect::GrayText;
    QTest::newRow("tab-outer-left-grey") << 10 << 40 << Expect::GrayText;
    QTest::newRow("tab-top-right-corner-grey") << 149 << 30 << Expect::GrayText;
    QTest::newRow("tab-inner-top-dark") << 50 << 31 << Expect::DarkShadow;
    QTest::newRow("tab-inner-left-dark") << 11 << 40 << Expect::DarkShadow;
    QTest::newRow("tab-bottom-highlight") << 50 << 54 << Expect::Highlight;
    QTest::newRow("tab-bottom-left-corner-highlight") << 10 << 54 << Expect::Highlight;
    QTest::newRow("tab-right-highlight") << 149 << 40 << Expect::Highlight;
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
    QTest::newRow("drag-band-last-row") << 165 << 11 << Expect::Caption;
    QTest::newRow("below-drag-band") << 165 << 12 << Expect::Background;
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
    QTest::newRow("close-mark-box-corner") << 136 << 7 << Expect::Background;
    QTest::newRow("beside-title") << 5 << 15 << Expect::Background;
}

void TestPanelPainting::paintedElements()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(Expect, expect);

    PanelFixture fixture;
    QVERIFY(fixture.Start());
    const QColor actual = fixture.Image().pixelColor(x, y);
    QVERIFY2(SameColor(actual, ExpectedAt(expect, x, y)), qPrintable(actual.name()));
}

void TestPanelPainting::textsStayInsideTheirRectangles()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    const QImage& image = fixture.Image();

    // Inside the frames of the first tab ("No Entry1") and inside the title.
    QVERIFY(DrawnPixels(image, Rect{12, 32, 147, 53}) > 0);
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
    QCOMPARE(DrawnPixels(image, Rect{kCreditRect.Right - 1, kCreditRect.Top, kCreditRect.Right, kCreditRect.Bottom}), 0);
}

// Pressed: inner upper-left dark shadow, outer lower-right highlight, outer
// upper-left shadow.
void TestPanelPainting::closeMarkHasThePressedLook()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    const QImage& image = fixture.Image();
    const Rect upperLeft{kCloseMark.Left, kCloseMark.Top, kCloseMark.Left + 6, kCloseMark.Top + 6};
    const Rect lowerRight{kCloseMark.Right - 6, kCloseMark.Bottom - 6, kCloseMark.Right, kCloseMark.Bottom};

    QVERIFY(PixelsOf(image, upperLeft, GetSysColor(SysColor::BtnShadow)) > 0);
    QVERIFY(PixelsOf(image, upperLeft, GetSysColor(SysColor::DarkShadow3D)) > 0);
    QCOMPARE(PixelsOf(image, upperLeft, GetSysColor(SysColor::BtnHighlight)), 0);
    QVERIFY(PixelsOf(image, lowerRight, GetSysColor(SysColor::BtnHighlight)) > 0);
    QCOMPARE(PixelsOf(image, lowerRight, GetSysColor(SysColor::BtnShadow)), 0);
    QCOMPARE(PixelsOf(image, lowerRight, GetSysColor(SysColor::DarkShadow3D)), 0);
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
    fixture.Panel().Surface().Image().fill(sentinel);
    PanelProbe::SetPaintState(fixture.Panel(), paintEnabled, folded);
    PanelProbe::Paint(fixture.Panel());
    const QImage& image = fixture.Image();

    QCOMPARE(SameColor(image.pixelColor(5, 100), BackgroundPixel(5, 100)), background);
    QCOMPARE(PixelsOf(image, kCloseMark, GetSysColor(SysColor::BtnShadow)) > 0, strip);
    QCOMPARE(SameColor(image.pixelColor(170, 5), GetSysColor(SysColor::ActiveCaption)), strip);
    QCOMPARE(SameColor(image.pixelColor(183, 100), GetSysColor(SysColor::DarkShadow3D)), strip);
    QCOMPARE(SameColor(image.pixelColor(kDarkSeparatorX, 100), GetSysColor(SysColor::DarkShadow3D)), body);
    QCOMPARE(SameColor(image.pixelColor(50, 30), GetSysColor(SysColor::GrayText)), body);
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

    QTest::newRow("monday-shows-man") << 4 << 1 << 21 << "2002/03/04 MAN" << "21:45:10";
    QTest::newRow("midnight-tuesday") << 5 << 2 << 0 << "2002/03/05 TUE" << "00:45:10";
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

    PanelFixture fixture;
    QVERIFY(fixture.Start());
    const QImage before = fixture.Image().copy();
    fixture.Fakes.Time.Now = Time(day, weekday, hour, 45, 10);
    PanelProbe::Tick(fixture.Panel(), kClockTimerId);
    const QImage after = fixture.Image().copy();

    int changed = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) == before.pixel(x, y))
                continue;
            ++changed;
            QVERIFY2(Contains(kClockArea, x, y), qPrintable(QStringLiteral("changed at %1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(changed > 0);

    DibImage picture;
    QCOMPARE(picture.Load(fixture.Path(QStringLiteral("Default.bmp")).toLocal8Bit().constData()), 1);
    QWidget scratch;
    scratch.resize(before.size());
    RetainedSurface reference(scratch);
    reference.Image() = before;
    {
        DrawingSurface surface(reference);
        surface.DrawDib(picture, ToDibRect(kClockArea), ToDibRect(kClockArea));
        const QFont font = CreateFont(kDefaultFontSize, kWeightNormal, false, DefaultText::kPanelFontFace);
        surface.DrawText(date, ToQRect(kDateLine), font, Qt::black);
        surface.DrawText(time, ToQRect(kTimeLine), font, Qt::black);
    }
    QCOMPARE(after, reference.Image());
}

void TestPanelPainting::clockTickOfAnotherTimerDrawsNothing()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    const QImage before = fixture.Image().copy();
    fixture.Fakes.Time.Now = Time(5, 2, 3, 4, 5);
    PanelProbe::Tick(fixture.Panel(), kClockTimerId + 1);
    QCOMPARE(fixture.Image(), before);
}

void TestPanelPainting::clockTickWhileFoldedDrawsNothing()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    fixture.ReleaseAt(170, 40);
    QCOMPARE(PanelProbe::Folded(fixture.Panel()), 1);
    QTRY_COMPARE(fixture.Image().width(), kFoldedWidth);
    QCoreApplication::processEvents();
    const QImage before = fixture.Image().copy();
    fixture.Fakes.Time.Now = Time(5, 2, 3, 4, 5);
    PanelProbe::Tick(fixture.Panel(), kClockTimerId);
    QCOMPARE(fixture.Image(), before);
}

void TestPanelPainting::iconControlsShowTheTextBackground()
{
    PanelFixture fixture;
    QVERIFY(fixture.WriteFile(QStringLiteral("icon.png"), IconPng()));
    QVERIFY(fixture.WriteFile(QStringLiteral("Kestrapad.ini"), "[Display]\r\nTextBkColor=10,200,30\r\n"));
    QVERIFY(fixture.WriteFile(QStringLiteral("Menu.dat"),
                              "0,0,Editor,/usr/bin/true," + fixture.Path(QStringLiteral("icon.png")).toLocal8Bit() + "\r\n"));
    QVERIFY(fixture.Start());
    fixture.ReleaseAt(50, 40);
    QCOMPARE(PanelProbe::PanelWidth(fixture.Panel()), kOpenWidth);

    const QColor textBk(10, 200, 30);
    const QImage withIcon = fixture.Icon(0)->grab().toImage();
    QVERIFY(SameColor(withIcon.pixelColor(kClientEdgeWidth + 2, kClientEdgeWidth + 2), textBk));
    QVERIFY(SameColor(withIcon.pixelColor(kIconControlExtent / 2, kIconControlExtent / 2), Qt::red));
    const QImage empty = fixture.Icon(1)->grab().toImage();
    QVERIFY(SameColor(empty.pixelColor(kIconControlExtent / 2, kIconControlExtent / 2), textBk));
    QCOMPARE(fixture.Icon(4)->geometry(), ToQRect(kIconControlRect(4)));
    QCOMPARE(fixture.Icon(14)->geometry(), QRect(266, 192, 36, 36));
}

void TestPanelPainting::tooltipsOnlyForRegisteredPositions()
{
    PanelFixture fixture;
    QVERIFY(fixture.WriteFile(QStringLiteral("Menu.dat"),
                              "0,0,Editor,/usr/bin/true,\r\n0,7,Mail,/usr/bin/true,\r\n0,12,,/usr/bin/true,\r\n"));
    QVERIFY(fixture.Start());

    fixture.ReleaseAt(50, 40);
    QCOMPARE(PanelProbe::CurrentPage(fixture.Panel()), 0);
    QVERIFY(fixture.Icon(0)->HasTip());
    QCOMPARE(fixture.Icon(0)->Tip(), QStringLiteral("Editor"));
    QCOMPARE(fixture.Icon(7)->Tip(), QStringLiteral("Mail"));
    QVERIFY(fixture.Icon(12)->HasTip());
    QVERIFY(!fixture.Icon(1)->HasTip());

    fixture.ReleaseAt(50, kTabRect(kSettingPage).Top + 5);
    QCOMPARE(PanelProbe::CurrentPage(fixture.Panel()), kSettingPage);
    QCOMPARE(fixture.Icon(0)->Tip(), QStringLiteral("メニュー登録"));
    QCOMPARE(fixture.Icon(3)->Tip(), QStringLiteral("ｳｨﾝﾄﾞｳｽﾞの終了"));
    QCOMPARE(fixture.Icon(5)->Tip(), QStringLiteral("ヘルプ"));
    QVERIFY(!fixture.Icon(0)->Icon().isNull());
    for (int k = kSettingCommandCount; k < kEntriesPerPage; ++k) {
        QVERIFY2(!fixture.Icon(k)->HasTip(), qPrintable(QString::number(k)));
        QVERIFY2(fixture.Icon(k)->Icon().isNull(), qPrintable(QString::number(k)));
    }
}

QTEST_MAIN(TestPanelPainting)
#include "tst_PanelPainting.moc"
