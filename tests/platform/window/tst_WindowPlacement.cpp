// SPDX-License-Identifier: MIT
#include "WindowPlacement.h"

#include <QtTest>

// A 1280 x 800 screen with a 30-pixel taskbar at the top.
namespace {
// Spans x from 0 to 1280 and y from 30 to 800, the limits the expected positions are held to.
const QRect kWorkArea(0, 30, 1280, 770);
const QSize kFrame(357, 114);

// Two rows of 1000 x 800 monitors; the lower row has no right-hand monitor.
const QRect kUpperLeft(0, 0, 1000, 800);
const QRect kUpperRight(1000, 0, 1000, 800);
const QRect kLowerLeft(0, 800, 1000, 800);
// The index in this list is the expected answer: 0, 1 or 2. The area right of x 1000 and below y
// 800 belongs to no monitor.
const std::vector<QRect> kTwoRows{kUpperLeft, kUpperRight, kLowerLeft};
}  // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void centredFrame_data();
    void centredFrame();
    void monitorIndexAt_data();
    void monitorIndexAt();
    void monitorIndexAtNoMonitor();
};

void TestWindowPlacement::centredFrame_data()
{
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("topLeft");

    // Centred on the owner: 400 + (344 - 357) / 2 = 394, as the division drops the half, and 250 +
    // (260 - 114) / 2 = 323.
    QTest::newRow("room-around-the-owner") << QRect(400, 250, 344, 260) << kFrame << QPoint(394, 323);
    QTest::newRow("owner-at-the-left-edge") << QRect(0, 250, 184, 260) << kFrame << QPoint(0, 323);
    // Centring gives x 1010, which would end at 1367, so the frame moves back to 1280 - 357 = 923.
    QTest::newRow("owner-at-the-right-edge") << QRect(1096, 250, 184, 260) << kFrame << QPoint(923, 323);
    QTest::newRow("owner-under-the-taskbar") << QRect(0, 0, 184, 100) << kFrame << QPoint(0, 30);
    // Centring gives y 773; the frame must end at 800, hence 686.
    QTest::newRow("owner-at-the-bottom") << QRect(500, 700, 184, 260) << kFrame << QPoint(414, 686);
    // A null owner centres the frame in the work area: 923 / 2 = 461 and 30 + 656 / 2 = 358.
    QTest::newRow("no-owner-shown") << QRect() << kFrame << QPoint(461, 358);
    // A frame that cannot fit keeps its size and starts at the work area's top left corner.
    QTest::newRow("larger-than-the-work-area") << QRect(400, 250, 344, 260) << QSize(1400, 900) << QPoint(0, 30);
}

void TestWindowPlacement::centredFrame()
{
    QFETCH(QRect, owner);
    QFETCH(QSize, frame);
    QFETCH(QPoint, topLeft);
    QCOMPARE(CentredFrame(owner, frame, kWorkArea), QRect(topLeft, frame));
}

void TestWindowPlacement::monitorIndexAt_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("monitor");

    QTest::newRow("inside-one") << QRect(1200, 100, 200, 60) << 1;
    QTest::newRow("top-left-on-one-centre-on-the-next") << QRect(950, 100, 200, 60) << 1;
    QTest::newRow("top-left-on-one-centre-on-the-one-below") << QRect(100, 780, 200, 60) << 2;
    // The centre (1100, 1500) is 100 right of the lower monitor but 700 below the upper right one.
    QTest::newRow("off-below-the-row-nearest-below") << QRect(1050, 1470, 100, 60) << 2;
    QTest::newRow("off-right-of-the-row-nearest-right") << QRect(2040, 470, 100, 60) << 1;
    QTest::newRow("off-above-and-left") << QRect(-300, -200, 100, 60) << 0;
}

// A rectangle belongs to the monitor that holds its centre; off every
// monitor, to the nearest one in both directions.
void TestWindowPlacement::monitorIndexAt()
{
    QFETCH(QRect, rect);
    QFETCH(int, monitor);
    QCOMPARE(MonitorIndexAt(rect, kTwoRows), monitor);
}

void TestWindowPlacement::monitorIndexAtNoMonitor()
{
    // With no monitors there is no valid index, so the answer is -1.
    QCOMPARE(MonitorIndexAt(QRect(10, 10, 20, 20), {}), -1);
}

QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_WindowPlacement.moc"
