#include "WindowPlacement.h"

#include <QtTest>

// A 1280 x 800 screen with a 30-pixel taskbar at the top.
namespace {
const QRect kWorkArea(0, 30, 1280, 770);
const QSize kFrame(357, 114);
}  // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void centredFrame_data();
    void centredFrame();
};

void TestWindowPlacement::centredFrame_data()
{
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("topLeft");

    QTest::newRow("room-around-the-owner") << QRect(400, 250, 344, 260) << kFrame << QPoint(394, 323);
    QTest::newRow("owner-at-the-left-edge") << QRect(0, 250, 184, 260) << kFrame << QPoint(0, 323);
    QTest::newRow("owner-at-the-right-edge") << QRect(1096, 250, 184, 260) << kFrame << QPoint(923, 323);
    QTest::newRow("owner-under-the-taskbar") << QRect(0, 0, 184, 100) << kFrame << QPoint(0, 30);
    QTest::newRow("owner-at-the-bottom") << QRect(500, 700, 184, 260) << kFrame << QPoint(414, 686);
    QTest::newRow("no-owner-shown") << QRect() << kFrame << QPoint(461, 358);
    QTest::newRow("larger-than-the-work-area") << QRect(400, 250, 344, 260) << QSize(1400, 900) << QPoint(0, 30);
}

void TestWindowPlacement::centredFrame()
{
    QFETCH(QRect, owner);
    QFETCH(QSize, frame);
    QFETCH(QPoint, topLeft);
    QCOMPARE(CentredFrame(owner, frame, kWorkArea), QRect(topLeft, frame));
}

QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_WindowPlacement.moc"
